// The host's own behaviour: the order of work in a tick, loading, and cleaning up after plugins.
#include "kordanehost/Host.h"

#include <gtest/gtest.h>

#include <fstream>

#include "BuiltLibrary.h"
#include "HostFixture.h"
#include "kordanehost/PathText.h"

namespace {

// Runs a whole host in a temporary folder and checks what plugins rely on: the order of work
// within a tick, when timeouts fall due, what map travel resets, and how plugins are loaded,
// installed and unloaded. Small probe plugins defined here take the place of real libraries, so a
// test can watch a plugin's lifetime from outside. Other tests put a file where the host expects a
// folder and check that the failed write is reported while the host carries on.
class HostTest : public testing_support::HostFixture {};

// Shared by both probes. The two function pointers stay null because the tests hand the host
// finished objects or a factory instead of a library to create them from.
const PluginExportRecord kProbeRecord = {
    .apiBuild = kKordaneApiBuild,
    .reserved0 = 0,
    .sourceFile = __FILE__,
    .className = "HookProbe",
    .displayName = "Hook probe",
    .version = "1.0",
    .pluginType = 0,
    .reserved1 = 0,
    .getPluginFn = nullptr,
    .deleteMeFn = nullptr,
};

// Asks the host to unload it from inside a callback of its own, which makes the unload wait
// for the end of the callbacks: from its car-input hook, or from its console command. The
// handler that runs then holds a marker whose destruction tells whether the plugin (and so, for
// a library, its code) was still there when the host let go of the last copy of the handler.
class UnloadProbe : public Kordane::Plugin::KordanePlugin {
  public:
    enum class From { CarInput, Command };
    struct Marker {
        std::shared_ptr<bool> pluginAlive;
        std::shared_ptr<bool> aliveWhenReleased;
        // Copies the plugin's state at the moment of release into a flag that the test still holds
        // after both the marker and the plugin are gone.
        ~Marker() { *aliveWhenReleased = *pluginAlive; }
    };
    UnloadProbe(emu::Host& host, From from, std::shared_ptr<bool> aliveWhenReleased)
        : host_(host), from_(from), aliveWhenReleased_(std::move(aliveWhenReleased)) {}
    // Runs before the members are destroyed, and the marker shares the flag, so a handler released
    // later would read false.
    ~UnloadProbe() override { *alive_ = false; }
    void onLoad() override {
        // The handlers share this one marker, so it is destroyed only when the last copy of the
        // last handler goes.
        auto marker = std::make_shared<Marker>(Marker{alive_, aliveWhenReleased_});
        if (from_ == From::CarInput) {
            // Asks for the unload while the host is still inside this plugin's hook, so the plugin
            // cannot be destroyed right away.
            gameWrapper->HookEventWithCaller<CarWrapper>(
                "Function TAGame.Car_TA.SetVehicleInput",
                [this, marker](CarWrapper, void*, std::string) { host_.unloadPlugin("probe"); });
            // A second handler for the same event holds the marker too, so the host must let go of
            // handlers other than the one that asked for the unload.
            gameWrapper->HookEventPost("Function TAGame.Car_TA.SetVehicleInput",
                                       [marker](std::string) {});
        } else {
            cvarManager->registerNotifier(
                "probe_unload",
                [this, marker](std::vector<std::string>) { host_.unloadPlugin("probe"); }, "", 0);
        }
    }
    void onUnload() override {}

  private:
    emu::Host& host_;
    From from_;
    // Shared, not a plain bool, so that the marker can still read it after the plugin has been
    // destroyed.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<bool> aliveWhenReleased_;
};

TEST_F(HostTest, TickRunsHooksThenDueTimeoutsThenQueuedActions) {
    GameWrapper game(42);
    std::vector<std::string> order;
    game.HookEventPost("Function TAGame.Car_TA.SetVehicleInput",
                       [&](std::string) { order.push_back("hook"); });
    run("sim_map test");
    // Registered before the timeouts but expected after them: the order comes from the kind of
    // work, not from the order of the calls.
    game.Execute([&](GameWrapper*) { order.push_back("queued"); });
    // A tick lasts 1/120 of a second, so this one is due on the second tick and the next on the
    // first.
    game.SetTimeout([&](GameWrapper*) { order.push_back("timeout 2"); }, 2.0f / 120.0f);
    game.SetTimeout([&](GameWrapper*) { order.push_back("timeout 1"); }, 1.0f / 120.0f);
    ticks(1);
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "timeout 1", "queued"}));
    order.clear();
    ticks(1);
    // No "queued" this time: an action passed to Execute runs once, while the hook fires in every
    // tick.
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "timeout 2"}));
}

TEST_F(HostTest, TimeoutRunsAfterItsDelayInGameTime) {
    GameWrapper game(42);
    int ran = 0;
    game.SetTimeout([&](GameWrapper*) { ++ran; }, 1.0f);
    // One second is 120 ticks, so after 119 the timeout must still be waiting, and one more makes
    // it due.
    ticks(119);
    EXPECT_EQ(ran, 0);
    ticks(1);
    EXPECT_EQ(ran, 1);
    // Two more seconds show that it does not repeat.
    ticks(240);
    EXPECT_EQ(ran, 1);
}

TEST_F(HostTest, EveryCarOfTheMatchIsReportedBeforeAndAfterItsInput) {
    GameWrapper game(42);
    std::vector<std::string> order;
    game.HookEventWithCaller<CarWrapper>(
        "Function TAGame.Car_TA.SetVehicleInput", [&](CarWrapper car, void* params, std::string) {
            order.push_back("pre " + std::to_string(car.GetPRI().GetPlayerID()) +
                            (params ? " params" : ""));
        });
    game.HookEventPost("Function TAGame.Car_TA.SetVehicleInput",
                       [&](std::string) { order.push_back("post"); });
    run("sim_map test online");
    run("sim_player_add 5 Other");
    ticks(1);
    // The reports are paired by car: the first car is finished before the second begins, rather
    // than all cars before and then all after.
    EXPECT_EQ(order, (std::vector<std::string>{"pre 1 params", "post", "pre 5 params", "post"}));
}

TEST_F(HostTest, AnUnloadThatWaitsForACallbackReleasesThePluginsCodeBeforeItGoes) {
    // Each probe needs its own trigger: a tick makes the host report the car's input, and the
    // command calls its handler directly.
    const struct {
        UnloadProbe::From from;
        const char* then;
    } cases[] = {{UnloadProbe::From::CarInput, "sim_tick"},
                 {UnloadProbe::From::Command, "probe_unload"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.then);
        auto aliveWhenReleased = std::make_shared<bool>(false);
        auto entry = std::make_shared<Kordane::Plugin::LoadedPlugin>();
        entry->_filename = "probe";
        entry->_details = &kProbeRecord;
        // An empty string means success. The probe is created within the call, so the test keeps
        // no reference that would hold it alive beyond the unload.
        ASSERT_EQ(
            host->loadPluginObject("probe", entry,
                                   std::make_shared<UnloadProbe>(*host, c.from, aliveWhenReleased)),
            "");
        run("sim_map test");
        run(c.then);
        EXPECT_FALSE(host->isLoaded("probe"));
        EXPECT_TRUE(*aliveWhenReleased) << "a copy of a handler outlived the plugin";
    }
}

TEST_F(HostTest, CopyingAFileAgainOverwritesTheEarlierCopy) {
    const auto from = dir.path() / "shared map.cfg";
    for (const std::string text : {"first", "second"}) {
        std::ofstream(from, std::ios::trunc) << text;
        // The source name holds a space, hence the quotes; the target is relative to the host's
        // folder.
        run("sim_copy_file \"" + from.generic_string() + "\" data/maps/map.cfg");
        std::ifstream copy(dir.path() / "data" / "maps" / "map.cfg");
        const std::string copied((std::istreambuf_iterator<char>(copy)), {});
        EXPECT_EQ(copied, text);
    }
}

TEST_F(HostTest, LoadingAFileThatIsNotAPluginFailsCleanly) {
    const auto notes = dir.path() / "notes.txt";
    std::ofstream(notes) << "not a library";
    EXPECT_NE(host->loadPluginLibrary("notes", notes), "");
    // This one is a real library, so it has to be refused for not being a plugin rather than for
    // its file format.
    EXPECT_NE(host->loadPluginLibrary("sdk", testing_support::BuiltLibrary("kordanehost")), "");
    EXPECT_TRUE(host->loadedPlugins().empty());
    EXPECT_FALSE(attempt("plugin load nothing").ok);
}

TEST_F(HostTest, ServerTravelReloadsTheMapWithItsEntryValues) {
    GameWrapper game(42);
    std::vector<std::string> events;
    for (const char* name : {"Function TAGame.GameEvent_Soccar_TA.Destroyed",
                             "Function TAGame.GameEvent_Soccar_TA.InitGame"}) {
        game.HookEventPost(name, [&](std::string event) { events.push_back(event); });
    }
    run("sim_map airhoops");
    // Drops the events of the first load, so that the list holds those of the travel alone.
    events.clear();
    run("sim_kismet Level int 1");
    // The first value given counts as the one the map was entered with; this later 9 must be
    // undone by the travel, which brings back 1.
    run("sim_kismet Level int 9");
    run("sim_car 10 10 10");
    game.ExecuteUnrealCommand("servertravel ?");
    run("expect game_command servertravel ?");
    ticks(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Function TAGame.GameEvent_Soccar_TA.Destroyed",
                                                "Function TAGame.GameEvent_Soccar_TA.InitGame"}));
    run("expect kismet Level 1");
    run("expect car 0 -4608 17");
}

// A host folder whose files cannot be written. A regular file where a folder is expected
// stops writes for every user; a read-only folder would not stop root, who runs the tests on
// some machines.
void blockFolder(const std::filesystem::path& folder) {
    // Works whether the folder exists, is full or is missing, and frees the name for the file.
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "a file where the host expects a folder\n";
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Moves on by one character, so overlapping hits count as well: "aa" is found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(HostTest, SettingsThatCannotBeSavedAreReportedOnceWithTheFile) {
    CVarManagerWrapper cvars(7);
    cvars.registerCvar("speedrun_livesplit_port", "16834");
    // Has to come before the changes below, since each change is what makes the host write its
    // settings.
    blockFolder(dir.path() / "cfg");
    run("speedrun_livesplit_port 17004");
    run("speedrun_livesplit_port 17005");
    const std::string config = emu::pathText(dir.path() / "cfg" / "config.cfg");
    // Counted twice: with the file's name, to check the wording, and by its beginning alone, to
    // catch a second message that words the rest differently.
    EXPECT_EQ(countOf(log(), "Settings cannot be saved: cannot write " + config + ": "), 1u)
        << log();
    EXPECT_EQ(countOf(log(), "Settings cannot be saved"), 1u) << "said once, not at every change";
    // The failed write does not undo the change; the variable keeps the latest value in memory.
    run("expect cvar speedrun_livesplit_port 17005");
}

// Does nothing when loaded or unloaded; the install test only needs an object that the host can
// hold.
class InstallProbe : public Kordane::Plugin::KordanePlugin {
  public:
    void onLoad() override {}
    void onUnload() override {}
};

TEST_F(HostTest, PackageInstallThatCannotWriteItsFileSaysWhyAndLoadsNothing) {
    // Registers package 7 with factories for its entry and its plugin, so that an install can be
    // run without a download or a real library.
    host->addBuiltinPlugin("HookProbe",
                           {.packageId = 7,
                            .makeEntry =
                                [] {
                                    auto entry = std::make_shared<Kordane::Plugin::LoadedPlugin>();
                                    entry->_details = &kProbeRecord;
                                    return entry;
                                },
                            .makePlugin = [] { return std::make_shared<InstallProbe>(); }});
    const auto plugins = dir.path() / "plugins";
    blockFolder(plugins);
    run("kpm_install 7");
    EXPECT_TRUE(logged("kpm_install: cannot install package 7 (HookProbe): cannot write " +
                       emu::pathText(plugins / "HookProbe.dll") + ": "))
        << log();
    EXPECT_FALSE(logged("Installed package")) << log();
    // Loaded plugins go by the lower-case name, here and in the successful try below.
    EXPECT_FALSE(host->isLoaded("hookprobe"));

    std::filesystem::remove(plugins);
    // Empties the captured output, so that the error of the first try cannot be taken for one of
    // the second.
    output.str("");
    run("kpm_install 7");
    EXPECT_TRUE(logged("Installed package 7: HookProbe")) << log();
    EXPECT_FALSE(logged("kpm_install:")) << log();
    EXPECT_TRUE(host->isLoaded("hookprobe"));
}

// However the host's folder was given (relative, with "/" on Windows, with "." and ".."), the
// host hands it whole and in the system's own form, as the real host does: a path a plugin
// builds on it then prints with one kind of separator.
TEST(HostFolderTest, IsWholeAndInTheSystemsOwnForm) {
    testing_support::TempDir dir;
    const auto previous = std::filesystem::current_path();
    // The folder is given relative to the current one, so that has to be known. It belongs to the
    // whole process and is put back before the checks, and before the temporary folder is removed.
    std::filesystem::current_path(dir.path());
    std::ostringstream out;
    emu::HostOptions options;
    options.out = &out;
    // "." drops out and ".." cancels "away", which leaves given/home below the temporary folder.
    options.kordanePath = emu::pathFromText("given/./away/../home");
    std::filesystem::path folder;
    {
        emu::Host host(options);
        folder = host.kordanePath();
    }
    std::filesystem::current_path(previous);
    EXPECT_EQ(emu::pathText(folder),
              emu::pathText((dir.path() / "given" / "home").make_preferred()));
    EXPECT_TRUE(folder.is_absolute());
}

TEST_F(HostTest, NetcodePackageIsUnknownUntilTheHostOffersIt) {
    // No package has been offered to this host with that number, so the install must say so and
    // not fail silently.
    run("kpm_install 166");
    EXPECT_TRUE(logged("kpm_install: no plugin with package number 166 is known"));
}

}  // namespace
