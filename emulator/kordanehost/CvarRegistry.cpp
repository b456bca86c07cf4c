/*
 * Holds the console variables by name, and beside them two maps of values that outlive a variable:
 * those saved in the config and those set for this run only. Both setters go through assign, which
 * changes state under the mutex and calls the handlers after releasing it. On loading an owner,
 * its variables and handlers are added first and applySaved follows; removeOwner takes them out
 * again but leaves both maps, so a reload finds its values.
 */
#include "CvarRegistry.h"

#include <fstream>
#include <iomanip>
#include <sstream>
#include <utility>

#include "FileWrite.h"
#include "NumberParse.h"

namespace emu {

float cvarFloatValue(const std::string& text) {
    return parseFloat(text).value_or(0.0f);
}

int cvarIntValue(const std::string& text) {
    // Goes through the float reading, so "2.9" gives 2 and "-2.9" gives -2.
    return static_cast<int>(cvarFloatValue(text));
}

CvarRegistry::Handle CvarRegistry::add(int owner, const std::string& name,
                                       const std::string& defaultValue,
                                       const std::string& description, bool save) {
    std::lock_guard lock(mutex_);
    auto [it, inserted] = variables_.try_emplace(name);
    Variable& variable = it->second;
    // The first registration wins: a second add changes neither the value, the owner nor the save
    // flag.
    if (!inserted) {
        return variable.handle;
    }
    variable.handle = nextHandle_;
    // Handles are not reused: the first is 0x5c0000100, the next 0x5c0000120. One kept after its
    // variable was removed therefore finds nothing rather than some newer variable.
    nextHandle_ += 0x20;
    variable.owner = owner;
    variable.name = name;
    variable.value = defaultValue;
    variable.description = description;
    // The default fixes the kind for good: with default "1" a later "on" is refused, while with
    // default "on" any text is accepted.
    variable.numeric = parseFloat(defaultValue).has_value();
    variable.save = save;
    return variable.handle;
}

// The caller holds mutex_, and the pointer is good only while it does, as removeOwner may erase
// the variable afterwards.
CvarRegistry::Variable* CvarRegistry::lookup(Handle handle) {
    for (auto& [name, variable] : variables_) {
        if (variable.handle == handle) {
            return &variable;
        }
    }
    return nullptr;
}

const CvarRegistry::Variable* CvarRegistry::lookup(Handle handle) const {
    return const_cast<CvarRegistry*>(this)->lookup(handle);
}

CvarRegistry::Handle CvarRegistry::find(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = variables_.find(name);
    return it == variables_.end() ? 0 : it->second.handle;
}

std::optional<std::string> CvarRegistry::name(Handle handle) const {
    std::lock_guard lock(mutex_);
    const Variable* variable = lookup(handle);
    return variable ? std::optional(variable->name) : std::nullopt;
}

std::optional<std::string> CvarRegistry::value(Handle handle) const {
    std::lock_guard lock(mutex_);
    const Variable* variable = lookup(handle);
    return variable ? std::optional(variable->value) : std::nullopt;
}

bool CvarRegistry::set(Handle handle, const std::string& value) {
    // Both values are noted before assign overwrites them. Say "1" is saved, "5" holds for this
    // run and "9" is set: assign drops the "5" and saves "9". A handler that refuses by setting
    // "5" again gets "5" saved. The code below then sees the value back at "5", marks it as this
    // run's and restores "1" to the config.
    std::optional<std::string> runValue;
    std::optional<std::string> savedValue;
    {
        std::lock_guard lock(mutex_);
        if (const Variable* variable = lookup(handle)) {
            if (auto it = thisRun_.find(variable->name); it != thisRun_.end()) {
                runValue = it->second;
            }
            if (auto it = saved_.find(variable->name); it != saved_.end()) {
                savedValue = it->second;
            }
        }
    }
    if (!assign(handle, value, true)) {
        return false;
    }
    if (!runValue) {
        return true;
    }
    // A plugin that refuses a value puts the old one back from its handler: a value that held
    // for this run only, put back so, holds for this run only again, and the saved one stays.
    std::lock_guard lock(mutex_);
    // Looked up afresh, since a handler may have removed the variable while the lock was free.
    Variable* variable = lookup(handle);
    if (variable == nullptr || variable->value != *runValue) {
        return true;
    }
    thisRun_[variable->name] = *runValue;
    if (savedValue) {
        saved_[variable->name] = *savedValue;
    } else {
        // Nothing was saved before, so the entry that assign wrote has to go as well.
        saved_.erase(variable->name);
    }
    writeConfigLocked();
    return true;
}

bool CvarRegistry::setForThisRun(Handle handle, const std::string& value) {
    return assign(handle, value, false);
}

bool CvarRegistry::assign(Handle handle, const std::string& value, bool persist) {
    std::string old;
    std::vector<std::pair<int, CVarWrapper::ValueChangedHandler>> handlers;
    std::string saveFailure;
    std::function<void(const std::string&)> reportSaveFailure;
    {
        std::lock_guard lock(mutex_);
        Variable* variable = lookup(handle);
        // Tested before the first write, so a refused value leaves everything as it was.
        if (variable == nullptr || (variable->numeric && !parseFloat(value))) {
            return false;
        }
        old = std::exchange(variable->value, value);
        // Bound integers change before the handlers run, so a handler that reads one sees the new
        // value.
        for (auto& [owner, target] : variable->bindings) {
            *target = cvarIntValue(value);
        }
        // A copy, because the handlers run unlocked and may add or remove handlers themselves.
        // Calling them under this non-recursive mutex would deadlock as soon as one used the
        // registry.
        handlers = variable->handlers;
        if (!persist) {
            thisRun_[variable->name] = value;
        } else if (variable->save) {
            thisRun_.erase(variable->name);
            saved_[variable->name] = value;
            saveFailure = writeConfigLocked();
            if (!saveFailure.empty() && !saveFailureReported_) {
                saveFailureReported_ = true;
                reportSaveFailure = reportSaveFailure_;
            }
        }
    }
    if (reportSaveFailure) {
        reportSaveFailure(saveFailure);
    }
    // Handlers run even when the new value equals the old. Each gets a wrapper carrying its own
    // owner, which need not be the variable's.
    for (auto& [owner, handler] : handlers) {
        handler(old, CVarWrapper(handle, owner));
    }
    return true;
}

void CvarRegistry::applySaved(int owner) {
    struct Restore {
        Handle handle;
        std::string value;
        bool persist;
    };
    // Collected first and assigned after the lock is released, because assign takes the same
    // mutex.
    std::vector<Restore> restore;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [name, variable] : variables_) {
            if (variable.owner != owner || !variable.save) {
                continue;
            }
            // This run's value goes before the saved one and is assigned unpersisted, so the
            // config keeps its own. It is applied even if equal to the current value; an equal
            // saved value is skipped.
            if (auto runValue = thisRun_.find(name); runValue != thisRun_.end()) {
                restore.push_back({variable.handle, runValue->second, false});
            } else if (auto savedValue = saved_.find(name);
                       savedValue != saved_.end() && savedValue->second != variable.value) {
                restore.push_back({variable.handle, savedValue->second, true});
            }
        }
    }
    for (const auto& entry : restore) {
        assign(entry.handle, entry.value, entry.persist);
    }
}

void CvarRegistry::addHandler(Handle handle, int owner, CVarWrapper::ValueChangedHandler handler) {
    std::lock_guard lock(mutex_);
    if (Variable* variable = lookup(handle)) {
        variable->handlers.emplace_back(owner, std::move(handler));
    }
}

void CvarRegistry::bind(Handle handle, int owner, std::shared_ptr<int> target) {
    std::lock_guard lock(mutex_);
    if (Variable* variable = lookup(handle); variable != nullptr && target) {
        *target = cvarIntValue(variable->value);
        variable->bindings.emplace_back(owner, std::move(target));
    }
}

void CvarRegistry::removeOwner(int owner) {
    // Handlers and bound integers were made by the owner's library; they must be gone before
    // that library is closed.
    std::vector<CVarWrapper::ValueChangedHandler> doomedHandlers;
    // Declared outside the locked block so that the handlers and integers are destroyed after the
    // mutex is released; a destructor that calls the registry would otherwise deadlock.
    std::vector<std::shared_ptr<int>> doomedBindings;
    {
        std::lock_guard lock(mutex_);
        for (auto it = variables_.begin(); it != variables_.end();) {
            Variable& variable = it->second;
            std::erase_if(variable.handlers, [&](auto& entry) {
                if (entry.first != owner) {
                    return false;
                }
                doomedHandlers.push_back(std::move(entry.second));
                return true;
            });
            std::erase_if(variable.bindings, [&](auto& entry) {
                if (entry.first != owner) {
                    return false;
                }
                doomedBindings.push_back(std::move(entry.second));
                return true;
            });
            // Other owners' handlers on a variable being removed go with it. The host's variables
            // stay even for owner 0, which loses only its handlers and bindings.
            if (variable.owner == owner && owner != 0) {
                for (auto& entry : variable.handlers) {
                    doomedHandlers.push_back(std::move(entry.second));
                }
                for (auto& entry : variable.bindings) {
                    doomedBindings.push_back(std::move(entry.second));
                }
                it = variables_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

std::vector<std::string> CvarRegistry::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    for (const auto& [name, variable] : variables_) {
        result.push_back(name);
    }
    return result;
}

std::vector<std::string> CvarRegistry::namesOwnedBy(int owner) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    for (const auto& [name, variable] : variables_) {
        if (variable.owner == owner) {
            result.push_back(name);
        }
    }
    return result;
}

void CvarRegistry::useConfigFile(std::filesystem::path path) {
    std::lock_guard lock(mutex_);
    configPath_ = std::move(path);
    // The new file replaces what was loaded before, and a file that cannot be opened leaves the
    // map empty. Existing variables keep their values until applySaved.
    saved_.clear();
    std::ifstream in(configPath_);
    std::string line;
    for (bool first = true; std::getline(in, line); first = false) {
        // A config edited in a Windows editor may begin with UTF-8's byte-order mark.
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) {
            line.erase(0, 3);
        }
        std::istringstream words(line);
        std::string name;
        std::string value;
        // std::quoted undoes the escaping done in writeConfigLocked, so values with spaces or
        // quotes survive. A line without both parts is skipped, and of two lines with one name the
        // later wins.
        if (words >> name >> std::quoted(value)) {
            saved_[name] = value;
        }
    }
}

void CvarRegistry::onSaveFailure(std::function<void(const std::string& reason)> report) {
    std::lock_guard lock(mutex_);
    reportSaveFailure_ = std::move(report);
}

// The caller holds mutex_. The whole map is written, so values of plugins not loaded now are kept.
// Without a config path nothing is written and that counts as success.
std::string CvarRegistry::writeConfigLocked() const {
    if (configPath_.empty()) {
        return {};
    }
    std::ostringstream out;
    for (const auto& [name, value] : saved_) {
        out << name << ' ' << std::quoted(value) << '\n';
    }
    return writeWholeFile(configPath_, out.str());
}

}  // namespace emu
