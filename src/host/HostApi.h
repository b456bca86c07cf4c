//! Symbol visibility of the host SDK surface shared by the host and its plugins.
#pragma once

#ifdef _WIN32
// The host's DLL exports its whole surface and plugins import it by name, so the SDK's
// declarations need no mark. A plugin DLL exports exactly what KORDANE_PLUGIN_EXPORT marks.
#define KORDANE_API
#define KORDANE_PLUGIN_EXPORT __declspec(dllexport)
#else
// Plugins are built with hidden visibility; everything the host and a plugin must agree on
// (SDK classes, their type information, the exported entry points) is marked with this.
#define KORDANE_API __attribute__((visibility("default")))
#define KORDANE_PLUGIN_EXPORT KORDANE_API
#endif
