// FollowThePath: carries its object along the path curve, set up and started by a wave.
#pragma once
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace game {

class FollowThePath : public eng::Behaviour {
 public:
  // Written by the wave before SetPath.
  std::vector<eng::Ref<eng::GameObject>> path;
  float speed = 0;  // percent of the whole curve per second
  bool rotationByPath = false;
  bool loop = false;
  float currentPathPercent = 0;          // 0 at the first marker, 1 at the last
  std::vector<eng::Vec3> pathPositions;  // marker positions taken by SetPath
  bool movingIsActive = false;

  // Takes the markers' positions and starts from the first one. Fewer than two markers (or a
  // marker that is gone) give no curve: the follower stays as it was and does not move.
  void SetPath();

  static std::vector<eng::Vec3> CreatePoints(const std::vector<eng::Vec3>& points);
  static eng::Vec3 Interpolate(const std::vector<eng::Vec3>& controlPoints, float t);

  void Update() override;
  void OnCollisionEnter2D(const eng::Contact2D&) override;

 private:
  eng::Vec3 pointAt(float t);
  // Built from pathPositions; rebuilt when they change (SetPath, or a copy of a moving follower).
  std::vector<eng::Vec3> controlPoints_;
  std::vector<eng::Vec3> builtFrom_;
};

}  // namespace game
