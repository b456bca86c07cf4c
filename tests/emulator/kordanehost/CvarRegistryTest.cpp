// Console variables: values, handlers, bindings, ownership and the saved configuration.
#include "kordanehost/CvarRegistry.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"

namespace {

// Tests the registry of console variables by itself, with plain numbers as owners and no host
// around it. Variables, handlers and bindings each belong to an owner, and removing an owner must
// take away its things and leave those of others. The last tests run the registry over a
// configuration file: it is named first, the variables are added next, and applySaved then brings
// back the stored values.
TEST(CvarRegistryTest, HandlersSeeTheOldTextAndMaySetOtherVariables) {
    emu::CvarRegistry cvars;
    const auto a = cvars.add(1, "a", "1", "", false);
    const auto b = cvars.add(1, "b", "1", "", false);
    std::vector<std::string> olds;
    cvars.addHandler(a, 1, [&](std::string old, CVarWrapper) {
        olds.push_back(old);
        cvars.set(b, *cvars.value(a));
    });
    EXPECT_TRUE(cvars.set(a, "5"));
    EXPECT_EQ(olds, std::vector<std::string>{"1"});
    EXPECT_EQ(cvars.value(b), "5");
}

TEST(CvarRegistryTest, NumbersStayNumbersAndTextStaysFree) {
    emu::CvarRegistry cvars;
    const auto number = cvars.add(0, "n", "-650", "", false);
    const auto text = cvars.add(0, "t", "", "", false);
    // The default decides the kind: "-650" reads as a number, so this variable refuses text, while
    // the empty default below accepts it.
    EXPECT_FALSE(cvars.set(number, "heavy"));
    EXPECT_EQ(cvars.value(number), "-650");
    EXPECT_TRUE(cvars.set(text, "[Splitwright]Start"));
    // Fractions are cut off, not rounded, and text without a number counts as 0.
    EXPECT_EQ(emu::cvarIntValue("2.9"), 2);
    EXPECT_EQ(emu::cvarIntValue("x"), 0);
}

TEST(CvarRegistryTest, BoundIntegerFollowsUntilItsOwnerIsRemoved) {
    emu::CvarRegistry cvars;
    const auto level = cvars.add(2, "NETCODE_Log_Level", "1", "", false);
    auto bound = std::make_shared<int>(0);
    cvars.bind(level, 3, bound);
    // Binding copies the current value at once; the integer does not wait for the next change.
    EXPECT_EQ(*bound, 1);
    cvars.set(level, "3");
    EXPECT_EQ(*bound, 3);
    // Owner 3 holds the binding and owner 2 the variable, so the variable lives on and only the
    // link ends.
    cvars.removeOwner(3);
    EXPECT_EQ(bound.use_count(), 1) << "the registry let go of the owner's binding";
    cvars.set(level, "0");
    EXPECT_EQ(*bound, 3);
}

TEST(CvarRegistryTest, RemovingAnOwnerDropsItsVariablesAndHandlersOnly) {
    emu::CvarRegistry cvars;
    const auto mine = cvars.add(4, "mine", "0", "", false);
    const auto host = cvars.add(0, "host", "0", "", false);
    int calls = 0;
    cvars.addHandler(host, 4, [&](std::string, CVarWrapper) { ++calls; });
    cvars.removeOwner(4);
    EXPECT_FALSE(cvars.name(mine));
    // The handler belonged to the removed owner although the variable is the host's; a call here
    // would run code of a plugin that is gone.
    cvars.set(host, "1");
    EXPECT_EQ(calls, 0);
}

TEST(CvarRegistryTest, SavedVariablesComeBackInTheNextRun) {
    testing_support::TempDir dir;
    const auto config = dir.path() / "cfg" / "config.cfg";
    {
        // The block ends this registry before the next one reads the file, as between two runs.
        emu::CvarRegistry cvars;
        cvars.useConfigFile(config);
        cvars.set(cvars.add(1, "speedrun_mutator_car_boost", "0", "", true), "2");
        cvars.set(cvars.add(1, "unsaved", "0", "", false), "7");
    }
    emu::CvarRegistry next;
    next.useConfigFile(config);
    const auto boost = next.add(1, "speedrun_mutator_car_boost", "0", "", true);
    const auto unsaved = next.add(1, "unsaved", "0", "", false);
    std::string seen;
    next.addHandler(boost, 1, [&](std::string, CVarWrapper) { seen = *next.value(boost); });
    // Comes after the handler is added, since handlers are told of the restored value like of any
    // other change.
    next.applySaved(1);
    EXPECT_EQ(next.value(boost), "2");
    EXPECT_EQ(seen, "2") << "the owner's handlers hear of the restored value";
    EXPECT_EQ(next.value(unsaved), "0");
}

TEST(CvarRegistryTest, ConfigBeginningWithAByteOrderMarkKeepsItsFirstSetting) {
    testing_support::TempDir dir;
    const auto config = dir.path() / "config.cfg";
    std::ofstream(config, std::ios::binary)
        << "\xEF\xBB\xBFspeedrun_livesplit_port \"17004\"\nspeedrun_mutator_car_boost \"2\"\n";
    emu::CvarRegistry cvars;
    cvars.useConfigFile(config);
    const auto port = cvars.add(1, "speedrun_livesplit_port", "16834", "", true);
    cvars.applySaved(1);
    // If the mark were read as part of the first name, that setting would not match and the
    // default 16834 would stay.
    EXPECT_EQ(cvars.value(port), "17004");
    cvars.set(cvars.add(1, "speedrun_mutator_car_boost", "0", "", true), "1");
    std::ifstream in(config);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    // The change is on disk while the registry still lives. The first line is kept, the second is
    // replaced in its place, and the mark is gone.
    EXPECT_EQ(written, "speedrun_livesplit_port \"17004\"\nspeedrun_mutator_car_boost \"1\"\n");
}

}  // namespace
