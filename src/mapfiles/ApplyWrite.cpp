#include "ApplyWrite.h"

#include "components/KismetVariableManager.h"

namespace mapfile {

void ApplyWrite(KismetVariableManager& store, const VariableWrite& write) {
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>) {
                store.SetBool(write.name, value);
            } else if constexpr (std::is_same_v<T, int32_t>) {
                store.SetInt(write.name, value);
            } else if constexpr (std::is_same_v<T, float>) {
                store.SetFloat(write.name, value);
            } else {
                store.SetString(write.name, value);
            }
        },
        write.value);
}

}  // namespace mapfile
