// Console variables, commands and the log, served by the host's console.
#include "../NumberParse.h"
#include "SdkAccess.h"
#include "host/CVarManagerWrapper.h"
#include "host/CVarWrapper.h"
#include "host/PluginWindow.h"

using emu::CallbackScope;
using emu::Host;

// An address counts as null when the console has no name for it, so a variable with an empty value
// is still not null.
bool CVarWrapper::IsNull() const {
    Host* host = Host::current();
    return host == nullptr || !host->cvars().name(memory_address).has_value();
}

std::string CVarWrapper::getCVarName() const {
    Host* host = Host::current();
    return host ? host->cvars().name(memory_address).value_or("") : std::string();
}

std::string CVarWrapper::getStringValue() const {
    Host* host = Host::current();
    // An address the console does not know reads as an empty string, the same as when no host is
    // running.
    return host ? host->cvars().value(memory_address).value_or("") : std::string();
}

int CVarWrapper::getIntValue() const {
    // The number is parsed from the current text on each call; no parsed copy is kept here that
    // could go stale.
    return emu::cvarIntValue(getStringValue());
}

float CVarWrapper::getFloatValue() const {
    return emu::cvarFloatValue(getStringValue());
}

// Goes by the integer reading of the text, not the float one; any nonzero integer is true.
bool CVarWrapper::getBoolValue() const {
    return getIntValue() != 0;
}

void CVarWrapper::setValue(const std::string& value) {
    if (Host* host = Host::current()) {
        // Must be made before set() and last until the block ends, so that it covers the whole
        // change.
        CallbackScope scope(*host);
        host->cvars().set(memory_address, value);
    }
}

// Both number overloads go through the text one, so its host check and callback scope hold for
// them too: 5 is set as "5".
void CVarWrapper::setValue(int value) {
    setValue(std::to_string(value));
}

void CVarWrapper::setValue(float value) {
    // std::to_string would always write six decimals, turning 0.5 into "0.500000".
    setValue(emu::formatFloat(value));
}

void CVarWrapper::addOnValueChanged(ValueChangedHandler handler) {
    // An empty handler is dropped here, so the console never receives one from this call.
    if (Host* host = Host::current(); host != nullptr && handler) {
        host->cvars().addHandler(memory_address, owner_, std::move(handler));
    }
}

void CVarWrapper::bindTo(std::shared_ptr<int> target) {
    if (Host* host = Host::current()) {
        host->cvars().bind(memory_address, owner_, std::move(target));
    }
}

// The unnamed parameters have no effect: only the name, default, description and save flag reach
// the console.
CVarWrapper CVarManagerWrapper::registerCvar(const std::string& name,
                                             const std::string& defaultValue,
                                             const std::string& description, bool, bool, float,
                                             bool, float, bool saveToConfig) {
    Host* host = Host::current();
    if (host == nullptr) {
        return CVarWrapper();
    }
    // The wrapper carries the owner on, so handlers added through it are registered under the same
    // owner as the variable.
    return CVarWrapper(host->cvars().add(owner_, name, defaultValue, description, saveToConfig),
                       owner_);
}

void CVarManagerWrapper::registerNotifier(const std::string& name, NotifierHandler handler,
                                          const std::string&, unsigned char) {
    if (Host* host = Host::current(); host != nullptr && handler) {
        host->notifiers().add(owner_, name, std::move(handler));
    }
}

CVarWrapper CVarManagerWrapper::getCvar(const std::string& name) {
    Host* host = Host::current();
    return host ? CVarWrapper(host->cvars().find(name), owner_) : CVarWrapper();
}

void CVarManagerWrapper::executeCommand(const std::string& command, bool log) {
    if (Host* host = Host::current()) {
        // The echo is written before the command runs, so it stands ahead of what the command
        // itself logs.
        if (log) {
            host->log().write("> " + command);
        }
        host->executeCommand(command, owner_);
    }
}

void CVarManagerWrapper::log(const std::string& text) {
    Host::withCurrent([&](Host& host) { host.log().write(text); });
}

Kordane::Plugin::PluginWindow::~PluginWindow() = default;
