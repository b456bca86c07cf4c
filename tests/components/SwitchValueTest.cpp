// Every switch the plugin keeps as a console variable takes 0 or 1 and nothing else (the host
// itself refuses what is no number): a bad value is one line and is put back, so neither the
// plugin nor the saved configuration holds it.
#include "components/CvarValue.h"

#include <gtest/gtest.h>

#include "PluginInHost.h"

namespace {

class SwitchValueTest : public testing_support::PluginInHost {};

TEST_F(SwitchValueTest, ASwitchTakesZeroOrOneAndPutsAnythingElseBack) {
    constexpr const char* kSwitches[] = {
        "speedrun_livesplit_keep_connected",
        "speedrun_livesplit_gametime",
        "speedrun_livesplit_connect_at_load",
        "speedrun_maptools_sjr1_autostart",
        "speedrun_maptools_sjr1_autoreset",
        "speedrun_maptools_sjr1_enabled",
        "speedrun_practice",
    };
    for (const char* name : kSwitches) {
        SCOPED_TRACE(name);
        const std::string before = plugin->cvarManager->getCvar(name).getStringValue();
        for (const char* bad : {"2", "-1", "0.5"}) {
            run(std::string(name) + " \"" + bad + "\"");
            EXPECT_EQ(plugin->cvarManager->getCvar(name).getStringValue(), before) << bad;
            EXPECT_TRUE(logged(std::string(name) + " is 0 (off) or 1 (on), not \"" + bad +
                               "\"; keeping \"" + before + "\"."))
                << log();
        }
        const std::string other = before == "1" ? "0" : "1";
        run(std::string(name) + " " + other);
        EXPECT_EQ(plugin->cvarManager->getCvar(name).getStringValue(), other);
    }
    // Enabling through the variable chooses the map, as the panel does; a refused 2 did not.
    EXPECT_EQ(plugin->cvarManager->getCvar("speedrun_maptools_map").getStringValue(), "sjr1");
}

}  // namespace
