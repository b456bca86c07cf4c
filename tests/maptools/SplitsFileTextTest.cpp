// Every map's splits file, as the command and the panel's button write it: LiveSplit's layout
// with one segment per split, named as the splitter names them, read back by the stand-in
// LiveSplit's reader. With SPLITWRIGHT_SPLITS_OUT set, each file and the names it must hold go
// there too, for livesplit-core's own reader (livesplit_core_reads_every_splits_file).
#include "maptools/SplitsFileText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "MapFilesInHost.h"
#include "livesplit-standin/SplitsFile.h"
#include "mapfiles/MapFolder.h"
#include "maptools/MapCatalogue.h"
#include "maptools/SplitsFileSave.h"

namespace {

// Binary mode keeps the \r\n line ends as they are on disk, which the byte comparisons below
// depend on. A file that cannot be opened reads as an empty string.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Names that XML must escape, letters beyond ASCII, and a segment without a name.
constexpr const char* kEscapesMap =
    "title \"Lamp <\\\"Room\\\"> & Zo\xC3\xAB's Bay\"\n"
    "key escapes\n"
    "splits 4\n"
    "name 1 \"<Gate> & \\\"Bridge\\\"\"\n"
    "name 3 \"Zo\xC3\xAB \xC3\x85lund \xC5\x81\xC3\xB3\x64\xC5\xBA\"\n"
    "name 4 \"Tom & Jerry's <End>\"\n"
    "start event popup\n"
    "split event goal\n";

class SplitsFiles : public testing_support::MapFilesInHost {
  protected:
    std::filesystem::path folder() const { return splitsfile::FolderIn(dir.path()); }
    // Console and panel print paths with the platform's own separator, so the expected text is
    // brought to that form; the change is made on a copy of the path.
    std::string shown(const std::filesystem::path& path) const {
        return mapfile::PathText(std::filesystem::path(path).make_preferred());
    }
};

TEST_F(SplitsFiles, EveryMapWritesOneNamedSegmentPerSplit) {
    size_t files = 0;
    // The maps in this folder are copied into the test's own map folder and counted, so a map
    // added there is covered without a change here.
    for (const auto& entry : std::filesystem::directory_iterator(SPLITWRIGHT_MAPS_DIR)) {
        writeMapFile(mapfile::PathText(entry.path().filename()), Read(entry.path()));
        ++files;
    }
    writeMapFile("escapes.cfg", kEscapesMap);
    ++files;
    // The files written above become maps only once the folder is read again, so this has to come
    // before the loop over the maps.
    reload();
    const char* out = std::getenv("SPLITWRIGHT_SPLITS_OUT");
    if (out != nullptr) {
        std::filesystem::create_directories(out);
    }
    size_t maps = 0;
    for (const auto& tools : selector().mapTools) {
        SCOPED_TRACE(tools->key);
        run("speedrun_maptools_" + tools->key + "_splits");
        // The folder starts without splits files, so the first save of a key takes the plain name
        // with no number after it.
        const auto path = folder() / (tools->key + ".lss");
        std::string error;
        const auto read = livesplit::readSplitsFile(path, &error);
        ASSERT_TRUE(read) << error;
        std::vector<std::string> names;
        // Segments are numbered from 1 and the count is included: a map with 4 splits is asked for
        // names 1 to 4, the last being the finish.
        for (int32_t segment = 1; segment <= tools->autoSplitter->GetSplitCount(); ++segment) {
            names.push_back(tools->autoSplitter->GetSegmentName(segment));
        }
        EXPECT_EQ(read->segmentNames, names);
        EXPECT_EQ(read->gameName, tools->title);
        EXPECT_EQ(read->categoryName, "Any%");
        if (out != nullptr) {
            // Overwriting lets the same output folder be used for run after run.
            std::filesystem::copy_file(path, std::filesystem::path(out) / path.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
            // The title is the first line and each segment name has a line of its own after it, in
            // order. Binary mode keeps the line end a single \n on any platform.
            std::ofstream expected(std::filesystem::path(out) / (tools->key + ".names"),
                                   std::ios::binary);
            expected << tools->title << '\n';
            for (const auto& name : names) {
                expected << name << '\n';
            }
        }
        ++maps;
    }
    // Built-in maps and map files each count once, so a file that failed to load, or that took the
    // place of a built-in map, would make the sum differ.
    EXPECT_EQ(maps, std::size(kMapCatalogue) + files);
    std::string error;
    const auto escapes = livesplit::readSplitsFile(folder() / "escapes.lss", &error);
    ASSERT_TRUE(escapes) << error;
    // The names come back unescaped and in order. Segment 2 has no name line in the map file, so
    // it gets "Split 2" from its number.
    EXPECT_EQ(escapes->segmentNames,
              (std::vector<std::string>{"<Gate> & \"Bridge\"", "Split 2",
                                        "Zo\xC3\xAB \xC3\x85lund \xC5\x81\xC3\xB3\x64\xC5\xBA",
                                        "Tom & Jerry's <End>"}));
    EXPECT_EQ(escapes->gameName, "Lamp <\"Room\"> & Zo\xC3\xAB's Bay");
}

TEST_F(SplitsFiles, TheConsoleSaysWhichFileHoldsTheSplits) {
    run("speedrun_maptools_sjr2_splits");
    const auto first = folder() / "sjr2.lss";
    EXPECT_TRUE(logged("LiveSplit splits: \"Speed Jump Rings 2\": wrote 11 segments to " +
                       shown(first) + "."))
        << log();
    run("speedrun_maptools_sjr2_splits");
    EXPECT_TRUE(logged("LiveSplit splits: \"Speed Jump Rings 2\": " + shown(first) +
                       " is up to date (11 segments)."))
        << log();
    // Any added byte makes the file differ from what would be written, even a comment that leaves
    // the splits alone. That is enough for the next save to keep it and go to the name with -2.
    std::ofstream(first, std::ios::app) << "<!-- the runner's -->";
    run("speedrun_maptools_sjr2_splits");
    EXPECT_TRUE(logged("LiveSplit splits: \"Speed Jump Rings 2\": " + shown(first) +
                       " holds other splits and is kept; wrote 11 segments to " +
                       shown(folder() / "sjr2-2.lss") + "."))
        << log();
}

// The button is there before LiveSplit is connected: the splits file is what LiveSplit opens.
TEST_F(SplitsFiles, ThePanelsButtonSavesAndShowsWhereOrWhyNot) {
    run("ui_open");
    run("ui_pick_map \"rings 2\" \"Speed Jump Rings 2\"");
    run("expect ui_text Connect to LiveSplit to use the Auto Splitter...");
    run("ui_click Map Tools/Auto Splitter/Save LiveSplit Splits");
    run("expect ui_text wrote 11 segments to " + shown(folder() / "sjr2.lss"));
    run("expect ui_text In LiveSplit: Open Splits, then Compare Against: Game Time.");
    // The file must hold exactly the text built from the title and names: ten sections and the
    // finish make the 11 segments the message reports.
    EXPECT_EQ(
        Read(folder() / "sjr2.lss"),
        splitsfile::Text("Speed Jump Rings 2", {"Section 1", "Section 2", "Section 3", "Section 4",
                                                "Section 5", "Section 6", "Section 7", "Section 8",
                                                "Section 9", "Section 10", "Finish"}));

    // A file where the splits folder should be.
    std::filesystem::remove_all(folder());
    // With a plain file in the folder's place, the folder cannot be made and the save has to fail.
    std::ofstream(folder(), std::ios::binary) << "not a folder";
    run("ui_click Map Tools/Auto Splitter/Save LiveSplit Splits");
    // The expected text stops after the colon because the reason that follows comes from the
    // system and differs between platforms.
    run("expect ui_text cannot write " + shown(folder() / "sjr2.lss") + ": ");
    EXPECT_TRUE(logged("LiveSplit splits: cannot write " + shown(folder() / "sjr2.lss") + ": "))
        << log();
    // The failed save must leave the file that was in its way as it was.
    EXPECT_EQ(Read(folder()), "not a folder");
}

// The file as LiveSplit lays it out, with every text escaped.
TEST(SplitsFileText, IsLiveSplitsLayoutWithEscapedTexts) {
    // The title and the names between them hold all five characters XML escapes: the ampersand,
    // both angle brackets, the double quote and the apostrophe.
    const std::string text = splitsfile::Text("A & <B>", {"\"One\"", "Two's"});
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<Run version=\"1.7.0\">\r\n"
        "  <GameIcon />\r\n"
        "  <GameName>A &amp; &lt;B&gt;</GameName>\r\n"
        "  <CategoryName>Any%</CategoryName>\r\n"
        "  <LayoutPath />\r\n"
        "  <Metadata>\r\n"
        "    <Run id=\"\" />\r\n"
        "    <Platform usesEmulator=\"False\" />\r\n"
        "    <Region />\r\n"
        "    <Variables />\r\n"
        "    <CustomVariables />\r\n"
        "  </Metadata>\r\n"
        "  <Offset>00:00:00</Offset>\r\n"
        "  <AttemptCount>0</AttemptCount>\r\n"
        "  <AttemptHistory />\r\n"
        "  <Segments>\r\n"
        "    <Segment>\r\n"
        "      <Name>&quot;One&quot;</Name>\r\n"
        "      <Icon />\r\n"
        "      <SplitTimes>\r\n"
        "        <SplitTime name=\"Personal Best\" />\r\n"
        "      </SplitTimes>\r\n"
        "      <BestSegmentTime />\r\n"
        "      <SegmentHistory />\r\n"
        "    </Segment>\r\n"
        "    <Segment>\r\n"
        "      <Name>Two&apos;s</Name>\r\n"
        "      <Icon />\r\n"
        "      <SplitTimes>\r\n"
        "        <SplitTime name=\"Personal Best\" />\r\n"
        "      </SplitTimes>\r\n"
        "      <BestSegmentTime />\r\n"
        "      <SegmentHistory />\r\n"
        "    </Segment>\r\n"
        "  </Segments>\r\n"
        "  <AutoSplitterSettings />\r\n"
        "</Run>\r\n";
    // Compared as one string, so indentation, \r\n line ends and the order of elements all count.
    // Each name makes one Segment block, with its times left empty, and the attempt count starts
    // at 0.
    EXPECT_EQ(text, expected);
}

}  // namespace
