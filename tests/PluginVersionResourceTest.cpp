// The version resource Windows shows in splitwright.dll's file properties, read as Windows
// reads it: the product, and the project's version in the texts and in the fixed numbers.
#include <windows.h>
// After windows.h; the build's WIN32_LEAN_AND_MEAN leaves it out of windows.h.
#include <winver.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BuiltLibrary.h"

namespace {

class PluginVersionResource : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::wstring path = testing_support::BuiltLibrary("splitwright").wstring();
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        ASSERT_NE(size, 0u) << "splitwright.dll carries no version resource";
        data.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
    }

    // One text of the US English string table; "<missing>" when it has none.
    std::string text(const std::wstring& name) {
        const std::wstring key = L"\\StringFileInfo\\040904B0\\" + name;
        void* found = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(data.data(), key.c_str(), &found, &length) || length == 0) {
            return "<missing>";
        }
        std::string result;
        for (const wchar_t* c = static_cast<const wchar_t*>(found); *c != 0; ++c) {
            result += *c < 128 ? static_cast<char>(*c) : '?';
        }
        return result;
    }

    std::vector<char> data;
};

TEST_F(PluginVersionResource, TextsNameTheProductAndTheProjectsVersion) {
    EXPECT_EQ(text(L"ProductName"), "Splitwright");
    EXPECT_EQ(text(L"FileVersion"), SPLITWRIGHT_PROJECT_VERSION);
    EXPECT_EQ(text(L"ProductVersion"), SPLITWRIGHT_PROJECT_VERSION);
    EXPECT_EQ(text(L"OriginalFilename"), "splitwright.dll");
    EXPECT_NE(text(L"FileDescription"), "<missing>");
}

TEST_F(PluginVersionResource, FixedNumbersAreTheProjectsVersion) {
    void* found = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", &found, &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(found);
    EXPECT_EQ(info->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(info->dwFileType, static_cast<DWORD>(VFT_DLL));
    EXPECT_EQ(info->dwProductVersionMS, info->dwFileVersionMS);
    EXPECT_EQ(info->dwProductVersionLS, info->dwFileVersionLS);
    // "3.0" is 3.0.0.0: the parts the version leaves out are zero.
    std::string shown = std::to_string(HIWORD(info->dwFileVersionMS)) + "." +
                        std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
                        std::to_string(HIWORD(info->dwFileVersionLS)) + "." +
                        std::to_string(LOWORD(info->dwFileVersionLS));
    while (shown.size() > std::string(SPLITWRIGHT_PROJECT_VERSION).size() &&
           shown.ends_with(".0")) {
        shown.resize(shown.size() - 2);
    }
    EXPECT_EQ(shown, SPLITWRIGHT_PROJECT_VERSION);
}

}  // namespace
