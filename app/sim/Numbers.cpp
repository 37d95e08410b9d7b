// Number reading through from_chars: no locale, no leading blanks, no partial reads.
#include "Numbers.h"

#include <charconv>
#include <cmath>

namespace sim {

// Reads a number only if the conversion uses up the whole text, so "2x" and "" give nullopt. One
// leading plus is dropped first because from_chars does not take it.
std::optional<double> finiteNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0;
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || err != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::uint64_t> wholeNumber(std::string_view text, std::uint64_t lo, std::uint64_t hi) {
  std::uint64_t v = 0;
  // For an unsigned type from_chars accepts no sign, so "-1" fails instead of wrapping round.
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || err != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace sim
