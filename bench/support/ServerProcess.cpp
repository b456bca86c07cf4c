/*
 * Runs a helper server as a child process and learns its port from the first line of its output.
 * The constructor sends that output to a log file named after this process's ID, then polls the
 * file until the port appears. stop() ends the child and deletes the log, both for the destructor
 * and for a start that times out.
 */
#include "ServerProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "kordanehost/ProgramPath.h"

extern char** environ;

namespace bench_support {

ServerProcess::ServerProcess()
    : log_(std::filesystem::temp_directory_path() /
           ("splitwright-bench-server-" + std::to_string(getpid()) + ".log")) {
    const std::filesystem::path program =
        emu::runningProgramPath().parent_path() / "livesplit-server";
    const std::string programText = program.string();
    const std::string logText = log_.string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logText.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    char portOption[] = "--port";
    char anyPort[] = "0";
    char* argv[] = {const_cast<char*>(programText.c_str()), portOption, anyPort, nullptr};
    const int spawned = posix_spawn(&pid_, programText.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid_ = -1;
        // posix_spawn returns its error number, so errno is not consulted.
        throw std::runtime_error("cannot start " + programText + ": " + std::strerror(spawned));
    }
    // It says "Listening on 127.0.0.1:PORT ..." once it listens.
    const std::regex listening(R"(^Listening on 127\.0\.0\.1:([0-9]+) )");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream log(log_);
        std::string line;
        std::smatch match;
        // The space that ends the pattern keeps a half-written line from matching: a port cut off
        // at "40" is passed over until "40123 " is there.
        if (std::getline(log, line) && std::regex_search(line, match, listening)) {
            port_ = static_cast<unsigned short>(std::stoi(match[1]));
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A constructor that throws gets no destructor call, so the child must be ended here.
    stop();
    throw std::runtime_error(programText + " did not say that it listens");
}

ServerProcess::~ServerProcess() {
    stop();
}

void ServerProcess::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // A signal can interrupt the wait; without the retry the child could be left unreaped.
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
    std::error_code ignored;
    std::filesystem::remove(log_, ignored);
}

}  // namespace bench_support
