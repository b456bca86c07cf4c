/*
 * Lists one folder without descending into subfolders, splits its entries into map files and
 * everything else, and parses each map file. The listing is finished and sorted before the first
 * file is opened, so results don't depend on the order the file system gives. Trouble with one
 * file becomes an error in that file's own result, and the rest are still read.
 */
#include "MapFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

#include "mapfiles/ShownText.h"

namespace mapfile {

namespace {

void ReadOne(const std::filesystem::path& path, MapFile& file) {
    std::error_code error;
    // With an error_code the size query reports failure instead of throwing, so a file that
    // vanished since the listing becomes a message.
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        file.result.errors.push_back({0, "cannot be read: " + error.message()});
        return;
    }
    // Checked before the read, so that an oversized file is not loaded into memory; exactly
    // 1,048,576 bytes still passes.
    if (size > MapFileParser::kMaxFileBytes) {
        file.result.errors.push_back({0, "the file is larger than 1 MiB"});
        return;
    }
    std::ifstream in(path, std::ios::binary);
    file.source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A stream that failed to open has its fail bit set without eof.
    if (!in.good() && !in.eof()) {
        file.result.errors.push_back({0, "cannot be read"});
        return;
    }
    file.result = MapFileParser::Parse(file.source);
}

bool HasMapFileExtension(const std::filesystem::path& path) {
    const std::u8string extension = path.extension().u8string();
    constexpr std::u8string_view kCfg = u8".cfg";
    // Comparing with both ends given also compares lengths, so ".cfgx" fails. A file named just
    // ".cfg" has no extension to std::filesystem and doesn't count.
    return std::equal(extension.begin(), extension.end(), kCfg.begin(), kCfg.end(),
                      [](char8_t a, char8_t b) {
                          return (a >= u8'A' && a <= u8'Z' ? a - u8'A' + u8'a' : a) == b;
                      });
}

}  // namespace

std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path MapFolderIn(const std::filesystem::path& kordanePath) {
    return kordanePath / "data" / "splitwright" / "maps";
}

MapFolderContents ReadMapFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> paths;
    std::vector<std::pair<std::filesystem::path, const char*>> others;
    std::error_code error;
    // A missing folder sets error at once and the loop never runs; an error midway ends the
    // listing with the entries found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        // Must come before the other tests, which look at a link's target and would take a link to
        // a .cfg file for a plain file.
        if (it->is_symlink(typeError)) {
            // Followed, a link could bring any file of the system into the messages.
            others.emplace_back(it->path(),
                                "it is a link; only files in the folder itself are read");
        } else if (it->is_directory(typeError)) {
            // Tested before the extension, so a folder named "x.cfg" is reported as a folder.
            others.emplace_back(it->path(), "it is a folder");
        } else if (!HasMapFileExtension(it->path())) {
            others.emplace_back(it->path(), "map files end in .cfg");
        } else if (!it->is_regular_file(typeError)) {
            others.emplace_back(it->path(), "it is not a plain file");
        } else {
            paths.push_back(it->path());
        }
    }
    std::sort(paths.begin(), paths.end());
    std::sort(others.begin(), others.end());
    MapFolderContents contents;
    contents.files.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        contents.files[i].fileName = ShownText(PathText(paths[i].filename()));
        ReadOne(paths[i], contents.files[i]);
    }
    for (const auto& [path, why] : others) {
        contents.notRead.push_back(ShownText(PathText(path.filename())) + " is not read: " + why +
                                   ".");
    }
    return contents;
}

}  // namespace mapfile
