#include "Session.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

#include "Process.h"
#include "WindowApp.h"
#include "kordanehost/Console.h"
#include "kordanehost/Host.h"
#include "kordanehost/LiveSplitCommands.h"
#include "kordanehost/SocketSendCount.h"
#include "livesplit-standin/LiveSplitServer.h"
#include "netcode-plugin/NetcodeLink.h"
#include "netcode-plugin/NetcodeStandIn.h"

namespace kordane {
namespace {

// Lines typed at the prompt, handed from the reader thread to the game thread. Shared so a
// reader still blocked in getline when the session ends touches nothing that is gone.
struct TypedLines {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool closed = false;
};

// Reads the prompt until end of input, "quit", or onLine answers false.
void readLines(const std::function<bool(const std::string&)>& onLine) {
    const bool terminal = inputIsTerminal();
    std::string line;
    while (true) {
        if (terminal) {
            std::cout << "kordane> " << std::flush;
        }
        if (!readInputLine(&line) || line == "quit" || line == "exit" || !onLine(line)) {
            return;
        }
    }
}

// The stand-in LiveSplit Server inside the process, when asked for. A port already taken is
// not fatal: a real or another stand-in server may be listening there.
// The time the embedded server stamps lines with. At wall-clock speed it is the game's time
// when a line is read. In simulated time the game thread moves it only between ticks, once the
// server has read what was sent: a line is stamped with the tick during or after which it was
// sent, never with whichever tick its reading happened to overlap.
class StampClock {
  public:
    explicit StampClock(const emu::Host& host) : host_(host) {}
    double now() const { return paced_ ? seconds_.load() : host_.now(); }
    // From now on the clock moves only by advance.
    void pace() {
        seconds_ = host_.now();
        paced_ = true;
    }
    void advanceTo(double seconds) { seconds_ = seconds; }

  private:
    const emu::Host& host_;
    std::atomic<bool> paced_{false};
    std::atomic<double> seconds_{0};
};

std::unique_ptr<livesplit::LiveSplitServer> startLiveSplit(emu::Host& host, const Options& options,
                                                           const StampClock& clock) {
    if (!options.livesplitEmbedded) {
        return nullptr;
    }
    livesplit::LiveSplitServer::Options serverOptions;
    serverOptions.port = options.livesplitPort;
    serverOptions.commands = options.livesplitCommands;
    serverOptions.log = [&host](const std::string& line) { host.log().write(line); };
    // Split times in game time, so a scripted run shows the times it was played in.
    serverOptions.clock = [&clock] { return clock.now(); };
    // A game faster than real time is kept in step by KeepPace, which reads what a tick sent.
    serverOptions.paced = !options.realtime;
    auto server = std::make_unique<livesplit::LiveSplitServer>(serverOptions);
    std::string error;
    if (!server->start(&error)) {
        host.log().write("LiveSplit Server stand-in not started: " + error);
        return nullptr;
    }
    emu::addLiveSplitCommands(host.console(), host, *server);
    return server;
}

// A game that is not real-time runs far faster than the wall clock: a tick that sent something
// ends by waiting for the embedded server to act on it, and a tick that follows console commands
// begins by waiting for what they did (a connection made or ended included), so split times are
// the game's and the same on every run. Most ticks send nothing; the host counts the plugins'
// sends, so those ask no socket, which under Wine is a request to its server each time.
class KeepPace {
  public:
    KeepPace(emu::Host& host, livesplit::LiveSplitServer* server, StampClock& clock) : host_(host) {
        if (server == nullptr) {
            return;
        }
        clock.pace();
        host.setBetweenTicks([this, &host, server, &clock](bool tickBegins) {
            const std::uint64_t executed = host.console().executedCount();
            if (tickBegins) {
                if (executed != executedAtTickEnd_) {
                    server->settle();
                }
                clock.advanceTo(host.now() + emu::Host::kTickSeconds);
            } else {
                // Read before the wait: a send made during it is waited for after the next tick.
                const std::optional<std::uint64_t> sends = emu::SocketSendCount::sends();
                if (!sends || sends != sendsAtTickEnd_) {
                    server->settleReceived();
                }
                sendsAtTickEnd_ = sends;
                executedAtTickEnd_ = executed;
            }
        });
    }
    ~KeepPace() { host_.setBetweenTicks(nullptr); }
    KeepPace(const KeepPace&) = delete;
    KeepPace& operator=(const KeepPace&) = delete;

  private:
    emu::Host& host_;
    // What the last tick's end saw; the game thread's only.
    std::uint64_t executedAtTickEnd_ = ~std::uint64_t{0};
    std::optional<std::uint64_t> sendsAtTickEnd_;
};

// The other process of a two-player match, when asked for. Messages from it are handed to
// the game thread, where the sender's player ID is turned into this world's player record.
std::shared_ptr<netcode::NetcodeLink> startLink(emu::Host& host, const Options& options,
                                                std::string* error) {
    if (options.netcodeListen.empty() && options.netcodeJoin.empty()) {
        return nullptr;
    }
    netcode::NetcodeLink::Options linkOptions;
    linkOptions.listen = !options.netcodeListen.empty();
    linkOptions.address = linkOptions.listen ? options.netcodeListen : options.netcodeJoin;
    linkOptions.localPlayerId = options.playerId;
    linkOptions.localPlayerName = options.playerName;
    linkOptions.log = [&host](const std::string& line) { host.log().write(line); };
    linkOptions.onFrame = [&host](const netcode::LinkFrame& frame) {
        if (frame.kind != netcode::LinkFrame::Kind::Message) {
            return;
        }
        host.scheduler().addQueued(0, [&host, frame] {
            std::uintptr_t sender = 0;
            {
                std::lock_guard lock(host.world().mutex());
                if (const emu::Player* player = host.world().findPlayerById(frame.playerId)) {
                    sender = player->handle;
                }
            }
            if (sender == 0) {
                host.log().write("Netcode link: dropped a message from player " +
                                 std::to_string(frame.playerId) + ", who is not in this match");
                return;
            }
            auto standIn = std::dynamic_pointer_cast<netcode::NetcodeStandIn>(
                host.pluginObject(netcode::NetcodeStandIn::kClassName));
            if (standIn) {
                standIn->deliver(frame.className, sender, frame.content);
            }
        });
    };
    auto link = std::make_shared<netcode::NetcodeLink>(linkOptions);
    if (!link->start(error)) {
        return nullptr;
    }
    return link;
}

std::string setUp(emu::Host& host, const Options& options,
                  const std::shared_ptr<netcode::NetcodeLink>& link) {
    host.world().setLocalPlayer(options.playerId, options.playerName);
    host.setPluginLibrary("splitwright", options.plugin);
    std::weak_ptr<netcode::NetcodeLink> weakLink = link;
    host.addBuiltinPlugin(
        netcode::NetcodeStandIn::kClassName,
        {.packageId = netcode::NetcodeStandIn::kPackageId,
         .makeEntry = &netcode::NetcodeStandIn::makeEntry,
         .makePlugin = [weakLink] {
             return std::make_shared<netcode::NetcodeStandIn>(
                 [weakLink](const std::string& className, const std::string& content) {
                     // Alone in this process there is no other player to send to.
                     if (auto link = weakLink.lock()) {
                         link->send(className, content);
                     }
                 });
         }});
    return host.loadPlugin("splitwright");
}

// What a session adds to its host: the embedded LiveSplit Server and the link to the other
// process. Declared after the host, so it goes first.
struct StandIns {
    std::unique_ptr<StampClock> clock;
    std::unique_ptr<livesplit::LiveSplitServer> livesplit;
    std::shared_ptr<netcode::NetcodeLink> link;
};

// Starts the stand-ins and loads the plugin; nullopt with *error when that fails.
std::optional<StandIns> prepare(emu::Host& host, const Options& options, std::string* error) {
    StandIns standIns;
    standIns.clock = std::make_unique<StampClock>(host);
    standIns.livesplit = startLiveSplit(host, options, *standIns.clock);
    standIns.link = startLink(host, options, error);
    if (error->empty()) {
        *error = setUp(host, options, standIns.link);
    }
    // The plugin connects where its setting says, as it would to a LiveSplit moved off the
    // usual port; tests use that to run beside each other and beside a runner's LiveSplit. The
    // port is this run's server's, so the saved setting stays what the runner chose.
    if (error->empty() && standIns.livesplit &&
        standIns.livesplit->port() != livesplit::LiveSplitServer::kDefaultPort) {
        auto& cvars = host.cvars();
        cvars.setForThisRun(cvars.find("speedrun_livesplit_port"),
                            std::to_string(standIns.livesplit->port()));
    }
    if (!error->empty()) {
        return std::nullopt;
    }
    return standIns;
}

// Scripts, then -c commands; false at the first failure.
bool runGiven(emu::Host& host, const Options& options) {
    for (const auto& script : options.scripts) {
        if (host.quitRequested()) {
            break;
        }
        auto result = host.console().runScript(script);
        if (!result.ok) {
            if (!result.error.empty()) {
                host.log().write("error: " + result.error);
            }
            return false;
        }
    }
    for (const auto& command : options.commands) {
        if (host.quitRequested()) {
            break;
        }
        if (!host.console().execute(command).ok) {
            return false;
        }
    }
    return true;
}

emu::HostOptions hostOptions(const Options& options) {
    emu::HostOptions result;
    result.kordanePath = options.kordanePath;
    result.realtime = options.realtime;
    result.framesOnGameThread = !options.realtime;
    return result;
}

}  // namespace

int runSimulated(const Options& options) {
    emu::Host host(hostOptions(options));
    std::string failure;
    const auto standIns = prepare(host, options, &failure);
    if (!standIns) {
        std::cerr << "kordane: " << failure << '\n';
        return kExitBadSetup;
    }
    KeepPace pace(host, standIns->livesplit.get(), *standIns->clock);
    if (!runGiven(host, options)) {
        return kExitCommandFailed;
    }
    if (options.interactive && !host.quitRequested()) {
        readLines([&host](const std::string& line) {
            host.console().execute(line);
            return !host.quitRequested();
        });
    }
    return kExitOk;
}

int runRealtime(const Options& options) {
    std::unique_ptr<WindowApp> window;
    if (options.window) {
        std::string error;
        window = WindowApp::open(&error);
        if (!window) {
            std::cerr << "kordane: " << error << '\n';
            return kExitBadSetup;
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    emu::Host* live = nullptr;
    bool overlayDone = false;
    std::atomic<bool> quit{false};
    std::atomic<int> exitCode{kExitOk};
    auto typed = std::make_shared<TypedLines>();

    std::thread game([&] {
        emu::Host host(hostOptions(options));
        std::string failure;
        const auto standIns = prepare(host, options, &failure);
        if (!standIns) {
            std::cerr << "kordane: " << failure << '\n';
            exitCode = kExitBadSetup;
            quit = true;
        } else {
            {
                std::lock_guard lock(mutex);
                live = &host;
            }
            changed.notify_all();
            if (!runGiven(host, options)) {
                exitCode = kExitCommandFailed;
                quit = true;
            } else if (!options.window && !options.interactive) {
                quit = true;
            }
            while (!quit && !host.quitRequested()) {
                std::deque<std::string> lines;
                {
                    std::lock_guard lock(typed->mutex);
                    lines.swap(typed->lines);
                    if (typed->closed && !options.window) {
                        quit = true;
                    }
                }
                for (const auto& line : lines) {
                    host.console().execute(line);
                }
                host.tick();
            }
        }
        quit = true;
        changed.notify_all();
        // The overlay draws from the host until it has stopped.
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return overlayDone || live == nullptr; });
        live = nullptr;
    });

    emu::Host* host = nullptr;
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return live != nullptr || quit; });
        host = live;
    }
    if (host != nullptr) {
        if (options.interactive) {
            std::thread([typed] {
                readLines([&typed](const std::string& line) {
                    std::lock_guard lock(typed->mutex);
                    typed->lines.push_back(line);
                    return true;
                });
                std::lock_guard lock(typed->mutex);
                typed->closed = true;
            }).detach();
        }
        if (window) {
            window->run(*host, quit);
            quit = true;
        } else {
            while (!quit) {
                host->drawFrame();
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
            }
        }
    }
    {
        std::lock_guard lock(mutex);
        overlayDone = true;
    }
    changed.notify_all();
    game.join();
    return exitCode;
}

}  // namespace kordane
