// A splits file is written whole, and a file of that name that holds anything else (a
// runner's times, their own names) is never replaced.
#include "maptools/SplitsFileSave.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TempDir.h"

namespace {

using Outcome = splitsfile::Saved::Outcome;

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class SplitsFileSave : public ::testing::Test {
  protected:
    splitsfile::Saved Save(const std::string& text) {
        return splitsfile::Save(folder, "sjr2", text);
    }
    testing_support::TempDir dir;
    const std::filesystem::path folder = splitsfile::FolderIn(dir.path());
};

// One save after another, the runner changing files between them: each line is what the
// save finds and does.
TEST_F(SplitsFileSave, ReusesItsOwnFileAndWritesBesideAChangedOne) {
    const std::string ours = "<Run>eleven</Run>\r\n";
    const std::string changed = "<Run>eleven, with the runner's times</Run>\r\n";
    struct Step {
        const char* what;
        // Written by the runner before the save, when set.
        const char* changes;
        const char* text;
        Outcome outcome;
        const char* path;
        const char* kept;
    };
    const Step steps[] = {
        {"a first save writes key.lss", nullptr, "ours", Outcome::Written, "sjr2.lss", ""},
        {"the same splits again find it up to date", nullptr, "ours", Outcome::UpToDate, "sjr2.lss",
         ""},
        {"the runner's times keep key.lss", "sjr2.lss", "ours", Outcome::Written, "sjr2-2.lss",
         "sjr2.lss"},
        {"key-2.lss is then reused", nullptr, "ours", Outcome::UpToDate, "sjr2-2.lss", "sjr2.lss"},
        {"a changed key-2.lss is kept too", "sjr2-2.lss", "ours", Outcome::Written, "sjr2-3.lss",
         "sjr2.lss"},
        {"other splits of the map are other bytes", nullptr, "other", Outcome::Written,
         "sjr2-4.lss", "sjr2.lss"},
        {"and the earlier ones are still found", nullptr, "ours", Outcome::UpToDate, "sjr2-3.lss",
         "sjr2.lss"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.changes != nullptr) {
            Write(folder / step.changes, changed);
        }
        const std::string text = std::string(step.text) == "ours" ? ours : "<Run>other</Run>";
        const auto saved = Save(text);
        EXPECT_EQ(saved.outcome, step.outcome) << saved.error;
        EXPECT_EQ(saved.path, folder / step.path);
        EXPECT_EQ(saved.kept,
                  std::string(step.kept).empty() ? std::filesystem::path() : folder / step.kept);
        EXPECT_EQ(Read(saved.path), text);
    }
    EXPECT_EQ(Read(folder / "sjr2.lss"), changed);
    EXPECT_EQ(Read(folder / "sjr2-2.lss"), changed);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().extension(), ".lss") << "no temporary file is left behind";
        ++files;
    }
    EXPECT_EQ(files, 4);
}

// What is not a plain file of that name is never replaced either.
TEST_F(SplitsFileSave, AFolderOfTheFilesNameIsKept) {
    std::filesystem::create_directories(folder / "sjr2.lss");
    const auto saved = Save("<Run />");
    EXPECT_EQ(saved.outcome, Outcome::Written) << saved.error;
    EXPECT_EQ(saved.path, folder / "sjr2-2.lss");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "sjr2.lss"));
}

TEST_F(SplitsFileSave, AFolderThatCannotBeMadeSaysWhereAndWhy) {
    // A file where the splits folder's parent should be: no folder can be made there.
    std::filesystem::create_directories(dir.path() / "data");
    Write(dir.path() / "data" / "splitwright", "a file, not a folder");
    const auto saved = Save("<Run />");
    EXPECT_EQ(saved.outcome, Outcome::Failed);
    EXPECT_EQ(saved.path, folder / "sjr2.lss");
    EXPECT_FALSE(saved.error.empty());
    EXPECT_EQ(Read(dir.path() / "data" / "splitwright"), "a file, not a folder");
}

}  // namespace
