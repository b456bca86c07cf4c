/*
 * Turns two successive readings of the variables into log lines. Start sets the first reading, and
 * each call of Changes compares the new one with it and then keeps the new one for the next call.
 * Both lists must be sorted by name, because they are walked side by side.
 */
#include "KismetTrace.h"

#include "components/KismetVariableManager.h"

namespace {

std::string Text(const KismetVariable& variable) {
    return KismetVariableManager::ValueText(variable, KismetVariableManager::kTraceStyle);
}

const char* KindName(KismetVariableType type) {
    constexpr const char* kNames[] = {"bool",   "int",         "float", "vector",
                                      "string", "object list", "actor", "unknown kind"};
    const auto index = static_cast<size_t>(type);
    // The names follow the enum's values, so Float, 2, gives "float". A negative value becomes a
    // huge index and also falls back to the last name.
    return index < std::size(kNames) ? kNames[index] : "unknown kind";
}

}  // namespace

void KismetTrace::Start(std::vector<KismetVariable> now) {
    last = std::move(now);
    isOn = true;
}

void KismetTrace::Stop() {
    isOn = false;
    last.clear();
}

std::vector<std::string> KismetTrace::Changes(const std::vector<KismetVariable>& now) {
    std::vector<std::string> lines;
    if (last.empty() && !now.empty()) {
        lines.push_back(now.size() == 1 ? "1 variable appears (a map's level script):"
                                        : std::to_string(now.size()) +
                                              " variables appear (a map's level script):");
        for (const auto& variable : now) {
            lines.push_back(variable.name + ": (new) -> " + Text(variable));
        }
    } else if (!last.empty() && now.empty()) {
        lines.push_back("the variables are gone (the match ended)");
    } else {
        // With A and C before and B and C now, A is gone, B is new, and both indexes meet at C to
        // compare values.
        size_t a = 0, b = 0;
        while (a < last.size() || b < now.size()) {
            // The size tests come first so that neither list is indexed past its end.
            if (b == now.size() || (a < last.size() && last[a].name < now[b].name)) {
                lines.push_back(last[a].name + ": " + Text(last[a]) + " -> (gone)");
                ++a;
            } else if (a == last.size() || now[b].name < last[a].name) {
                lines.push_back(now[b].name + ": (new) -> " + Text(now[b]));
                ++b;
            } else {
                // Values are compared as printed, so a change too small to appear in the text
                // makes no line.
                const std::string before = Text(last[a]), after = Text(now[b]);
                // Tested before the texts, so a change of kind is logged even when both print
                // alike.
                if (last[a].type != now[b].type) {
                    lines.push_back(now[b].name + ": " + before + " -> " + after + " (" +
                                    KindName(last[a].type) + " becomes " + KindName(now[b].type) +
                                    ")");
                } else if (before != after) {
                    lines.push_back(now[b].name + ": " + before + " -> " + after);
                }
                ++a;
                ++b;
            }
        }
    }
    last = now;
    return lines;
}
