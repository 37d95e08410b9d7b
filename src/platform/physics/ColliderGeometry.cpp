// Outline → convex pieces: welding near corners, winding, fan splits of big convex outlines and ear
// clipping of concave ones, dropping whatever is too small for the solver.
#include "platform/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Maps a collider outline into the body's frame and cuts it into convex pieces. A circle becomes a
// single piece; a polygon is mapped, tidied, turned counter-clockwise and checked for area, and
// the later steps rely on that winding. Convex outlines go to splitConvex, concave ones to ear
// clipping, and when clipping fails their hull is split instead. Polygon pieces pass through
// addPolygon, which silently drops unacceptable ones, so the result can be empty or cover less
// than the outline.
constexpr float kWeld = 0.5f * kMinPieceSize;
constexpr float kMinArea = kMinPieceSize * kMinPieceSize;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
// Twice the signed area of triangle o, a, b: positive when the path turns left, zero when it runs
// straight.
float cross(Vec2 o, Vec2 a, Vec2 b) { return cross(a - o, b - o); }

float signedArea(const std::vector<Vec2>& p) {
  float s = 0;
  for (size_t i = 0; i < p.size(); ++i) s += cross(p[i], p[(i + 1) % p.size()]);
  return 0.5f * s;
}

// Drops corners that sit on an earlier kept one, and corners on a straight line between neighbours.
std::vector<Vec2> tidy(const std::vector<Vec2>& in) {
  std::vector<Vec2> out;
  for (Vec2 p : in) {
    bool near = false;
    for (Vec2 q : out)
      if (distance(p, q) < kWeld) near = true;
    if (!near) out.push_back(p);
  }
  // Removing a corner gives its neighbours new neighbours, so the scan starts over after each
  // removal; it stops at three corners.
  bool removed = true;
  while (removed && out.size() > 3) {
    removed = false;
    for (size_t i = 0; i < out.size(); ++i) {
      Vec2 prev = out[(i + out.size() - 1) % out.size()], next = out[(i + 1) % out.size()];
      float len = distance(prev, next);
      // The cross product divided by the base length is the corner's distance from the line
      // through prev and next.
      if (len > 0 && std::fabs(cross(prev, out[i], next)) / len < kWeld * 0.1f) {
        out.erase(out.begin() + static_cast<long>(i));
        removed = true;
        break;
      }
    }
  }
  return out;
}

// True when the corners (counter-clockwise) make a convex polygon the solver accepts.
bool acceptable(const std::vector<Vec2>& p) {
  if (p.size() < 3 || static_cast<int>(p.size()) > kMaxPieceCorners) return false;
  // The area is signed, so a clockwise polygon fails here too.
  if (signedArea(p) < kMinArea) return false;
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = i + 1; j < p.size(); ++j)
      if (distance(p[i], p[j]) < kWeld) return false;
  for (size_t i = 0; i < p.size(); ++i)
    if (cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) <= 0) return false;
  return true;
}

bool convex(const std::vector<Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i)
    if (cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) <= 0) return false;
  return true;
}

void addPolygon(std::vector<ConvexPiece>& out, std::vector<Vec2> corners) {
  if (!acceptable(corners)) return;
  ConvexPiece piece;
  piece.points = std::move(corners);
  out.push_back(std::move(piece));
}

// A convex outline with too many corners becomes a fan of pieces sharing corner 0.
void splitConvex(std::vector<ConvexPiece>& out, const std::vector<Vec2>& p) {
  if (static_cast<int>(p.size()) <= kMaxPieceCorners) {
    addPolygon(out, p);
    return;
  }
  // Each piece takes corner 0 and up to seven consecutive ones, starting on the last corner of the
  // piece before so that no gap is left. Ten corners give 0 to 7, then 0, 7, 8, 9.
  for (size_t start = 1; start + 1 < p.size(); start += kMaxPieceCorners - 2) {
    std::vector<Vec2> piece{p[0]};
    for (size_t k = start; k < p.size() && piece.size() < static_cast<size_t>(kMaxPieceCorners); ++k)
      piece.push_back(p[k]);
    addPolygon(out, piece);
  }
}

// Needs a, b, c counter-clockwise; a point on an edge counts as inside.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon; false when no ear is found (self-crossing outline).
bool triangulate(std::vector<Vec2> p, std::vector<std::vector<Vec2>>& triangles) {
  while (p.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < p.size(); ++i) {
      size_t ip = (i + p.size() - 1) % p.size(), in = (i + 1) % p.size();
      Vec2 a = p[ip], b = p[i], c = p[in];
      if (cross(a, b, c) <= 0) continue;  // reflex corner
      bool blocked = false;
      for (size_t k = 0; k < p.size() && !blocked; ++k)
        if (k != ip && k != i && k != in && insideTriangle(p[k], a, b, c)) blocked = true;
      if (blocked) continue;
      triangles.push_back({a, b, c});
      p.erase(p.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    // Triangles already pushed stay in the list, so the caller must ignore it on false.
    if (!clipped) return false;
  }
  triangles.push_back(p);
  return true;
}

std::vector<Vec2> hull(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  std::vector<Vec2> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The upper chain runs back from the second-last point, and t keeps it from popping the finished
  // lower chain.
  for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The upper chain ends on the starting point again, so that repeat is cut off.
  h.resize(k - 1);
  return h;
}

}  // namespace

// The inner translation passes through this map's linear part: scaling by 2 after a move of (1, 0)
// moves by (2, 0).
Affine2 Affine2::after(const Affine2& in) const {
  return {a * in.a + c * in.b, b * in.a + d * in.b,        a * in.c + c * in.d,
          b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
}

Affine2 Affine2::pose(Vec2 position, float degrees, Vec2 scale) {
  float r = degrees * kDegToRad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
}

float Affine2::maxStretch() const {
  // Largest singular value of the linear part.
  float e = (a + d) / 2, f = (a - d) / 2, g = (b + c) / 2, h = (b - c) / 2;
  float q = std::sqrt(e * e + h * h), r = std::sqrt(f * f + g * g);
  // A scale of (3, 1) gives q = 2 and r = 1, so the result is 3.
  return q + r;
}

std::vector<ConvexPiece> convexPieces(const ColliderOutline& outline, const Affine2& toBody) {
  std::vector<ConvexPiece> out;
  if (outline.circle) {
    float radius = outline.radius * toBody.maxStretch();
    // Written as a negated comparison so that a NaN radius is rejected as well.
    if (!(radius >= kMinPieceSize) || !std::isfinite(radius)) return out;
    ConvexPiece piece;
    piece.circle = true;
    piece.centre = toBody.apply(outline.centre);
    piece.radius = radius;
    out.push_back(std::move(piece));
    return out;
  }
  std::vector<Vec2> mapped;
  mapped.reserve(outline.points.size());
  for (Vec2 p : outline.points) {
    Vec2 q = toBody.apply(p);
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return out;
    mapped.push_back(q);
  }
  std::vector<Vec2> p = tidy(mapped);
  if (p.size() < 3) return out;
  // Outlines may come in either winding, and a mirroring scale flips it.
  if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
  if (signedArea(p) < kMinArea) return out;
  if (convex(p)) {
    splitConvex(out, p);
    return out;
  }
  std::vector<std::vector<Vec2>> triangles;
  if (triangulate(p, triangles)) {
    for (auto& t : triangles) addPolygon(out, t);
  } else {
    splitConvex(out, tidy(hull(p)));
  }
  return out;
}

}  // namespace eng
