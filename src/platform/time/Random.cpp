// xoshiro256** with our own range mapping, so every target draws the same numbers from a seed.
#include "platform/time/Random.h"

#include <utility>

namespace eng {
namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(uint64_t seed) {
  for (auto& s : state_) s = splitmix(seed);
}

uint32_t Random::next() {
  uint64_t result = rotl(state_[1] * 5, 7) * 9;
  uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return static_cast<uint32_t>(result >> 32);
}

int Random::range(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  // Rejection keeps the draw uniform for spans that do not divide 2^32.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t v;
  do {
    v = next();
  } while (v >= limit);
  return static_cast<int>(lo + static_cast<int64_t>(v % span));
}

float Random::range(float lo, float hi) {
  double u = static_cast<double>(next()) / 4294967295.0;  // [0, 1], both ends
  return static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
}

}  // namespace eng
