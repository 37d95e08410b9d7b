// The path follower: placed on the curve every frame, turned along it, stopped by any collision.
#include "obstacles/FollowThePath.h"

#include <cmath>

#include "obstacles/PathCurve.h"
#include "platform/Engine.h"

namespace game {

using eng::Vec3;

std::vector<Vec3> FollowThePath::CreatePoints(const std::vector<Vec3>& points) { return curve::CreatePoints(points); }
Vec3 FollowThePath::Interpolate(const std::vector<Vec3>& c, float t) { return curve::Interpolate(c, t); }

Vec3 FollowThePath::pointAt(float t) {
  if (builtFrom_ != pathPositions) {
    controlPoints_ = CreatePoints(pathPositions);
    builtFrom_ = pathPositions;
  }
  return Interpolate(controlPoints_, t);
}

void FollowThePath::SetPath() {
  std::vector<Vec3> positions;
  for (auto& marker : path) {
    if (!marker) return;
    positions.push_back(marker->transform().position());
  }
  if (positions.size() < 2) return;

  currentPathPercent = 0;
  pathPositions = std::move(positions);
  transform().setPosition(pointAt(0));
  if (!rotationByPath) transform().setRotation(0);
  movingIsActive = true;
}

void FollowThePath::Update() {
  if (!movingIsActive || pathPositions.size() < 2) return;
  currentPathPercent += speed / 100 * eng::time().deltaTime();
  Vec3 here = pointAt(currentPathPercent);
  transform().setPosition(here);

  if (rotationByPath) {
    // Right axis towards a point a little further on, then a quarter turn: the lower side leads.
    Vec3 ahead = pointAt(currentPathPercent + 0.01f);
    eng::Vec2 d = (ahead - here).xy();
    if (d.length() > 1e-9f) transform().setRotation(std::atan2(d.y, d.x) * eng::kRadToDeg + 90);
  }

  if (currentPathPercent > 1) {
    if (loop)
      currentPathPercent = 0;
    else
      eng::scene().destroy(&gameObject());
  }
}

void FollowThePath::OnCollisionEnter2D(const eng::Contact2D&) { movingIsActive = false; }

}  // namespace game
