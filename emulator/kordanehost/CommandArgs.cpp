/*
 * Converts the words after a command's name into typed values; a word that does not parse is
 * quoted in the error together with the usage text. Index 0 is the first argument, not the name.
 * The readers fetch words with a bounds check that throws, so checkCount belongs before them.
 */
#include "CommandArgs.h"

#include "NumberParse.h"

namespace emu {

std::optional<CommandResult> CommandArgs::checkCount(std::size_t min, std::size_t max) const {
    if (count() < min || count() > max) {
        return usageError();
    }
    return std::nullopt;
}

// Quotes went when the line was split: `a "b  c"` comes back as `a b  c`, inner spaces kept.
std::string CommandArgs::rest(std::size_t index) const {
    std::string text;
    for (std::size_t i = index; i < count(); ++i) {
        if (!text.empty()) {
            text += ' ';
        }
        text += word(i);
    }
    return text;
}

std::optional<float> CommandArgs::number(std::size_t index, std::string* error) const {
    auto value = parseFloat(word(index));
    if (!value) {
        *error = "\"" + word(index) + "\" is not a number; usage: " + usage_;
    }
    return value;
}

std::optional<int> CommandArgs::integer(std::size_t index, std::string* error) const {
    auto value = parseInt(word(index));
    if (!value) {
        *error = "\"" + word(index) + "\" is not a whole number; usage: " + usage_;
    }
    return value;
}

std::optional<Vector> CommandArgs::vector(std::size_t index, std::string* error) const {
    auto x = number(index, error);
    // A part is read only if the one before it parsed, so *error names the first bad word.
    auto y = x ? number(index + 1, error) : std::nullopt;
    auto z = y ? number(index + 2, error) : std::nullopt;
    if (!z) {
        return std::nullopt;
    }
    return Vector{*x, *y, *z};
}

std::optional<Rotator> CommandArgs::rotator(std::size_t index, std::string* error) const {
    auto pitch = integer(index, error);
    auto yaw = pitch ? integer(index + 1, error) : std::nullopt;
    auto roll = yaw ? integer(index + 2, error) : std::nullopt;
    if (!roll) {
        return std::nullopt;
    }
    return Rotator{*pitch, *yaw, *roll};
}

}  // namespace emu
