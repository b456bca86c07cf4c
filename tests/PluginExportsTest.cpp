// The library as the host sees it: the record and entry points read through the system loader.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "BuiltLibrary.h"
#include "host/KordanePlugin.h"
#include "host/PluginExportRecord.h"
#include "kordanehost/DynamicLibrary.h"

namespace {

// Opens the built library afresh for each test and looks its symbols up by name, so the tests
// depend on what is exported and not on linking to the plugin.
class PluginLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        library = emu::DynamicLibrary::open(testing_support::BuiltLibrary("splitwright"), &error);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests use
        // library without checking it.
        ASSERT_NE(library, nullptr) << error;
    }
    template <typename T>
    T symbol(const char* name) {
        // The cast is unchecked: T must match the exported symbol's real type.
        return reinterpret_cast<T>(library->symbol(name));
    }

    std::unique_ptr<emu::DynamicLibrary> library;
};

TEST_F(PluginLibrary, RecordHoldsTheLayoutTheHostReads) {
    auto* raw = symbol<const unsigned char*>("exports");
    ASSERT_NE(raw, nullptr);
    int32_t apiBuild = 0;
    int32_t pluginType = 0;
    // Fields are copied from fixed byte offsets, not read through the record's struct, so a change
    // in the struct's layout cannot go unnoticed. Pointers are taken as 8 bytes, which assumes a
    // 64-bit build.
    std::memcpy(&apiBuild, raw + 0, 4);
    std::memcpy(&pluginType, raw + 40, 4);
    EXPECT_EQ(apiBuild, 95);
    EXPECT_EQ(pluginType, 2);
    const char* className = nullptr;
    const char* displayName = nullptr;
    const char* version = nullptr;
    std::memcpy(&className, raw + 16, 8);
    std::memcpy(&displayName, raw + 24, 8);
    std::memcpy(&version, raw + 32, 8);
    EXPECT_STREQ(className, "Splitwright");
    EXPECT_STREQ(displayName, "Splitwright");
    EXPECT_STREQ(version, "3.0");
    EXPECT_STREQ(version, SPLITWRIGHT_PROJECT_VERSION) << "the project's version, said once";
    void* getPluginField = nullptr;
    void* deleteMeField = nullptr;
    std::memcpy(&getPluginField, raw + 48, 8);
    std::memcpy(&deleteMeField, raw + 56, 8);
    // The record and the export table must lead to the same functions.
    EXPECT_EQ(getPluginField, library->symbol("getPlugin"));
    EXPECT_EQ(deleteMeField, library->symbol("deleteMe"));
}

TEST_F(PluginLibrary, GetPluginCreatesOneObjectAndDeleteMeReleasesIt) {
    auto getPlugin = symbol<GetPluginFn>("getPlugin");
    auto deleteMe = symbol<DeleteMeFn>("deleteMe");
    ASSERT_NE(getPlugin, nullptr);
    ASSERT_NE(deleteMe, nullptr);

    deleteMe();  // before any getPlugin: nothing to release
    auto* owner = getPlugin();
    ASSERT_NE(owner, nullptr);
    ASSERT_TRUE(*owner);
    EXPECT_EQ(getPlugin(), owner);
    // Watches the object without owning it, so the count of 1 shows that the library's own pointer
    // is the sole owner.
    std::weak_ptr<Kordane::Plugin::KordanePlugin> object = *owner;
    EXPECT_EQ(object.use_count(), 1);

    std::shared_ptr<Kordane::Plugin::KordanePlugin> hostCopy = *owner;
    deleteMe();
    // The shared pointer itself stays readable after deleteMe; it is merely empty.
    EXPECT_FALSE(*owner);
    EXPECT_FALSE(object.expired()) << "another owner still holds it";
    hostCopy.reset();
    EXPECT_TRUE(object.expired());
    deleteMe();  // twice: nothing happens
    EXPECT_FALSE(*owner);
}

}  // namespace
