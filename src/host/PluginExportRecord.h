//! The information record every plugin library exports as `exports`; the host reads it raw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Kordane::Plugin {
class KordanePlugin;
}

using GetPluginFn = std::shared_ptr<Kordane::Plugin::KordanePlugin>* (*)();
using DeleteMeFn = void (*)();

// 64 bytes, little-endian, 8-byte pointers. Another program reads this layout, so every
// offset is pinned below.
struct PluginExportRecord {
    int32_t apiBuild;
    int32_t reserved0;
    const char* sourceFile;
    const char* className;
    const char* displayName;
    const char* version;
    int32_t pluginType;
    int32_t reserved1;
    GetPluginFn getPluginFn;
    DeleteMeFn deleteMeFn;
};

static_assert(sizeof(PluginExportRecord) == 64);
static_assert(offsetof(PluginExportRecord, apiBuild) == 0);
static_assert(offsetof(PluginExportRecord, reserved0) == 4);
static_assert(offsetof(PluginExportRecord, sourceFile) == 8);
static_assert(offsetof(PluginExportRecord, className) == 16);
static_assert(offsetof(PluginExportRecord, displayName) == 24);
static_assert(offsetof(PluginExportRecord, version) == 32);
static_assert(offsetof(PluginExportRecord, pluginType) == 40);
static_assert(offsetof(PluginExportRecord, reserved1) == 44);
static_assert(offsetof(PluginExportRecord, getPluginFn) == 48);
static_assert(offsetof(PluginExportRecord, deleteMeFn) == 56);

// The API build this SDK surface describes; the host refuses records of another build.
inline constexpr int32_t kKordaneApiBuild = 95;
