// Base64 text of byte sequences: RFC 4648 standard alphabet, "=" padding, no line breaks.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::base64 {

std::string encode(const std::vector<std::uint8_t>& bytes);

// Strict decoding: the length must be a multiple of four, only the alphabet may appear, padding only
// at the end, and the unused bits before the padding must be zero. Anything else is nullopt.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

}  // namespace game::base64
