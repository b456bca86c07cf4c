/*
 * Hands a map file's write to the store's setter for the type its value holds, and returns the
 * store's result unchanged for the caller to act on.
 */
#include "ApplyWrite.h"

#include "components/KismetVariableManager.h"

namespace mapfile {

WriteResult ApplyWrite(KismetVariableManager& store, const VariableWrite& write) {
    return std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>) {
                return store.SetBool(write.name, value);
            } else if constexpr (std::is_same_v<T, int32_t>) {
                return store.SetInt(write.name, value);
            } else if constexpr (std::is_same_v<T, float>) {
                return store.SetFloat(write.name, value);
            } else {
                // Takes every alternative not named above, so a new value type would land here.
                return store.SetString(write.name, value);
            }
        },
        write.value);
}

}  // namespace mapfile
