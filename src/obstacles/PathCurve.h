// The path curve: a uniform Catmull-Rom spline through ordered points, shared by followers and waves.
#pragma once
#include <vector>

#include "platform/math/Vec.h"

namespace game::curve {

// Control points for N >= 2 path points: one invented point before the first and one after the
// last, mirrored through the end points, or taken across the joint when the path is closed.
std::vector<eng::Vec3> CreatePoints(const std::vector<eng::Vec3>& points);

// The curve point at t (0 = first path point, 1 = last; above 1 extrapolates the last segment).
eng::Vec3 Interpolate(const std::vector<eng::Vec3>& controlPoints, float t);

// Points closer than 1e-5 count as the same place (the closing test).
bool samePlace(eng::Vec3 a, eng::Vec3 b);

}  // namespace game::curve
