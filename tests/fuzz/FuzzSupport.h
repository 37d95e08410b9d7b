// What the fuzz targets share: a quiet log and a way to stop on a broken promise.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/log/Log.h"

namespace fuzz {

// Log lines are the expected answer to bad input; printing them would only slow the fuzzer.
inline void quietLog() {
  static const bool done = (eng::log::setSink([](eng::log::Level, std::string_view) {}), true);
  (void)done;
}

// A property the code promises does not hold: stop, so libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                              \
  do {                                                                                     \
    if (!(condition)) {                                                                    \
      std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (0)

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
