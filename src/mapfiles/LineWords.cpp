/*
 * Cuts a map-file line into words in one pass from left to right, after checking the whole line
 * for control characters. On failure, words may still hold those read before the fault, so they
 * count only when SplitWords returns true.
 */
#include "LineWords.h"

namespace mapfile {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // The unsigned cast matters: where char is signed, bytes from 0x80 up, as in UTF-8 text, would
    // be negative and count as control characters.
    return (byte < 0x20 && c != '\t' && c != '\r') || byte == 0x7f;
}

}  // namespace

bool SplitWords(std::string_view line, std::vector<Word>& words, std::string* error) {
    words.clear();
    size_t at = 0;
    for (char c : line) {
        if (IsControl(c)) {
            *error = "the line holds a control character";
            return false;
        }
    }
    while (at < line.size()) {
        if (IsBlank(line[at])) {
            ++at;
            continue;
        }
        if (line[at] == '#') {
            break;
        }
        Word word;
        if (line[at] != '"') {
            // A quote also ends a bare word, so ab"c d" gives the two words ab and c d.
            while (at < line.size() && !IsBlank(line[at]) && line[at] != '"' && line[at] != '#') {
                word.text += line[at++];
            }
            words.push_back(std::move(word));
            continue;
        }
        word.quoted = true;
        ++at;
        bool closed = false;
        while (at < line.size()) {
            const char c = line[at++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c == '\\') {
                // A backslash at the very end of the line is refused here too, before line[at]
                // could be read past the end.
                if (at == line.size() || (line[at] != '"' && line[at] != '\\')) {
                    *error = "unknown escape in a quoted text (only \\\" and \\\\ are known)";
                    return false;
                }
                word.text += line[at++];
                continue;
            }
            word.text += c;
        }
        if (!closed) {
            *error = "a quoted text is not closed";
            return false;
        }
        if (at < line.size() && !IsBlank(line[at]) && line[at] != '#') {
            *error = "a quoted text must be followed by a blank";
            return false;
        }
        words.push_back(std::move(word));
    }
    return true;
}

}  // namespace mapfile
