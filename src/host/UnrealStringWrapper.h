//! A game-owned text that may be absent.
#pragma once

#include <optional>
#include <string>

#include "HostApi.h"

// Holds its own copy of the text and keeps absent distinct from empty through IsNull.
class KORDANE_API UnrealStringWrapper {
  public:
    UnrealStringWrapper() = default;
    explicit UnrealStringWrapper(std::string text) : text_(std::move(text)) {}

    bool IsNull() const { return !text_.has_value(); }
    // Absent text also comes back as an empty string.
    std::string ToString() const { return text_.value_or(std::string()); }

  private:
    std::optional<std::string> text_;
};
