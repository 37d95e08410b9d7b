// Collider outlines become convex pieces Box2D accepts, with scale and winding taken care of.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/ColliderGeometry.h"

using namespace eng;

namespace {

// Signed area by the shoelace sum, with the last corner joined back to the first. Counterclockwise
// outlines come out positive and clockwise ones negative: corners (0,0), (2,0), (2,1), (0,1) sum
// to 4 and give 2.
float area(const std::vector<Vec2>& p) {
  float s = 0;
  for (size_t i = 0; i < p.size(); ++i) s += p[i].x * p[(i + 1) % p.size()].y - p[i].y * p[(i + 1) % p.size()].x;
  return s / 2;
}

// True when each three neighbouring corners turn left. A cross product of zero also fails, so
// repeated or collinear corners are refused. An empty list passes, which is why the piece test
// checks the corner count separately.
bool convexCcw(const std::vector<Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0) return false;
  }
  return true;
}

ColliderOutline polygon(std::vector<Vec2> points) {
  ColliderOutline o;
  o.points = std::move(points);
  return o;
}

// Corners run counterclockwise from (r, 0). For n = 12 and r = 1 the area is 12 / 2 · sin 30° = 3,
// the total the table expects.
std::vector<Vec2> regular(int n, float r) {
  std::vector<Vec2> p;
  for (int i = 0; i < n; ++i) {
    float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

TEST(ColliderGeometryTest, PolygonOutlinesSplitIntoValidPiecesThatKeepTheArea) {
  struct Row {
    const char* what;
    ColliderOutline outline;
    Affine2 toBody;
    size_t pieces;  // 0: left out
    // Measured after toBody is applied: the unit box scaled by 2 and 3 must total 6, while
    // mirroring or turning leaves the size unchanged and positive.
    float totalArea;
  };
  const Row rows[] = {
      {"unit box", polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}), {}, 1, 1},
      {"clockwise box", polygon({{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}}), {}, 1, 1},
      {"box scaled 2×3", polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}),
       Affine2::scaling({2, 3}), 1, 6},
      {"box mirrored", polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}), Affine2::scaling({-1, 1}),
       1, 1},
      {"box turned and moved", polygon({{0, 0}, {2, 0}, {2, 1}, {0, 1}}), Affine2::pose({5, -1}, 30, {1, 1}), 1, 2},
      {"concave L", polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), {}, 4, 3},
      {"twelve corners", polygon(regular(12, 1)), {}, 2, 3.0f},
      {"repeated and collinear corners", polygon({{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}), {}, 1, 4},
      {"scaled to zero", polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}),
       Affine2::scaling({0, 0}), 0, 0},
      {"scaled to almost nothing", polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}),
       Affine2::scaling({1e-4f, 1e-4f}), 0, 0},
      {"flattened", polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}), Affine2::scaling({1, 0}), 0,
       0},
      {"two points", polygon({{0, 0}, {1, 1}}), {}, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto pieces = convexPieces(row.outline, row.toBody);
    // Only 0 and 1 are exact counts. A larger number in the table just means the outline must be
    // split, so the 4 of the L shape does not tie the test to one way of cutting it.
    if (row.pieces == 1 || row.pieces == 0) {
      EXPECT_EQ(pieces.size(), row.pieces);
    } else {
      EXPECT_GE(pieces.size(), 2u);
    }
    float total = 0;
    for (auto& p : pieces) {
      EXPECT_FALSE(p.circle);
      EXPECT_GE(p.points.size(), 3u);
      EXPECT_LE(static_cast<int>(p.points.size()), kMaxPieceCorners);
      EXPECT_TRUE(convexCcw(p.points));
      // Signed areas are added, so overlapping pieces or gaps between them shift the total away
      // from the outline's own area.
      total += area(p.points);
    }
    EXPECT_NEAR(total, row.totalArea, 1e-3f);
  }
}

TEST(ColliderGeometryTest, CirclesMoveAndGrowWithTheMapAndVanishWhenTiny) {
  ColliderOutline c;
  c.circle = true;
  c.centre = {1, 0};
  c.radius = 0.5f;
  // Scaling takes the centre (1, 0) to (2, 0), the quarter turn to (0, 2) and the move to (0, 4).
  auto pieces = convexPieces(c, Affine2::pose({0, 2}, 90, {2, 3}));
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_TRUE(pieces[0].circle);
  EXPECT_NEAR(pieces[0].centre.x, 0, 1e-5f);
  EXPECT_NEAR(pieces[0].centre.y, 4, 1e-5f);
  EXPECT_NEAR(pieces[0].radius, 1.5f, 1e-5f) << "the larger scale wins";
  EXPECT_TRUE(convexPieces(c, Affine2::scaling({0, 0})).empty());
  EXPECT_TRUE(convexPieces(c, Affine2::scaling({0.001f, 0.001f})).empty());
}

TEST(ColliderGeometryTest, MapsComposeInnerFirst) {
  Affine2 parent = Affine2::pose({10, 0}, 90, {2, 2});
  Affine2 child = Affine2::pose({1, 0}, 0, {1, 1});
  // The child takes (1, 0) to (2, 0); the parent doubles that to (4, 0), turns it to (0, 4) and
  // moves it to (10, 4). The opposite order would give (11, 2), so the test tells the two apart.
  Vec2 p = parent.after(child).apply({1, 0});
  EXPECT_NEAR(p.x, 10, 1e-5f);
  EXPECT_NEAR(p.y, 4, 1e-5f);
}

}  // namespace
