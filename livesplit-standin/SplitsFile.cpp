/*
 * Turns a splits file into the game name, category name and ordered segment names of a run.
 * Reading a path checks the size first, loads the whole file and hands its text to the parser,
 * which works on the XML tree in memory. A failure at either level returns nullopt with a message
 * in *error; the file level puts the path in front of the parser's message.
 */
#include "SplitsFile.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

namespace livesplit {
namespace {

// The largest file the stand-in reads: a run of the most segments with long histories is far
// smaller, and anything larger is not worth holding in memory to find out.
constexpr std::uintmax_t kMostBytes = 64u << 20;

// A missing element and an element without text both give "", so callers can pass the result of
// FirstChildElement unchecked.
std::string text(const tinyxml2::XMLElement* element) {
    const char* value = element != nullptr ? element->GetText() : nullptr;
    return value != nullptr ? value : "";
}

std::string pathText(const std::filesystem::path& path) {
    // In C++20 u8string holds char8_t, which does not convert to std::string by itself, so the
    // bytes are copied over.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

std::optional<SplitsRun> parseSplitsFile(const std::string& contents, std::string* error) {
    tinyxml2::XMLDocument document;
    if (document.Parse(contents.data(), contents.size()) != tinyxml2::XML_SUCCESS) {
        *error = std::string("it is not XML (") + document.ErrorStr() + ")";
        return std::nullopt;
    }
    const tinyxml2::XMLElement* run = document.RootElement();
    if (run == nullptr || std::string(run->Name()) != "Run") {
        *error = "it is not a LiveSplit splits file (its root is not a Run element)";
        return std::nullopt;
    }
    SplitsRun splits;
    splits.gameName = text(run->FirstChildElement("GameName"));
    splits.categoryName = text(run->FirstChildElement("CategoryName"));
    const tinyxml2::XMLElement* segments = run->FirstChildElement("Segments");
    // Without a Segments element the loop starts at null and the function ends in the no-segments
    // error below.
    for (const auto* segment = segments != nullptr ? segments->FirstChildElement("Segment")
                                                   : nullptr;
         segment != nullptr; segment = segment->NextSiblingElement("Segment")) {
        // Checked before the push: with a limit of 1000, the 1000th segment is kept and a 1001st
        // fails the whole file.
        if (splits.segmentNames.size() == static_cast<size_t>(kMostSegments)) {
            *error = "it has more than " + std::to_string(kMostSegments) + " segments";
            return std::nullopt;
        }
        splits.segmentNames.push_back(text(segment->FirstChildElement("Name")));
    }
    // LiveSplit does not keep a run without segments either.
    if (splits.segmentNames.empty()) {
        *error = "it has no segments";
        return std::nullopt;
    }
    return splits;
}

std::optional<SplitsRun> readSplitsFile(const std::filesystem::path& path, std::string* error) {
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    if (sizeError) {
        *error = "cannot read " + pathText(path) + ": " + sizeError.message();
        return std::nullopt;
    }
    if (size > kMostBytes) {
        *error = pathText(path) + ": the file is larger than 64 MiB";
        return std::nullopt;
    }
    // Cleared so that the message below cannot quote the error of some earlier call.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    const std::string contents((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // The iterators read the stream's buffer directly, so reaching the end sets no flag on the
    // stream; a failed open does set one.
    if (!in && !in.eof()) {
        *error = "cannot read " + pathText(path) + ": " +
                 (errno != 0 ? std::generic_category().message(errno) : "the file cannot be read");
        return std::nullopt;
    }
    std::string why;
    auto run = parseSplitsFile(contents, &why);
    if (!run) {
        *error = pathText(path) + ": " + why;
    }
    return run;
}

}  // namespace livesplit
