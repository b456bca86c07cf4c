//! Symbol visibility of the host SDK surface shared by the host and its plugins.
#pragma once

// Plugins are built with hidden visibility; everything the host and a plugin must agree on
// (SDK classes, their type information, the exported entry points) is marked with this.
#define KORDANE_API __attribute__((visibility("default")))
