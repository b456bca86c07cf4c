//! The plugin's names and version, shared by the exports record and the window.
#pragma once

namespace splitwright {

inline constexpr const char* kClassName = "Splitwright";
inline constexpr const char* kDisplayName = "Splitwright";
inline constexpr const char* kMenuName = "splitwright";
// The project's version, which the build passes in.
inline constexpr const char* kVersion = SPLITWRIGHT_VERSION;
// A plugin type the host shows in its plugin list.
inline constexpr int kPluginType = 2;

}  // namespace splitwright
