// The path curve: control points, end points, straight and closed paths, the segment share.
#include <gtest/gtest.h>

#include <vector>

#include "obstacles/FollowThePath.h"
#include "obstacles/PathCurve.h"
#include "obstacles/Wave.h"

using eng::Vec3;
using game::curve::CreatePoints;
using game::curve::Interpolate;

namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Direction of travel leaving the start and arriving at the end, by one-sided differences.
constexpr float kStep = 1e-4f;
Vec3 leavingStart(const std::vector<Vec3>& c) { return (Interpolate(c, kStep) - Interpolate(c, 0)) * (1 / kStep); }
Vec3 arrivingAtEnd(const std::vector<Vec3>& c) { return (Interpolate(c, 1) - Interpolate(c, 1 - kStep)) * (1 / kStep); }

TEST(PathCurve, ControlPointsMirrorTheEndsOfAnOpenPath) {
  const std::vector<Vec3> path{{0, 0}, {2, 1}, {3, 4}};
  const std::vector<Vec3> before = path;
  auto c = CreatePoints(path);
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(path, before) << "the input is left as it was";
  expectNear(c[0], {-2, -1});
  expectNear(c[1], path[0]);
  expectNear(c[2], path[1]);
  expectNear(c[3], path[2]);
  expectNear(c[4], {4, 7});
}

TEST(PathCurve, EndsOfTheParameterAreTheEndMarkers) {
  const std::vector<std::vector<Vec3>> paths{
      {{0, 0}, {5, 0}},
      {{1, 2, 3}, {4, -1, 0}, {-2, 6, 1}},
      {{0, 0}, {3, 0}, {3, 3}, {0, 3}, {-1, 1}},
      {{0, 0}, {3, 0}, {3, 3}, {0, 0}},  // closed
  };
  for (size_t k = 0; k < paths.size(); ++k) {
    SCOPED_TRACE(k);
    auto c = CreatePoints(paths[k]);
    expectNear(Interpolate(c, 0), paths[k].front());
    expectNear(Interpolate(c, 1), paths[k].back());
  }
}

TEST(PathCurve, EverySegmentGetsTheSameShareOfTheParameter) {
  // Segments of very different lengths: the markers still sit at k / (N - 1).
  const std::vector<Vec3> path{{0, 0}, {1, 0}, {1, 10}, {-20, 10}};
  auto c = CreatePoints(path);
  for (size_t k = 0; k < path.size(); ++k) expectNear(Interpolate(c, static_cast<float>(k) / 3), path[k], 1e-3f);
}

TEST(PathCurve, TwoMarkersGiveAStraightLineAtConstantSpeed) {
  const Vec3 a{1, -2}, b{7, 6};
  auto c = CreatePoints({a, b});
  for (int k = 0; k <= 20; ++k) {
    float t = k / 20.0f;
    expectNear(Interpolate(c, t), a + (b - a) * t);
  }
  // Beyond the end the last segment's cubic carries on along the same line.
  expectNear(Interpolate(c, 1.1f), a + (b - a) * 1.1f);
}

TEST(PathCurve, ClosedPathPassesTheJointWithoutAKink) {
  // The last marker is within 1e-5 of the first: that closes the path.
  const std::vector<Vec3> path{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0.000004f, 0.000003f}};
  auto c = CreatePoints(path);
  expectNear(c[0], path[3]);
  expectNear(c[6], path[1]);
  expectNear(leavingStart(c), arrivingAtEnd(c), 0.05f);

  // The same square left open has a visible kink at the joint.
  std::vector<Vec3> open = path;
  open.back() = {0.001f, 0};
  auto o = CreatePoints(open);
  EXPECT_GT((leavingStart(o) - arrivingAtEnd(o)).length(), 1.0f);
}

TEST(PathCurve, FollowerAndWaveDrawTheSameCurve) {
  const std::vector<Vec3> path{{0, 0}, {2, 3}, {5, -1}};
  auto cf = game::FollowThePath::CreatePoints(path);
  auto cw = game::Wave::CreatePoints(path);
  ASSERT_EQ(cf, cw);
  for (float t : {0.0f, 0.13f, 0.5f, 0.77f, 1.0f})
    EXPECT_EQ(game::FollowThePath::Interpolate(cf, t), game::Wave::Interpolate(cw, t));
}

TEST(PathCurve, FewerThanTwoPointsGiveNoControlPoints) {
  EXPECT_TRUE(CreatePoints({}).empty());
  EXPECT_TRUE(CreatePoints({{1, 1}}).empty());
}

}  // namespace
