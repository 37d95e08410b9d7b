// Collider outlines and how they become convex pieces in a body's frame; plain geometry, no Box2D.
#pragma once
#include <vector>

#include "platform/math/Vec.h"

namespace eng {

// A collider's shape in its object's own space, before scale: a circle or a polygon outline.
struct ColliderOutline {
  bool circle = false;
  Vec2 centre{};
  float radius = 0;
  std::vector<Vec2> points;  // polygon corners in order, either winding
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1;
  float tx = 0, ty = 0;

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The map that applies `inner` first and then this one.
  Affine2 after(const Affine2& inner) const;
  // Translate · rotate · scale, the way a transform places its children.
  static Affine2 pose(Vec2 position, float degrees, Vec2 scale);
  static Affine2 scaling(Vec2 scale) { return {scale.x, 0, 0, scale.y, 0, 0}; }
  // How much the map stretches lengths at most (a circle's radius grows by this).
  float maxStretch() const;
};

// A piece Box2D accepts: a circle, or a convex polygon of 3..kMaxPieceCorners corners, counter-clockwise.
struct ConvexPiece {
  bool circle = false;
  Vec2 centre{};
  float radius = 0;
  std::vector<Vec2> points;
};

constexpr int kMaxPieceCorners = 8;
// Pieces thinner than this (an object scaled to nothing) are left out: Box2D cannot take them.
constexpr float kMinPieceSize = 0.005f;

// Maps an outline into a body's frame and splits it into convex pieces; empty when nothing is left.
std::vector<ConvexPiece> convexPieces(const ColliderOutline& outline, const Affine2& toBody);

}  // namespace eng
