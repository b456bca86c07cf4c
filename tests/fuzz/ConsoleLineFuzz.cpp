// Fuzzes the console's line splitting and the value parsers every command uses.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kordanehost/Console.h"
#include "kordanehost/KismetText.h"
#include "kordanehost/NumberParse.h"
#include "netcode-plugin/LinkFrame.h"

// Runs one input as text through three independent paths: the line splitter with both number
// parsers, the variable conversion for five types, and the frame decoder. Results are dropped, so
// a fault shows only as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto words = emu::Console::split(line, &error)) {
        for (const auto& word : *words) {
            emu::parseFloat(word);
            emu::parseInt(word);
        }
    }
    for (auto type : {emu::KismetType::Bool, emu::KismetType::Int, emu::KismetType::Float,
                      emu::KismetType::Vector, emu::KismetType::String}) {
        emu::KismetVariable variable;
        variable.type = type;
        // The text and comparison calls run only on a variable the conversion accepted, since a
        // refused line yields nothing to dereference.
        if (auto filled = emu::withKismetValue(variable, line)) {
            emu::kismetValueText(*filled);
            emu::kismetValueEquals(*filled, line);
        }
    }
    if (auto frame = netcode::LinkFrame::decode(line)) {
        frame->encode();
    }
    return 0;
}
