// Base64 against the RFC 4648 vectors, and refusal of text that is not strict Base64.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/Base64.h"

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(Base64, RfcVectorsEncodeAndDecode) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    SCOPED_TRACE(plain);
    EXPECT_EQ(game::base64::encode(bytesOf(plain)), encoded);
    auto decoded = game::base64::decode(encoded);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, bytesOf(plain));
  }
}

TEST(Base64, EveryByteValueRoundTripsAtEveryPaddingLength) {
  for (size_t length = 0; length < 6; ++length) {
    for (int start = 0; start < 256; ++start) {
      std::vector<std::uint8_t> bytes;
      for (size_t i = 0; i < length; ++i) bytes.push_back(static_cast<std::uint8_t>((start + 97 * i) & 0xFF));
      std::string text = game::base64::encode(bytes);
      EXPECT_EQ(text.size() % 4, 0u);
      auto decoded = game::base64::decode(text);
      ASSERT_TRUE(decoded.has_value()) << text;
      EXPECT_EQ(*decoded, bytes) << text;
    }
  }
}

TEST(Base64, RefusesTextThatIsNotStrictBase64) {
  const char* invalid[] = {
      "A",         // length not a multiple of four
      "AQ=",       // padding cut short
      "AQ",        // padding missing
      "A@==",      // outside the alphabet
      "AQ-_",      // the URL-safe alphabet is a different encoding
      "AQ==AQ==",  // padding before the end
      "A===",      // three padding characters
      "AB=C",      // data after padding
      "AR==",      // unused bits not zero
      "AQF=",      // unused bits not zero, one padding character
      "AQ==\n",    // line break
      " AQ=",      // white space
  };
  for (const char* text : invalid) {
    EXPECT_FALSE(game::base64::decode(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
