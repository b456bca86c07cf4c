//! Checks and conversions shared by the host's console commands.
#pragma once

#include <optional>
#include <string>

#include "Console.h"
#include "host/Rotator.h"
#include "host/Vector.h"

namespace emu {

// The words of one command line and its usage text, with typed access that reports the
// first word that does not fit.
class CommandArgs {
  public:
    CommandArgs(const Words& words, std::string usage) : words_(words), usage_(std::move(usage)) {}

    std::size_t count() const { return words_.size() - 1; }
    // Nullopt when the argument count lies within [min, max]; else the usage error.
    std::optional<CommandResult> checkCount(std::size_t min, std::size_t max) const;
    const std::string& word(std::size_t index) const { return words_.at(index + 1); }
    // Every argument from `index` on, joined by single spaces.
    std::string rest(std::size_t index) const;

    std::optional<float> number(std::size_t index, std::string* error) const;
    std::optional<int> integer(std::size_t index, std::string* error) const;
    std::optional<Vector> vector(std::size_t index, std::string* error) const;
    std::optional<Rotator> rotator(std::size_t index, std::string* error) const;

    CommandResult usageError() const { return CommandResult::failure("usage: " + usage_); }

  private:
    const Words& words_;
    std::string usage_;
};

}  // namespace emu
