//! The host's console variables, their change handlers and bindings, and the saved config.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/CVarWrapper.h"

namespace emu {

// Thread-safe. Handlers run on the calling thread of `set`, outside the registry's lock, so
// a handler may set other variables (or the same one) again.
class CvarRegistry {
  public:
    using Handle = std::uintptr_t;

    // Owner 0 is the host itself. An existing name returns the existing variable. A saved
    // value is not applied here but by applySaved, once the owner has added its handlers.
    Handle add(int owner, const std::string& name, const std::string& defaultValue,
               const std::string& description, bool save);
    Handle find(const std::string& name) const;
    std::optional<std::string> name(Handle handle) const;
    std::optional<std::string> value(Handle handle) const;

    // False (and nothing changes) when the variable is gone, or when it holds numbers and
    // the text is not one.
    bool set(Handle handle, const std::string& value);
    // As set, but the value holds for this run only: the config keeps what it had.
    bool setForThisRun(Handle handle, const std::string& value);

    void addHandler(Handle handle, int owner, CVarWrapper::ValueChangedHandler handler);
    void bind(Handle handle, int owner, std::shared_ptr<int> target);

    // Sets each of the owner's saved variables to its saved value, as the host does after a
    // plugin has loaded, so the plugin's handlers see it.
    void applySaved(int owner);
    // Forgets the owner's variables, handlers and bindings; saved values stay in the config.
    void removeOwner(int owner);
    std::vector<std::string> names() const;
    // Names of the variables the owner registered, in name order.
    std::vector<std::string> namesOwnedBy(int owner) const;

    // The configuration file of saved variables: one `name "value"` a line.
    void useConfigFile(std::filesystem::path path);
    // Hears the first save of the configuration file that fails, with the reason ("cannot
    // write PATH: REASON"), on the thread that set the variable and outside the registry's
    // lock. Later failures are not reported again: a folder that cannot be written would
    // otherwise say so at every change. The value set holds for this run either way.
    void onSaveFailure(std::function<void(const std::string& reason)> report);

  private:
    struct Variable {
        Handle handle = 0;
        int owner = 0;
        std::string name;
        std::string value;
        std::string description;
        bool numeric = false;
        bool save = false;
        std::vector<std::pair<int, CVarWrapper::ValueChangedHandler>> handlers;
        std::vector<std::pair<int, std::shared_ptr<int>>> bindings;
    };

    Variable* lookup(Handle handle);
    const Variable* lookup(Handle handle) const;
    // "" when the file was written, else why not.
    std::string writeConfigLocked() const;
    bool assign(Handle handle, const std::string& value, bool persist);

    mutable std::mutex mutex_;
    std::map<std::string, Variable> variables_;
    std::map<std::string, std::string> saved_;
    // Values set for this run only; a plugin loaded again gets them before the saved ones.
    std::map<std::string, std::string> thisRun_;
    std::filesystem::path configPath_;
    std::function<void(const std::string&)> reportSaveFailure_;
    bool saveFailureReported_ = false;
    Handle nextHandle_ = 0x5c0000100;
};

// The integer a variable's text reads as: the number truncated, 0 for any other text.
int cvarIntValue(const std::string& text);
float cvarFloatValue(const std::string& text);

}  // namespace emu
