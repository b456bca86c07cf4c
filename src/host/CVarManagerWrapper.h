//! The host's console: variables, commands and the log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CVarWrapper.h"
#include "HostApi.h"

class KORDANE_API CVarManagerWrapper {
  public:
    // Called with every word of the command line, the command name first.
    using NotifierHandler = std::function<void(std::vector<std::string> arguments)>;

    explicit CVarManagerWrapper(int owner) : owner_(owner) {}

    // Registering a name that exists returns the existing variable. A variable registered
    // with saveToConfig keeps its value in the host's configuration across runs.
    CVarWrapper registerCvar(const std::string& name, const std::string& defaultValue,
                             const std::string& description = "", bool searchable = true,
                             bool hasMin = false, float min = 0.0f, bool hasMax = false,
                             float max = 0.0f, bool saveToConfig = true);
    void registerNotifier(const std::string& name, NotifierHandler handler,
                          const std::string& description, unsigned char permissions);
    // A null wrapper when no variable has that name.
    CVarWrapper getCvar(const std::string& name);
    // Runs the line as if typed into the console. Called off the game thread, the line is
    // handed to the game thread and runs there.
    void executeCommand(const std::string& command, bool log = true);
    // One console line; may be called from any thread.
    void log(const std::string& text);

    int owner() const { return owner_; }

  private:
    int owner_;
};
