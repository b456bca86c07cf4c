#include "SplitsFileText.h"

namespace splitsfile {

namespace {

// LiveSplit writes its files on Windows, with CR LF, and runners compare them in editors
// there; the file is the same bytes on every system so that an unchanged one is recognised.
constexpr const char* kLineEnd = "\r\n";

// What LiveSplit puts before the segments of a new run that has never been played.
constexpr const char* kHead[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
    "<Run version=\"1.7.0\">",
    "  <GameIcon />",
};
constexpr const char* kRunDetails[] = {
    "  <CategoryName>Any%</CategoryName>",
    "  <LayoutPath />",
    "  <Metadata>",
    "    <Run id=\"\" />",
    "    <Platform usesEmulator=\"False\" />",
    "    <Region />",
    "    <Variables />",
    "    <CustomVariables />",
    "  </Metadata>",
    "  <Offset>00:00:00</Offset>",
    "  <AttemptCount>0</AttemptCount>",
    "  <AttemptHistory />",
    "  <Segments>",
};
// A segment's lines after its name: no icon, no times for the one comparison LiveSplit
// always has, no history.
constexpr const char* kSegmentTail[] = {
    "      <Icon />",
    "      <SplitTimes>",
    "        <SplitTime name=\"Personal Best\" />",
    "      </SplitTimes>",
    "      <BestSegmentTime />",
    "      <SegmentHistory />",
    "    </Segment>",
};
constexpr const char* kTail[] = {
    "  </Segments>",
    "  <AutoSplitterSettings />",
    "</Run>",
};

template <size_t N>
void AppendLines(std::string& text, const char* const (&lines)[N]) {
    for (const char* line : lines) {
        text += line;
        text += kLineEnd;
    }
}

}  // namespace

std::string XmlEscaped(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string Text(const std::string& gameName, const std::vector<std::string>& segmentNames) {
    std::string text;
    AppendLines(text, kHead);
    text += "  <GameName>" + XmlEscaped(gameName) + "</GameName>" + kLineEnd;
    AppendLines(text, kRunDetails);
    for (const auto& name : segmentNames) {
        text += std::string("    <Segment>") + kLineEnd;
        text += "      <Name>" + XmlEscaped(name) + "</Name>" + kLineEnd;
        AppendLines(text, kSegmentTail);
    }
    AppendLines(text, kTail);
    return text;
}

}  // namespace splitsfile
