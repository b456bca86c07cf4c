// Kismet sequence wrappers over the simulated map's main sequence.
#include "SdkAccess.h"
#include "host/SequenceVariableWrapper.h"
#include "host/SequenceWrapper.h"

using emu::KismetType;
using emu::KismetVariable;
using emu::World;
using emu::sdk::withWorld;

bool SequenceWrapper::namesLiveObject() const {
    // Only the current match's main sequence is live, so leaving the match makes the wrapper null.
    return withWorld(false,
                     [&](World& w) { return w.inGame() && w.match()->sequence == memory_address; });
}

// The unnamed flag has no effect. With no host, or for a sequence that is not the current one, the
// map comes back empty.
std::map<std::string, SequenceVariableWrapper> SequenceWrapper::GetAllSequenceVariables(
    bool) const {
    std::map<std::string, SequenceVariableWrapper> result;
    withWorld([&](World& w) {
        // Tested under the same lock as the loop, so the match cannot go away while its variables
        // are being listed.
        if (!w.inGame() || w.match()->sequence != memory_address) {
            return;
        }
        for (const auto& [name, variable] : w.match()->kismet) {
            // The source map is walked in name order, so each entry belongs at the end and the
            // hint spares a search. Each value holds just a handle: later reads through it see the
            // variable's current value, and removing the variable makes it null.
            result.emplace_hint(result.end(), name, SequenceVariableWrapper(variable.handle));
        }
    });
    return result;
}

namespace {

template <typename R, typename Fn>
R readVariable(std::uintptr_t handle, R fallback, Fn fn) {
    // The fallback serves two cases: no host, and a handle that names no variable. fn runs under
    // the lock and must return a value, not a reference into the variable.
    return withWorld(fallback, [&](World& w) {
        const KismetVariable* variable = w.findKismet(handle);
        return variable ? fn(*variable) : fallback;
    });
}

// Changes a variable only when it is of the expected kind. SetInt() on a Float variable leaves
// both its intValue and its floatValue as they were, and the caller is not told.
template <typename Fn>
void writeVariable(std::uintptr_t handle, KismetType type, Fn fn) {
    withWorld([&](World& w) {
        KismetVariable* variable = w.findKismet(handle);
        if (variable != nullptr && variable->type == type) {
            fn(*variable);
        }
    });
}

bool isType(std::uintptr_t handle, KismetType type) {
    // A handle that names no variable is of no type, so each of the Is methods below answers false
    // for it.
    return readVariable(handle, false, [&](const KismetVariable& v) { return v.type == type; });
}

}  // namespace

bool SequenceVariableWrapper::namesLiveObject() const {
    return withWorld(false, [&](World& w) { return w.findKismet(memory_address) != nullptr; });
}

std::string SequenceVariableWrapper::GetVarName() const {
    return readVariable(memory_address, std::string(),
                        [](const KismetVariable& v) { return v.name; });
}

bool SequenceVariableWrapper::IsBool() const {
    // A variable has one type at a time and the match is exact, so at most one of these tests is
    // true: an Int variable is not also a Float.
    return isType(memory_address, KismetType::Bool);
}
bool SequenceVariableWrapper::IsInt() const {
    return isType(memory_address, KismetType::Int);
}
bool SequenceVariableWrapper::IsFloat() const {
    return isType(memory_address, KismetType::Float);
}
bool SequenceVariableWrapper::IsVector() const {
    return isType(memory_address, KismetType::Vector);
}
bool SequenceVariableWrapper::IsString() const {
    return isType(memory_address, KismetType::String);
}
bool SequenceVariableWrapper::IsObjectList() const {
    // KismetVariable has no value field for this kind or for Actor, so the type test is all there
    // is to read.
    return isType(memory_address, KismetType::ObjectList);
}
bool SequenceVariableWrapper::IsActor() const {
    return isType(memory_address, KismetType::Actor);
}

bool SequenceVariableWrapper::GetBool() const {
    // Reads take the field of the asked kind without checking the type. Nothing is converted: an
    // Int variable holding 3 gives its own boolValue here, false by default, not "3 is nonzero".
    return readVariable(memory_address, false, [](const KismetVariable& v) { return v.boolValue; });
}

int SequenceVariableWrapper::GetInt() const {
    return readVariable(memory_address, 0, [](const KismetVariable& v) { return v.intValue; });
}

float SequenceVariableWrapper::GetFloat() const {
    return readVariable(memory_address, 0.0f, [](const KismetVariable& v) { return v.floatValue; });
}

Vector SequenceVariableWrapper::GetVector() const {
    return readVariable(memory_address, Vector{},
                        [](const KismetVariable& v) { return v.vectorValue; });
}

std::string SequenceVariableWrapper::GetString() const {
    // The lambda returns by value, so the text is copied while the lock is held.
    return readVariable(memory_address, std::string(),
                        [](const KismetVariable& v) { return v.stringValue; });
}

void SequenceVariableWrapper::SetBool(bool value) {
    writeVariable(memory_address, KismetType::Bool,
                  [&](KismetVariable& v) { v.boolValue = value; });
}

void SequenceVariableWrapper::SetInt(int value) {
    // Only the current value changes, not the one in Match::kismetAtEntry. A variable first
    // defined as 5 and set to 9 here reads 9 until a map reload, then 5 again.
    writeVariable(memory_address, KismetType::Int, [&](KismetVariable& v) { v.intValue = value; });
}

void SequenceVariableWrapper::SetFloat(float value) {
    writeVariable(memory_address, KismetType::Float,
                  [&](KismetVariable& v) { v.floatValue = value; });
}

void SequenceVariableWrapper::SetVector(const Vector& value) {
    writeVariable(memory_address, KismetType::Vector,
                  [&](KismetVariable& v) { v.vectorValue = value; });
}

void SequenceVariableWrapper::SetString(const std::string& value) {
    // The text is copied into the variable, so the caller's string need not outlive the call.
    writeVariable(memory_address, KismetType::String,
                  [&](KismetVariable& v) { v.stringValue = value; });
}
