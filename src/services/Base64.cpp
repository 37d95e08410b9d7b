// Base64 encoding and strict decoding.
#include "services/Base64.h"

#include <array>

namespace game::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Runs at compile time. The table is filled with -1 first, so a byte outside the alphabet, "="
// included, reads as negative, while 'A' reads as 0 and '/' as 63. The loop stops at 64 to leave
// out the terminating zero of kAlphabet.
constexpr std::array<std::int8_t, 256> makeReverse() {
  std::array<std::int8_t, 256> table{};
  for (auto& entry : table) entry = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}
constexpr auto kReverse = makeReverse();

}  // namespace

std::string encode(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += kAlphabet[group & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest == 1) {
    // One byte fills the first character and two bits of the second, whose other four bits stay
    // zero: 0xFF becomes "/w==".
    std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += "==";
  } else if (rest == 2) {
    std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += '=';
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  // An empty text skips the loop and decodes to an empty vector, not nullopt.
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int padding = 0;
    // Padding is recognised only in the last group and only at its end. A "=" anywhere else goes
    // through the table as -1 and fails the whole text.
    if (last && text[i + 3] == '=') padding = text[i + 2] == '=' ? 2 : 1;
    std::uint32_t group = 0;
    for (int j = 0; j < 4; ++j) {
      // Padded places count as zero bits, so the group is always 24 bits wide and the shifts below
      // hold for each padding case.
      std::int8_t value = j < 4 - padding ? kReverse[static_cast<unsigned char>(text[i + j])] : 0;
      if (value < 0) return std::nullopt;
      group = (group << 6) | static_cast<std::uint32_t>(value);
    }
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    if (padding == 2) {
      // The bits that carry no data must be zero, so a byte sequence has a single accepted
      // spelling: "/w==" gives 0xFF, but "/x==" leaves 0x1000 here and is refused.
      if ((group & 0xFFFF) != 0) return std::nullopt;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(group >> 8));
      if (padding == 1) {
        if ((group & 0xFF) != 0) return std::nullopt;
      } else {
        bytes.push_back(static_cast<std::uint8_t>(group));
      }
    }
  }
  return bytes;
}

}  // namespace game::base64
