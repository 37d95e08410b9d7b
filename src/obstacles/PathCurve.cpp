// Catmull-Rom control points and evaluation.
#include "obstacles/PathCurve.h"

#include <algorithm>
#include <cmath>

namespace game::curve {

using eng::Vec3;

bool samePlace(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

std::vector<Vec3> CreatePoints(const std::vector<Vec3>& points) {
  const size_t n = points.size();
  if (n < 2) return {};
  std::vector<Vec3> c(n + 2);
  std::copy(points.begin(), points.end(), c.begin() + 1);
  c[0] = c[1] + (c[1] - c[2]);
  c[n + 1] = c[n] + (c[n] - c[n - 1]);
  if (samePlace(c[1], c[n])) {
    // Closed path: borrow the neighbours across the joint so it has no kink.
    c[0] = c[n - 1];
    c[n + 1] = c[2];
  }
  return c;
}

Vec3 Interpolate(const std::vector<Vec3>& c, float t) {
  if (c.size() < 4) return c.size() > 1 ? c[1] : Vec3{};
  const int n = static_cast<int>(c.size()) - 3;
  // A parameter of 1 or more stays in the last segment; a negative one (negative speed) in the first.
  const int i = std::clamp(static_cast<int>(std::floor(t * static_cast<float>(n))), 0, n - 1);
  const float u = t * static_cast<float>(n) - static_cast<float>(i);
  const Vec3 a = c[i], b = c[i + 1], cc = c[i + 2], d = c[i + 3];
  return ((-a + b * 3 - cc * 3 + d) * (u * u * u) + (a * 2 - b * 5 + cc * 4 - d) * (u * u) + (-a + cc) * u + b * 2) *
         0.5f;
}

}  // namespace game::curve
