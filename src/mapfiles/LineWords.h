//! One line of a map file as words: blanks separate them, "double quotes" keep a text with
//! blanks together, and # outside quotes begins a comment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mapfile {

struct Word {
    std::string text;
    // Quoted words are always texts: "" is the empty text, "true" is not a bool.
    bool quoted = false;
};

// The line's words; false with *error set when a quote is not closed, an escape is unknown
// (only \" and \\ are), or the line holds a control character.
bool SplitWords(std::string_view line, std::vector<Word>& words, std::string* error);

// Calls onLine(line, number) for each line of a file a runner may edit, numbered from 1: split
// at '\n' (a '\r' before it stays with the line), a last line without one included, and no
// empty line after a final '\n'.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine&& onLine) {
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        onLine(text.substr(start, end - start), ++number);
        start = end + 1;
    }
}

}  // namespace mapfile
