/*
 * Caches the level script's variables in a list sorted by name, so that lookups need not go
 * through the game. The first car report of a tick calls for a new reading, which is made at once
 * if a registered reader needs it and otherwise marked as owed. The getters settle that debt
 * before looking up, so a reading nobody asks for costs nothing. Writes bypass the list and go to
 * the game's own variable; the list shows them after its next reading. Whatever may settle or
 * write belongs on the game thread, while LastRead just copies under the mutex.
 */
#include "KismetVariableManager.h"

#include <algorithm>
#include <cstdio>

#include "GameEventNames.h"
#include "Splitwright.h"

namespace {

// In seconds, the unit SetTimeout takes.
constexpr float kInitGameRefreshDelay = 1.0f;

std::string printFloat(float value, const char* format) {
    // Large enough for any float at three decimals: the longest has a sign, 39 digits, the point
    // and 3 decimals, 44 characters in all. snprintf cuts off anything longer.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, static_cast<double>(value));
    return buffer;
}

}  // namespace

// One store serves all callers. It keeps the game wrapper of the first caller's plugin; the
// argument of later calls is not used.
KismetVariableManager& KismetVariableManager::Get(Splitwright* plugin) {
    static std::unique_ptr<KismetVariableManager> store;
    if (!store) {
        store = std::make_unique<KismetVariableManager>(plugin->gameWrapper);
    }
    return *store;
}

KismetVariableManager::KismetVariableManager(std::shared_ptr<GameWrapper> game)
    : game(std::move(game)) {}

void KismetVariableManager::OnEvent(const std::string& eventName, bool isPost, std::uintptr_t car) {
    // Variables are read after the game's function has run, so the list holds its effects.
    if (!isPost) {
        return;
    }
    if (eventName == splitwright::events::kSetVehicleInput) {
        RefreshOncePerTick(car);
    } else if (eventName == splitwright::events::kSoccarInitGame) {
        // The store lives until the library is unloaded, after the host has dropped every
        // timeout of the plugin.
        game->SetTimeout(
            [this](GameWrapper*) {
                // The next report reads the variables again, as the first of a tick does.
                tickBoundary.Reset();
                // Does not wait for a car to report; with no reader in need it just leaves the
                // reading owed.
                ReadOrOwe();
            },
            kInitGameRefreshDelay);
    } else if (eventName == splitwright::events::kSoccarDestroyed ||
               eventName == splitwright::events::kTutorialDestroyed) {
        // The overlay may be copying the list at this moment through LastRead.
        std::lock_guard lock(mutex);
        variables.clear();
        // Nothing to read until the next match: its empty list is current.
        owed = false;
        // The next match's cars are new: its first report must refresh.
        tickBoundary.Reset();
    }
}

// The condition is called whenever a reading falls due, so the caller must remove it before
// anything it captures is destroyed. Ids count upward, so an old id does not hit a newer reader.
int KismetVariableManager::AddReader(std::function<bool()> needs) {
    readers.emplace_back(++nextReaderId, std::move(needs));
    return nextReaderId;
}

void KismetVariableManager::RemoveReader(int id) {
    std::erase_if(readers, [id](const auto& reader) { return reader.first == id; });
}

bool KismetVariableManager::ReadersNeedIt() {
    // Stops at the first condition that holds, so a condition cannot count on being called each
    // time. With no readers the answer is false.
    return std::any_of(readers.begin(), readers.end(),
                       [](const auto& reader) { return reader.second(); });
}

void KismetVariableManager::ReadOrOwe() {
    if (ReadersNeedIt()) {
        ReadAll();
    } else {
        owed = true;
    }
}

// Reads from the game if a reading is owed, and so must run on the game thread. Further calls do
// nothing until another reading falls due.
void KismetVariableManager::Settle() {
    if (owed) {
        ReadAll();
    }
}

KismetVariable KismetVariableManager::FromWrapper(const SequenceVariableWrapper& wrapper) {
    KismetVariable variable;
    ReadInto(variable, wrapper.GetVarName(), wrapper);
    return variable;
}

void KismetVariableManager::RefreshOncePerTick(std::uintptr_t car) {
    // Every car reports its input, so a tick with several cars brings several reports; just the
    // one that begins the tick leads to a reading.
    if (tickBoundary.BeginsTick(car)) {
        ReadOrOwe();
    }
}

void KismetVariableManager::ReadInto(KismetVariable& variable, const std::string& name,
                                     const SequenceVariableWrapper& wrapper) {
    // Assignments into the fields' own storage: a list of the same names refills without
    // allocating.
    variable.name.assign(name);
    // The entry is reused from an earlier reading and may have held another variable. Without the
    // reset, a slot that held the int 7 and now takes a string would still answer 7 to GetInt.
    variable.type = KismetVariableType::Unknown;
    variable.boolValue = false;
    variable.intValue = 0;
    variable.floatValue = 0.0f;
    variable.vectorValue = Vector{};
    variable.stringValue.clear();
    // A null wrapper keeps its name in the list, with the kind Unknown.
    if (wrapper.IsNull()) {
        return;
    }
    if (wrapper.IsBool()) {
        variable.type = KismetVariableType::Bool;
        variable.boolValue = wrapper.GetBool();
    } else if (wrapper.IsInt()) {
        variable.type = KismetVariableType::Int;
        variable.intValue = wrapper.GetInt();
    } else if (wrapper.IsFloat()) {
        variable.type = KismetVariableType::Float;
        variable.floatValue = wrapper.GetFloat();
    } else if (wrapper.IsVector()) {
        variable.type = KismetVariableType::Vector;
        variable.vectorValue = wrapper.GetVector();
    } else if (wrapper.IsString()) {
        variable.type = KismetVariableType::String;
        variable.stringValue.assign(wrapper.GetString());
    } else if (wrapper.IsObjectList()) {
        variable.type = KismetVariableType::ObjectList;
        // A fixed text stands for the contents, so a change inside the list does not show up as a
        // change of value.
        variable.stringValue.assign("Its an object list");
    } else if (wrapper.IsActor()) {
        variable.type = KismetVariableType::Actor;
        variable.stringValue.assign("Its an actor");
    }
}

void KismetVariableManager::Refresh() {
    // The next report reads the variables again, as the first of a tick does.
    tickBoundary.Reset();
    ReadAll();
}

void KismetVariableManager::ReadAll() {
    SequenceWrapper sequence = game->GetMainSequence();
    if (sequence.IsNull()) {
        // Without a level script the list becomes empty, and that counts as a completed reading.
        spare.clear();
    } else {
        const auto all = sequence.GetAllSequenceVariables(false);
        // Entries that stay keep their strings' storage, which ReadInto then refills. The entries
        // take the map's order, and Lookup relies on that being ascending by name.
        spare.resize(all.size());
        auto into = spare.begin();
        for (const auto& [name, wrapper] : all) {
            ReadInto(*into++, name, wrapper);
        }
    }
    // The slow reading is done by now, so the lock covers a mere swap. spare receives the previous
    // list, whose storage the next reading reuses.
    std::lock_guard lock(mutex);
    variables.swap(spare);
    owed = false;
}

// May return an outdated list while a reading is owed; in exchange it never calls into the game,
// so the overlay can use it.
std::vector<KismetVariable> KismetVariableManager::LastRead() const {
    std::lock_guard lock(mutex);
    return variables;
}

std::vector<KismetVariable> KismetVariableManager::GetVariables() {
    Settle();
    return LastRead();
}

// The caller must hold the mutex for as long as it uses the pointer, because the next reading
// swaps the list away.
const KismetVariable* KismetVariableManager::Lookup(std::string_view name) const {
    const auto found =
        std::lower_bound(variables.begin(), variables.end(), name,
                         [](const KismetVariable& variable, std::string_view wanted) {
                             return variable.name < wanted;
                         });
    // lower_bound gives the first name not below the wanted one. Among "Goal" and "Level", a
    // search for "Hill" lands on "Level", and the comparison turns that into null.
    return found != variables.end() && found->name == name ? &*found : nullptr;
}

KismetVariable KismetVariableManager::Find(std::string_view name) {
    // Comes before the lock, here and in the getters below, because ReadAll takes the same mutex.
    Settle();
    std::lock_guard lock(mutex);
    if (const KismetVariable* variable = Lookup(name)) {
        return *variable;
    }
    // A missing name comes back as a variable of kind Unknown with default values, not as an
    // error.
    KismetVariable missing;
    missing.name = name;
    return missing;
}

bool KismetVariableManager::GetBool(std::string_view name) {
    Settle();
    std::lock_guard lock(mutex);
    const KismetVariable* variable = Lookup(name);
    // A variable of another kind also gives false, because ReadInto leaves the unused fields at
    // their defaults.
    return variable != nullptr && variable->boolValue;
}
int32_t KismetVariableManager::GetInt(std::string_view name) {
    Settle();
    std::lock_guard lock(mutex);
    const KismetVariable* variable = Lookup(name);
    // A 0 can mean a missing variable, another kind or a real zero; TypeOf tells these apart.
    return variable != nullptr ? variable->intValue : 0;
}
float KismetVariableManager::GetFloat(std::string_view name) {
    Settle();
    std::lock_guard lock(mutex);
    const KismetVariable* variable = Lookup(name);
    // Nothing is converted: an int variable holding 3 gives 0.0 here.
    return variable != nullptr ? variable->floatValue : 0.0f;
}
std::optional<KismetVariableType> KismetVariableManager::TypeOf(std::string_view name) {
    Settle();
    std::lock_guard lock(mutex);
    const KismetVariable* variable = Lookup(name);
    // An empty result means no such name, while Unknown means a listed variable whose kind was not
    // recognized.
    return variable != nullptr ? std::optional(variable->type) : std::nullopt;
}
std::string KismetVariableManager::GetString(std::string_view name) {
    Settle();
    std::lock_guard lock(mutex);
    const KismetVariable* variable = Lookup(name);
    // For object lists and actors this is the fixed text from ReadInto.
    return variable != nullptr ? variable->stringValue : std::string();
}

// Like the setters below, fills in the kind along with the value, because Write compares it with
// the game's.
WriteResult KismetVariableManager::SetBool(const std::string& name, bool value) {
    KismetVariable variable;
    variable.name = name;
    variable.type = KismetVariableType::Bool;
    variable.boolValue = value;
    return Write(variable);
}

WriteResult KismetVariableManager::SetInt(const std::string& name, int32_t value) {
    KismetVariable variable;
    variable.name = name;
    variable.type = KismetVariableType::Int;
    variable.intValue = value;
    return Write(variable);
}

WriteResult KismetVariableManager::SetFloat(const std::string& name, float value) {
    KismetVariable variable;
    variable.name = name;
    variable.type = KismetVariableType::Float;
    // Writing a float to an int variable is refused with NoSuchVariable, not rounded.
    variable.floatValue = value;
    return Write(variable);
}

WriteResult KismetVariableManager::SetString(const std::string& name, const std::string& value) {
    KismetVariable variable;
    variable.name = name;
    variable.type = KismetVariableType::String;
    variable.stringValue = value;
    return Write(variable);
}

WriteResult KismetVariableManager::Write(const KismetVariable& variable) {
    // A read owed from before the write must not show its value: readers see it only from the
    // next report on.
    Settle();
    // The next report reads the variables again, as the first of a tick does.
    tickBoundary.Reset();
    // The target is looked up in the game and not in the list, which holds copies and may be older
    // than the level script.
    SequenceWrapper sequence = game->GetMainSequence();
    if (sequence.IsNull()) {
        return WriteResult::NoSequence;
    }
    auto all = sequence.GetAllSequenceVariables(false);
    auto found = all.find(variable.name);
    if (found == all.end()) {
        return WriteResult::NoSuchVariable;
    }
    SequenceVariableWrapper& target = found->second;
    // The game's own kind decides: a value of another kind would be written into the wrong
    // field, or a stale one written back.
    if (FromWrapper(target).type != variable.type) {
        return WriteResult::NoSuchVariable;
    }
    switch (variable.type) {
        case KismetVariableType::Bool:
            target.SetBool(variable.boolValue);
            break;
        case KismetVariableType::Int:
            target.SetInt(variable.intValue);
            break;
        case KismetVariableType::Float:
            target.SetFloat(variable.floatValue);
            break;
        case KismetVariableType::String:
            target.SetString(variable.stringValue);
            break;
        case KismetVariableType::Vector:
        case KismetVariableType::ObjectList:
        case KismetVariableType::Actor:
        case KismetVariableType::Unknown:
            // These kinds cannot be written, so the result is the same as for a missing name even
            // when the variable exists.
            return WriteResult::NoSuchVariable;
    }
    // The list is left as it was: after Level goes from 3 to 4, GetInt still gives 3 until the
    // next reading.
    return WriteResult::Written;
}

std::string KismetVariableManager::TypeName(const KismetVariable& variable) {
    switch (variable.type) {
        case KismetVariableType::Bool:
            return "bool";
        case KismetVariableType::Int:
            return "int";
        case KismetVariableType::Float:
            return "float";
        case KismetVariableType::Vector:
            return "Vector";
        case KismetVariableType::String:
            return "string";
        case KismetVariableType::ObjectList:
            return "Object List";
        case KismetVariableType::Actor:
            return "Actor";
        case KismetVariableType::Unknown:
            return "Unknown";
    }
    // Reached by a number outside the enum. The switch has no default, so a compiler can warn when
    // a new kind lacks a case.
    return "Type Not Registered";
}

std::string KismetVariableManager::ValueText(const KismetVariable& variable,
                                             const ValueStyle& style) {
    const auto number = [&style](float value) { return printFloat(value, style.floatFormat); };
    switch (variable.type) {
        case KismetVariableType::Bool:
            return variable.boolValue ? "true" : "false";
        case KismetVariableType::Int:
            return std::to_string(variable.intValue);
        case KismetVariableType::Float:
            return number(variable.floatValue);
        case KismetVariableType::Vector:
            // The style's opening has to include the left bracket, as only the right one is added
            // here. With "(" and "%.1f" the vector 1, 2, 3 becomes (1.0, 2.0, 3.0).
            return style.vectorOpening + number(variable.vectorValue.X) + ", " +
                   number(variable.vectorValue.Y) + ", " + number(variable.vectorValue.Z) + ")";
        case KismetVariableType::String:
        case KismetVariableType::ObjectList:
        case KismetVariableType::Actor:
            // Quotes make an empty string visible. They also surround the fixed texts of object
            // lists and actors, and quotes inside the value are not escaped.
            return style.quoteText ? "\"" + variable.stringValue + "\"" : variable.stringValue;
        case KismetVariableType::Unknown:
            return style.unknown;
    }
    return style.unregistered;
}
