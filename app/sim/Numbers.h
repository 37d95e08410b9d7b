// Strict reading of the numbers in options and script lines: the whole text, finite, in range.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace sim {

// A decimal number ("0.5", "-2", "1e3"); nullopt for anything else, NaN and infinities included.
std::optional<double> finiteNumber(std::string_view text);

// A whole number written in decimal digits, from `lo` to `hi`; nullopt otherwise.
std::optional<std::uint64_t> wholeNumber(std::string_view text, std::uint64_t lo, std::uint64_t hi);

}  // namespace sim
