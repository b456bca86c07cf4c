// The Kismet Editor tab and the list command, in the plugin loaded into the stand-in host.
#include "components/KismetEditorComponent.h"

#include <gtest/gtest.h>

#include "PluginInHost.h"

namespace {

class KismetEditorTest : public testing_support::PluginInHost {
  protected:
    std::vector<std::string> listed() {
        const auto before = host->log().size();
        run("speedrun_kismet_list");
        const auto entries = host->log().entries();
        return {entries.begin() + static_cast<long>(before), entries.end()};
    }
};

TEST_F(KismetEditorTest, ListCommandPrintsEveryVariableBetweenItsTwoLines) {
    EXPECT_EQ(listed(), (std::vector<std::string>{"Listing all kismet variables:",
                                                  "All kismet variables have been listed."}));
    run("sim_map test");
    run("sim_kismet Level int 3");
    run("sim_kismet Spawn vector 1 2 3");
    run("sim_kismet Timer bool false");
    run("sim_tick");
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"Listing all kismet variables:", "Level: 3",
                                        "Spawn: Vec(1.000000, 2.000000, 3.000000)", "Timer: false",
                                        "All kismet variables have been listed."}));
}

TEST_F(KismetEditorTest, EditorsWriteOnEnterOrStepButtonsOnlyAndStringsAreReadOnly) {
    run("sim_map test");
    run("sim_kismet Level int 3");
    run("sim_kismet Speed float 1.5");
    run("sim_kismet Timer bool false");
    run("sim_kismet displaytimer string 00:00");
    run("sim_tick");
    run("ui_open");
    run("ui_tab Kismet Editor");
    run("ui_type Kismet Editor/##Level 42");
    run("sim_tick 4");
    run("expect kismet Level 3");
    run("ui_input Kismet Editor/##Level 42");
    run("expect kismet Level 42");
    run("ui_click Kismet Editor/##Level/+");
    run("expect kismet Level 43");
    run("ui_input Kismet Editor/##Speed 2.25");
    run("expect kismet Speed 2.25");
    run("ui_check Kismet Editor/##Timer on");
    run("expect kismet Timer true");
    EXPECT_FALSE(attempt("ui_input Kismet Editor/##displaytimer 12:00").ok);
    run("expect kismet displaytimer 00:00");
}

}  // namespace
