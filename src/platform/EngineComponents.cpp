// One place that lists every built-in component class of the engine.
#include "platform/EngineComponents.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/PanelRewardedVideos.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderComponents.h"

namespace eng {

void registerEngineComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  registerRenderComponents();
  registerDeviceComponents();
  registerPhysicsComponents();
  registerAnimationComponents();
  registerAudioComponents();
}

}  // namespace eng
