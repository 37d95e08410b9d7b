// Field tables of the obstacle behaviours, in their declared order, under the names content uses.
#include "core/GameComponents.h"
#include "obstacles/DeactTrigger.h"
#include "obstacles/DisableCollision.h"
#include "obstacles/EnableGravity.h"
#include "obstacles/EnableSc.h"
#include "obstacles/ExplodeOnClick.h"
#include "obstacles/FollowThePath.h"
#include "obstacles/Reset.h"
#include "obstacles/Wall.h"
#include "obstacles/Wave.h"
#include "obstacles/attackSC.h"
#include "obstacles/ditachSc.h"
#include "obstacles/enableAnimation.h"
#include "obstacles/enemy.h"
#include "obstacles/followSc.h"
#include "obstacles/forwardSpike.h"
#include "obstacles/movingBallSc.h"
#include "obstacles/popupBallsSC.h"
#include "obstacles/rainDropSc.h"
#include "obstacles/rotateClock.h"
#include "obstacles/rotationSC.h"
#include "obstacles/shootHexa.h"
#include "obstacles/tapboxSc.h"
#include "obstacles/throwBall.h"
#include "obstacles/triggerSC.h"
#include "platform/scene/Registry.h"

namespace game {

// Ties each behaviour class to a name, and its listed members to field names, in the one shared
// registry. The names are plain strings next to member pointers, so renaming a C++ member leaves
// the content name as it was. A member without an entry, such as the follower's cached control
// points, stays outside the table and has to be worked out by the behaviour itself.
void registerObstacleComponents() {
  auto& r = eng::Registry::instance();

  // Settings and running state sit side by side here. The cached control points can stay out
  // because pointAt rebuilds them whenever pathPositions differs from what they were built from.
  // With speed 25 the follower gains 0.25 a second and covers the curve in 4 seconds.
  r.add<FollowThePath>("FollowThePath")
      .field("path", &FollowThePath::path)
      .field("speed", &FollowThePath::speed)
      .field("rotationByPath", &FollowThePath::rotationByPath)
      .field("loop", &FollowThePath::loop)
      .field("currentPathPercent", &FollowThePath::currentPathPercent)
      .field("pathPositions", &FollowThePath::pathPositions)
      .field("movingIsActive", &FollowThePath::movingIsActive)
      .op("SetPath", &FollowThePath::SetPath);
  // The wave hands its path, speed, rotationByPath and Loop to every follower it releases. Note
  // the spelling: Loop here, loop in the FollowThePath table.
  r.add<Wave>("Wave")
      .field("enemy", &Wave::enemy)
      .field("count", &Wave::count)
      .field("speed", &Wave::speed)
      .field("timeBetween", &Wave::timeBetween)
      .field("pathPoints", &Wave::pathPoints)
      .field("rotationByPath", &Wave::rotationByPath)
      .field("Loop", &Wave::Loop)
      .field("pathColor", &Wave::pathColor)
      .field("shooting", &Wave::shooting)
      .field("delay", &Wave::delay)
      .field("testMode", &Wave::testMode)
      .field("PlayOnStart", &Wave::PlayOnStart);

  r.add<EnableGravity>("EnableGravity").field("Grav", &EnableGravity::Grav);
  // Entries past the third are left as they are, and an empty entry is skipped.
  r.add<EnableSc>("EnableSc").field("enableit", &EnableSc::enableit);
  r.add<enableAnimation>("enableAnimation");
  r.add<throwBall>("throwBall").field("trig", &throwBall::trig);
  // Needs no fields: the hinge and the body are looked up on the object at the hit, and either may
  // be absent.
  r.add<DisableCollision>("DisableCollision");
  // isfall matters only together with isverticle, because the collision handler returns before
  // testing it otherwise.
  r.add<DeactTrigger>("DeactTrigger")
      .field("isverticle", &DeactTrigger::isverticle)
      .field("isfall", &DeactTrigger::isfall);
  // With ismove true from the start the object slides without waiting for a Cookie to enter its
  // trigger. A vertical, non-falling DeactTrigger on a direct child clears it again.
  r.add<attackSC>("attackSC").field("ismove", &attackSC::ismove);
  r.add<ditachSc>("ditachSc");
  r.add<triggerSC>("triggerSC");
  r.add<tapboxSc>("tapboxSc")
      .field("taps", &tapboxSc::taps)
      .field("scalingFramesLeft", &tapboxSc::scalingFramesLeft)
      .field("size", &tapboxSc::size);
  r.add<Wall>("Wall");

  r.add<rotationSC>("rotationSC").field("rot", &rotationSC::rot).field("speed", &rotationSC::speed);
  r.add<rotateClock>("rotateClock")
      .field("rot", &rotateClock::rot)
      .field("isrot", &rotateClock::isrot)
      .field("rotVar", &rotateClock::rotVar);
  r.add<forwardSpike>("forwardSpike");
  r.add<movingBallSc>("movingBallSc")
      .field("left", &movingBallSc::left)
      .field("isalive", &movingBallSc::isalive)
      .field("speed", &movingBallSc::speed);
  r.add<popupBallsSC>("popupBallsSC").field("balls", &popupBallsSC::balls).field("spawntime", &popupBallsSC::spawntime);
  r.add<rainDropSc>("rainDropSc")
      .field("raindrop", &rainDropSc::raindrop)
      .field("spawnobj", &rainDropSc::spawnobj)
      .field("RainIntensity", &rainDropSc::RainIntensity)
      .field("count", &rainDropSc::count)
      .field("startRain", &rainDropSc::startRain);
  r.add<followSc>("followSc").field("player", &followSc::player).field("ismove", &followSc::ismove);

  r.add<enemy>("enemy").field("target", &enemy::target).field("speed", &enemy::speed);
  r.add<shootHexa>("shootHexa")
      .field("prefab", &shootHexa::prefab)
      .field("spawnpoint", &shootHexa::spawnpoint)
      .field("spawnit", &shootHexa::spawnit)
      .field("count", &shootHexa::count)
      .field("rotCount", &shootHexa::rotCount)
      .field("startspawn", &shootHexa::startspawn);

  // Needs no fields: Start fetches the fragmenter from the same object, and each tap looks up the
  // explosion push.
  r.add<ExplodeOnClick>("ExplodeOnClick");
  r.add<Reset>("Reset");
}

}  // namespace game
