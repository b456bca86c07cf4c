#include "MapFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace mapfile {

namespace {

void ReadOne(const std::filesystem::path& path, MapFile& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        file.result.errors.push_back({0, "cannot be read: " + error.message()});
        return;
    }
    if (size > MapFileParser::kMaxFileBytes) {
        file.result.errors.push_back({0, "the file is larger than 1 MiB"});
        return;
    }
    std::ifstream in(path, std::ios::binary);
    file.source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        file.result.errors.push_back({0, "cannot be read"});
        return;
    }
    file.result = MapFileParser::Parse(file.source);
}

}  // namespace

std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path MapFolderIn(const std::filesystem::path& kordanePath) {
    return kordanePath / "data" / "splitwright" / "maps";
}

std::vector<MapFile> ReadMapFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && it->path().extension() == ".cfg") {
            paths.push_back(it->path());
        }
    }
    std::sort(paths.begin(), paths.end());
    std::vector<MapFile> files(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        files[i].fileName = PathText(paths[i].filename());
        ReadOne(paths[i], files[i]);
    }
    return files;
}

}  // namespace mapfile
