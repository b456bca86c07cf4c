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

}  // namespace mapfile
