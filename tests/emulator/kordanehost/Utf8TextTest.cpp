// Console text as UTF-8: which bytes are, how the others are shown, and a Windows console's
// code pages read into it.
#include "kordanehost/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8TextTest, OnlyValidCharactersAreUtf8AndEveryOtherByteIsShownAsItsValue) {
    const struct {
        std::string text;
        std::string shown;  // as the text itself when it is valid
    } cases[] = {
        {"", ""},
        {"exec a.cfg", "exec a.cfg"},
        {"M\xC3\xBCnster \xE7\x81\xAF \xF0\x9F\x98\x80",
         "M\xC3\xBCnster \xE7\x81\xAF \xF0\x9F\x98\x80"},
        {"M\xFCnster", "M\\xFCnster"},                 // Windows-1252
        {"\xC0\xAF", "\\xC0\\xAF"},                    // an overlong "/"
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
        {"\xE7\x81", "\\xE7\\x81"},                    // cut short
        {"\x80x", "\\x80x"},                           // a stray continuation byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(emu::isUtf8(c.text), c.text == c.shown);
        EXPECT_EQ(emu::shownText(c.text), c.shown);
        EXPECT_TRUE(emu::isUtf8(emu::shownText(c.text)));
    }
}

#ifdef _WIN32
TEST(Utf8TextTest, APipedLineIsKeptWhenUtf8AndElseReadInTheConsolesCodePage) {
    const struct {
        const char* line;
        unsigned codePage;
        const char* text;
    } cases[] = {
        {"exec \"C:\\M\xFCnster\\a.cfg\"", 1252, "exec \"C:\\M\xC3\xBCnster\\a.cfg\""},
        {"M\xFCnster", 437, "M\xE2\x81\xBFnster"},  // the OEM code page's own letter there
        {"sim_map \xB5\xC6", 936, "sim_map \xE7\x81\xAF"},
        {"M\xC3\xBCnster", 1252, "M\xC3\xBCnster"},  // UTF-8 already, never read as "MÃ¼nster"
        {"M\xFCnster", 65001, "M\xEF\xBF\xBDnster"},
        {"sim_tick 3", 437, "sim_tick 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(emu::consoleLineAsUtf8(c.line, c.codePage), c.text);
    }
    // Bytes a code page leaves undefined, or a character cut short, still give UTF-8.
    for (const unsigned codePage : {0u, 437u, 1252u, 936u, 932u}) {
        for (const char* line : {"\x81\x8D\x8F\x90\x9D", "a\xB5", "\xFF\xFE"}) {
            SCOPED_TRACE(codePage);
            EXPECT_TRUE(emu::isUtf8(emu::consoleLineAsUtf8(line, codePage)));
        }
    }
}
#endif

}  // namespace
