//! Console commands registered by plugins.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/CVarManagerWrapper.h"

namespace emu {

class NotifierRegistry {
  public:
    // A second registration of a name replaces the first.
    void add(int owner, const std::string& name, CVarManagerWrapper::NotifierHandler handler);
    std::optional<CVarManagerWrapper::NotifierHandler> find(const std::string& name) const;
    void removeOwner(int owner);
    // Names in registration order.
    std::vector<std::string> namesOwnedBy(int owner) const;

  private:
    struct Entry {
        int owner;
        std::string name;
        CVarManagerWrapper::NotifierHandler handler;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace emu
