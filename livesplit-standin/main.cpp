//! `livesplit-server`: the stand-in LiveSplit Server on its own, to watch in a terminal.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "LiveSplitServer.h"

namespace {

// Written by the signal handler and read by main; volatile sig_atomic_t is a type that a handler
// may portably assign.
volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) {
    g_stop = 1;
}

int usage() {
    std::cerr << "usage: livesplit-server [--port 16834] [--segments N | --splits FILE.lss]\n"
                 "                        [--commands 1.8.37|dev]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    livesplit::LiveSplitServer::Options options;
    std::string splitsFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option takes its value with ++i. An option that comes last, with no value after it,
        // matches none of these branches and ends in the usage text.
        if (arg == "--commands" && i + 1 < argc) {
            const auto release = livesplit::parseRelease(argv[++i]);
            if (!release) {
                return usage();
            }
            options.commands = *release;
        } else if (arg == "--splits" && i + 1 < argc) {
            splitsFile = argv[++i];
        } else if ((arg == "--port" || arg == "--segments") && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            // strtol must stop at the end of the text, so "80x" is refused. Port 0 passes while 0
            // segments does not; the line printed after the start asks the server for its port
            // instead of repeating the option.
            if (*end != '\0' || value < 0 || (arg == "--segments" && value == 0) ||
                (arg == "--port" && value > 65535)) {
                return usage();
            }
            if (arg == "--port") {
                options.port = static_cast<unsigned short>(value);
            } else {
                options.segments = static_cast<int>(value);
            }
        } else {
            return usage();
        }
    }
    // Declared before the server, so it is destroyed after it: the log callback holds a reference
    // to this mutex.
    std::mutex out;
    options.log = [&out](const std::string& line) {
        std::lock_guard lock(out);
        std::cout << line << std::endl;
    };
    livesplit::LiveSplitServer server(options);
    std::string error;
    // The splits are opened before the start, so a bad file ends the program with status 1 without
    // starting the server.
    if (!splitsFile.empty() && !server.openSplits(splitsFile, &error)) {
        std::cerr << "livesplit-server: " << error << '\n';
        return 1;
    }
    if (!server.start(&error)) {
        std::cerr << "livesplit-server: " << error << '\n';
        return 1;
    }
    const std::string run = splitsFile.empty() ? std::to_string(options.segments) + " segments"
                                               : "the segments of " + splitsFile;
    std::cout << "Listening on 127.0.0.1:" << server.port() << " with " << run
              << ", answering as LiveSplit " << livesplit::releaseName(options.commands)
              << "; Ctrl-C prints the run and stops." << std::endl;
    // Until these calls, Ctrl-C has its default effect and ends the process without printing the
    // table.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // A signal handler may only set the flag; the wait looks at it a few times a second.
    while (g_stop == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Keeps log lines out of the table. Being declared after the server, the lock is released
    // before the server is destroyed, when a log call could still want the mutex.
    std::lock_guard lock(out);
    std::cout << server.table() << std::endl;
    return 0;
}
