#include "CommandSet.h"

namespace livesplit {
namespace {

struct ReleaseName {
    Release release;
    const char* name;
};
constexpr ReleaseName kReleaseNames[] = {
    {Release::V1_8_37, "1.8.37"},
    {Release::Development, "dev"},
};

struct Word {
    const char* word;
    // The first release that knows it.
    Release since;
};

// The words the stand-in's timer acts on, as LiveSplit's own command server has them. The
// timer also knows initgametime, which livesplit-core has and no LiveSplit release does: the
// server never passes it on.
constexpr Word kWords[] = {
    {"starttimer", Release::V1_8_37},
    {"start", Release::V1_8_37},
    {"split", Release::V1_8_37},
    {"startorsplit", Release::V1_8_37},
    {"skipsplit", Release::V1_8_37},
    {"unsplit", Release::V1_8_37},
    {"undosplit", Release::V1_8_37},
    {"pause", Release::V1_8_37},
    {"resume", Release::V1_8_37},
    {"reset", Release::V1_8_37},
    {"setgametime", Release::V1_8_37},
    {"setloadingtimes", Release::V1_8_37},
    {"pausegametime", Release::V1_8_37},
    {"unpausegametime", Release::V1_8_37},
    {"alwayspausegametime", Release::V1_8_37},
    {"getcurrenttimerphase", Release::V1_8_37},
    {"gettimerphase", Release::V1_8_37},
    {"getsplitindex", Release::V1_8_37},
    {"getcurrenttime", Release::V1_8_37},
    {"getcurrentrealtime", Release::V1_8_37},
    {"getcurrentgametime", Release::V1_8_37},
    {"ping", Release::V1_8_37},
    {"getsplitcount", Release::Development},
};

}  // namespace

std::optional<Release> parseRelease(const std::string& name) {
    for (const auto& entry : kReleaseNames) {
        if (name == entry.name) {
            return entry.release;
        }
    }
    return std::nullopt;
}

const char* releaseName(Release release) {
    for (const auto& entry : kReleaseNames) {
        if (entry.release == release) {
            return entry.name;
        }
    }
    return "?";
}

bool knowsCommand(Release release, const std::string& line) {
    const std::string word = line.substr(0, line.find(' '));
    for (const auto& known : kWords) {
        if (word == known.word) {
            return static_cast<int>(known.since) <= static_cast<int>(release);
        }
    }
    return false;
}

}  // namespace livesplit
