// One seeded generator for every random draw; both ends of every range can come up.
#pragma once
#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);

  // Uniform integer from lo to hi, both included (lo > hi swaps them).
  int range(int lo, int hi);
  // Uniform float from lo to hi, both included.
  float range(float lo, float hi);
  uint32_t next();

 private:
  uint64_t state_[4]{};
};

}  // namespace eng
