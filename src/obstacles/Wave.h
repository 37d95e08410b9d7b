// Wave: releases copies of an enemy one after another along one path curve.
#pragma once
#include <vector>

#include "obstacles/Shooting.h"
#include "platform/math/Vec.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace game {

class Wave : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> enemy;  // hidden enemy carrying a FollowThePath
  int count = 0;
  float speed = 0;
  float timeBetween = 0;
  std::vector<eng::Ref<eng::GameObject>> pathPoints;
  bool rotationByPath = false;
  bool Loop = false;
  eng::Color pathColor{1, 235.0f / 255, 4.0f / 255, 1};
  Shooting shooting;
  float delay = 0;  // 0 or less: 1.5 s
  bool testMode = false;
  bool PlayOnStart = false;

  eng::Sequence CreateEnemyWave();

  static std::vector<eng::Vec3> CreatePoints(const std::vector<eng::Vec3>& points);
  static eng::Vec3 Interpolate(const std::vector<eng::Vec3>& controlPoints, float t);
  // The drawing aid: 20 pieces per marker along the curve through `points`' positions.
  static std::vector<eng::Vec3> PathPolyline(const std::vector<eng::Ref<eng::GameObject>>& points);

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(const eng::Contact2D& c) override;

 protected:
  void onActiveChanged(bool live) override;
  void onDetach() override;
};

}  // namespace game
