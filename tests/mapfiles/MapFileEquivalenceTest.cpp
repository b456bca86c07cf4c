// The shipped map files of catalogue maps mean what the built-in splitters mean: each map's
// scenario, played once with the built-in map and once with the file's, sends LiveSplit the
// same lines and leaves its timer in the same state, and the two name their segments alike.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "EmbeddedLiveSplit.h"
#include "MapFilesInHost.h"
#include "livesplit-standin/LiveSplitServer.h"

namespace {

// Plays one scenario script twice, each time in a fresh host with its own LiveSplit server, and
// compares what the two runs leave behind. The first run uses the built-in map; the second loads
// the map file and plays the script with title and command names rewritten to the file's. Each run
// is reduced to a plain record of commands, timer state and names, so the comparison needs neither
// host any more. Each row of the table at the end gives one such pair.
struct Twin {
    const char* scenario;
    const char* file;
    // The title as the scenario spells it. It must match the script's text exactly, or the second
    // run would go on picking the built-in map.
    const char* title;
    const char* key;
    const char* fileTitle;
    // Differs from the built-in key, so that commands and lookups reach the file's map. Without
    // its underscores it is also the test's name.
    const char* fileKey;
};

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string and no error, so callers have to check for that.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search goes on behind the inserted text. The file titles contain the built-in ones, so
// searching the insertion again would find "Air Dribble Hoops" in "Air Dribble Hoops (map file)"
// without end. The text to replace must not be empty.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

struct Outcome {
    // Commands in order of arrival, without the plugin's queries.
    std::vector<std::string> lines;
    livesplit::TimerPhase phase;
    int splitIndex;
    // Every segment's name, in order: as many as the map has splits.
    std::vector<std::string> segmentNames;
    // The segment each checkpoint begins, in order.
    std::vector<int32_t> checkpointSegments;
};

// One scenario in a host of its own, as kordane plays it.
class ScenarioRun : public testing_support::MapFilesInHost {
  public:
    // Needed so that the test can create objects of this class itself. GoogleTest does not call
    // SetUp or TearDown on them, which is why Play does its own connecting and disconnecting
    // around the script.
    void TestBody() override {}

    // Copies everything out before returning, because the server ends with this call.
    Outcome Play(const std::string& script, const std::string& name, const std::string& key) {
        auto server = testing_support::StartEmbeddedLiveSplit(*host);
        const auto result = host->console().runScriptText(script, name);
        // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value.
        // The outcome is still collected after a failed script.
        EXPECT_TRUE(result.ok) << name << ": " << result.error << "\n" << log();
        Outcome outcome;
        // Questions the plugin asks LiveSplit follow its answers' timing, not the run's.
        for (const auto& received : server->received()) {
            if (!livesplit::isQueryLine(received.line)) {
                outcome.lines.push_back(received.line);
            }
        }
        outcome.phase = server->phase();
        outcome.splitIndex = server->splitIndex();
        const auto& splitter = *map(key).autoSplitter;
        // Segments count from 1 up to and including the number of splits.
        for (int32_t segment = 1; segment <= splitter.GetSplitCount(); ++segment) {
            outcome.segmentNames.push_back(splitter.GetSegmentName(segment));
        }
        for (int checkpoint = 1; checkpoint <= map(key).checkpointCount; ++checkpoint) {
            outcome.checkpointSegments.push_back(map(key).SegmentOfCheckpoint(checkpoint));
        }
        // Comes after the lines and the timer state are copied, so that nothing it causes can
        // enter the comparison.
        attempt("speedrun_livesplit_disconnect");
        return outcome;
    }
    using MapFilesInHost::writeMapFile;
};

class MapFileEquivalence : public ::testing::TestWithParam<Twin> {};

TEST_P(MapFileEquivalence, TheFileSplitsAsTheBuiltInSplitter) {
    const Twin& twin = GetParam();
    const std::string script =
        ReadText(std::string(SPLITWRIGHT_SOURCE_DIR) + "/scenarios/" + twin.scenario);
    // Catches a scenario that is missing or misnamed, which would otherwise be two equal runs of
    // nothing.
    ASSERT_FALSE(script.empty());

    ScenarioRun builtIn;
    const Outcome expected = builtIn.Play(script, twin.scenario, twin.key);

    std::string fileScript = script;
    ReplaceAll(fileScript, twin.title, twin.fileTitle);
    // Prefix and final underscore keep the match to this map's commands: speedrun_maptools_sjr1_
    // becomes speedrun_maptools_sjr1_file_, and other uses of the key stay.
    ReplaceAll(fileScript, std::string("speedrun_maptools_") + twin.key + "_",
               std::string("speedrun_maptools_") + twin.fileKey + "_");
    ScenarioRun fromFile;
    fromFile.writeMapFile(twin.file,
                          ReadText(std::string(SPLITWRIGHT_SOURCE_DIR) + "/maps/" + twin.file));
    // The file is already written, and the reload in front of the script makes the host read it
    // before the scenario's first command.
    const Outcome actual =
        fromFile.Play("speedrun_maptools_reload_maps\n" + fileScript,
                      std::string(twin.scenario) + " with " + twin.file, twin.fileKey);

    // Two runs that sent nothing would be equal too, so the built-in one must have sent at least
    // three commands.
    EXPECT_GE(expected.lines.size(), 3u);
    EXPECT_EQ(actual.lines, expected.lines);
    EXPECT_EQ(actual.phase, expected.phase);
    EXPECT_EQ(actual.splitIndex, expected.splitIndex);
    EXPECT_EQ(actual.segmentNames, expected.segmentNames);
    EXPECT_EQ(actual.checkpointSegments, expected.checkpointSegments);
    // Names that fall back to "Split " and a number would agree without the file naming anything.
    EXPECT_EQ(expected.segmentNames.front().rfind("Split ", 0), std::string::npos)
        << "the built-in map names its segments";
}

// Each scenario must mention the title and commands of its row, since those are what gets
// rewritten.
INSTANTIATE_TEST_SUITE_P(
    ShippedMaps, MapFileEquivalence,
    ::testing::Values(Twin{"orvelsgiant.cfg", "orvels-giant-rings.cfg", "Orvel's Giant Rings",
                           "orvelsgiant", "Orvel's Giant Rings (map file)", "orvelsgiant_file"},
                      Twin{"airhoops.cfg", "air-dribble-hoops.cfg", "Air Dribble Hoops", "airhoops",
                           "Air Dribble Hoops (map file)", "airhoops_file"},
                      Twin{"sjr1.cfg", "speed-jump-rings-1.cfg", "Speed Jump Rings 1", "sjr1",
                           "Speed Jump Rings 1 (map file)", "sjr1_file"},
                      Twin{"sjr2.cfg", "speed-jump-rings-2.cfg", "Speed Jump Rings 2", "sjr2",
                           "Speed Jump Rings 2 (map file)", "sjr2_file"},
                      Twin{"dribble2overhaul.cfg", "dribble-challenge-2-overhaul.cfg",
                           "Dribble Challenge 2 Overhaul", "dribble2overhaul",
                           "Dribble Challenge 2 Overhaul (map file)", "dribble2overhaul_file"},
                      Twin{"drusksbeach.cfg", "drusks-air-race-beach.cfg", "Drusk's Air Race Beach",
                           "drusksbeach", "Drusk's Air Race Beach (map file)", "drusksbeach_file"}),
    [](const auto& info) {
        std::string name = info.param.fileKey;
        // Moves the kept characters forward and cuts off the rest: "sjr1_file" becomes "sjr1file".
        name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
        return name;
    });

}  // namespace
