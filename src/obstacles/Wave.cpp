// Enemy waves: timed releases of path followers, and the path overlay for --show-paths.
#include "obstacles/Wave.h"

#include "obstacles/FollowThePath.h"
#include "obstacles/PathCurve.h"
#include "obstacles/Tags.h"
#include "platform/Engine.h"
#include "platform/render/DebugLines.h"

namespace game {

using eng::Vec3;

// A wave starts from Start or from the shield's entry, and both run the same CreateEnemyWave
// sequence. The overlay samples the same curve functions that the followers move on, so the drawn
// line matches their path.
std::vector<Vec3> Wave::CreatePoints(const std::vector<Vec3>& points) { return curve::CreatePoints(points); }
Vec3 Wave::Interpolate(const std::vector<Vec3>& c, float t) { return curve::Interpolate(c, t); }

std::vector<Vec3> Wave::PathPolyline(const std::vector<eng::Ref<eng::GameObject>>& points) {
  std::vector<Vec3> positions;
  for (auto& p : points) {
    if (!p) return {};
    positions.push_back(p->transform().position());
  }
  if (positions.size() < 2) return {};
  auto c = CreatePoints(positions);
  // Three markers give 60 pieces and so 61 points, both ends included.
  const int pieces = 20 * static_cast<int>(positions.size());
  std::vector<Vec3> line;
  line.reserve(pieces + 1);
  for (int k = 0; k <= pieces; ++k) line.push_back(Interpolate(c, static_cast<float>(k) / pieces));
  return line;
}

void Wave::Start() {
  if (PlayOnStart) StartSequence(CreateEnemyWave());
}

void Wave::OnTriggerEnter2D(const eng::Contact2D& c) {
  if (touchedBy(c, kHandleTag)) StartSequence(CreateEnemyWave());
}

// The wait also follows the last release: count 3, delay 0 and timeBetween 2 release at about 1.5,
// 3.5 and 5.5 s and end the loop at 7.5 s.
eng::Sequence Wave::CreateEnemyWave() {
  co_await eng::WaitSeconds{delay > 0 ? delay : 1.5f};
  for (int i = 0; i < count; ++i) {
    if (enemy) {
      eng::GameObject& copy = eng::scene().instantiate(*enemy, enemy->transform().position(), 0);
      if (auto* follower = copy.getComponent<FollowThePath>()) {
        follower->path = pathPoints;
        follower->speed = speed;
        follower->rotationByPath = rotationByPath;
        follower->loop = Loop;
        // Has to come after the four writes, since it reads path and rotationByPath, and before
        // activation, so that the copy appears already placed on the first marker.
        follower->SetPath();
      }
      copy.setActive(true);
    }
    co_await eng::WaitSeconds{timeBetween};
  }
  if (testMode) {
    co_await eng::WaitSeconds{3};
    StartSequence(CreateEnemyWave());
    co_return;
  }
  // A looping wave keeps its object; in test mode the sequence has restarted itself and returned
  // before this point.
  if (!Loop) eng::scene().destroy(&gameObject());
}

void Wave::Update() {
  auto& overlay = eng::DebugLines::current();
  if (!overlay.enabled()) return;
  std::vector<eng::Vec2> points;
  for (Vec3 p : PathPolyline(pathPoints)) points.push_back(p.xy());
  overlay.set(this, std::move(points), pathColor);
}

// The overlay entry is keyed by this object, so it must go when Update no longer refreshes it.
void Wave::onActiveChanged(bool live) {
  if (!live) eng::DebugLines::current().remove(this);
}

void Wave::onDetach() { eng::DebugLines::current().remove(this); }

}  // namespace game
