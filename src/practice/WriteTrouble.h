//! Says once that a file of the plugin cannot be written, and once that it can be again.
#pragma once

#include <functional>
#include <string>

// Game thread, like the writes it follows.
class WriteTrouble {
  public:
    using Log = std::function<void(const std::string&)>;

    explicit WriteTrouble(Log log) : log(std::move(log)) {}

    // A write failed; line says what, with the path and why. Only the first of a run of
    // failures is said.
    void Failed(const std::string& line) {
        if (!failing) {
            log(line);
        }
        failing = true;
    }
    // A write succeeded; after failures, line says that the file is written again.
    void Succeeded(const std::string& line) {
        if (failing) {
            log(line);
        }
        failing = false;
    }

  private:
    Log log;
    bool failing = false;
};
