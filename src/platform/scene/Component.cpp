// Component basics: owner access and the enabled switch.
#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

namespace eng {

// Gives a component access to its owner's transform and reports changes of its live state to the
// onActiveChanged hook.
Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::className() const {
  static const std::string unnamed = "Component";
  return classInfo_ ? classInfo_->name : unnamed;
}

bool Component::isLive() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && !owner_->pendingDestroy();
}

void Component::setEnabled(bool on) {
  if (on == enabled_) return;
  bool wasLive = isLive();
  enabled_ = on;
  // Enabling a component on an inactive object flips the flag but calls no hook, since it is not
  // live before or after.
  if (attached_ && wasLive != isLive()) onActiveChanged(isLive());
}

}  // namespace eng
