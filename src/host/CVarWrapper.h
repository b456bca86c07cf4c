//! A console variable of the host.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "HostApi.h"

class KORDANE_API CVarWrapper {
  public:
    using ValueChangedHandler = std::function<void(std::string oldValue, CVarWrapper cvar)>;

    // owner is the host's id of the plugin on whose behalf the handlers are registered.
    CVarWrapper(std::uintptr_t handle = 0, int owner = 0) : memory_address(handle), owner_(owner) {}

    bool IsNull() const;
    explicit operator bool() const { return !IsNull(); }

    std::string getCVarName() const;
    std::string getStringValue() const;
    int getIntValue() const;
    float getFloatValue() const;
    bool getBoolValue() const;

    // Setting a value runs the variable's value-changed handlers on the calling thread, after
    // the value has changed, whether or not the text differs.
    void setValue(const std::string& value);
    void setValue(int value);
    void setValue(float value);

    // The handler runs after each change with the previous text; it is removed when the
    // registering plugin unloads.
    void addOnValueChanged(ValueChangedHandler handler);
    // The host writes the variable's integer value into *target now and after each change,
    // until the registering plugin unloads.
    void bindTo(std::shared_ptr<int> target);

    std::uintptr_t memory_address;

  private:
    int owner_;
};
