// Libraries are found beside the running program, so a copied or moved build uses its own.
#include "kordanehost/ProgramPath.h"

#include <gtest/gtest.h>

#include "BuiltLibrary.h"
#include "kordanehost/PathText.h"

namespace {

// Each row pairs a program path and a bare library name with the full path expected beside that
// program. The bare name gains the platform's affixes: "splitwright" becomes splitwright.dll on
// Windows and libsplitwright.so elsewhere.
TEST(ProgramPathTest, ALibraryIsTheOneInTheProgramsOwnFolder) {
    const struct {
        const char* program;
        const char* name;
        const char* library;
    } cases[] = {
#ifdef _WIN32
        {"Z:\\work\\copy of build\\plugin_tests.exe", "splitwright",
         "Z:\\work\\copy of build\\splitwright.dll"},
        {"C:\\Users\\Zo\xC3\xAB \xC3\x85lund\\build\\host_tests.exe", "kordanehost",
         "C:\\Users\\Zo\xC3\xAB \xC3\x85lund\\build\\kordanehost.dll"},
#else
        {"/work/copy of build/plugin_tests", "splitwright",
         "/work/copy of build/libsplitwright.so"},
        {"/home/zo\xC3\xAB/build/host_tests", "kordanehost",
         "/home/zo\xC3\xAB/build/libkordanehost.so"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        // The path goes from text to path and back, so the two UTF-8 bytes of "ë" (C3 AB) and the
        // spaces in a folder name have to come out unchanged.
        EXPECT_EQ(emu::pathText(emu::libraryBesideProgram(emu::pathFromText(c.program), c.name)),
                  c.library);
    }
}

TEST(ProgramPathTest, TheRunningProgramIsThisTestWithItsLibrariesBesideIt) {
    const auto program = emu::runningProgramPath();
    // Asserted first because a relative path would make the file checks below depend on the
    // current directory.
    ASSERT_TRUE(program.is_absolute()) << emu::pathText(program);
    // The stem drops an extension, so host_tests.exe and host_tests both match; this test has to
    // be built into the program of that name.
    EXPECT_EQ(program.stem(), "host_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(program)) << emu::pathText(program);
    const auto host = testing_support::BuiltLibrary("kordanehost");
    EXPECT_TRUE(std::filesystem::is_regular_file(host)) << emu::pathText(host);
}

}  // namespace
