// Sampling keyframed tracks and writing them onto transforms and colours.
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/render/Sprite.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Ui.h"

namespace eng {

float applyEase(Ease ease, float t) {
  t = clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::EaseIn:
      return t * t;
    case Ease::EaseOut:
      return 1 - (1 - t) * (1 - t);
    case Ease::EaseInOut:
      // Two parabolas meeting at the midpoint: 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives
      // 0.875.
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::Step:
      // Holds the earlier key's value through the whole segment and jumps only at its end.
      return t < 1 ? 0.0f : 1.0f;
  }
  return t;
}

std::array<float, 4> AnimTrack::sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  // Past these two returns, time lies strictly between the first and last keys, so the walk below
  // stops on a valid index. Of keys sharing one time, the last wins.
  if (time >= keys.back().time) return keys.back().value;
  // First key later than `time`; keys are few, a linear walk is plenty.
  size_t i = 1;
  while (i < keys.size() && keys[i].time <= time) ++i;
  const Keyframe& a = keys[i - 1];
  const Keyframe& b = keys[i];
  float span = b.time - a.time;
  // With keys at 1 s and 3 s, values 0 and 10 and EaseIn, time 1.5 gives progress 0.25, u 0.0625
  // and a result of 0.625.
  float u = applyEase(b.ease, span > 0 ? (time - a.time) / span : 1.0f);
  std::array<float, 4> out{};
  for (size_t k = 0; k < 4; ++k) out[k] = a.value[k] + (b.value[k] - a.value[k]) * u;
  return out;
}

namespace {
void setColor(Color& c, const std::array<float, 4>& v, AnimProperty property) {
  if (property == AnimProperty::Alpha) {
    // An alpha track keeps its value in slot 0, not slot 3; red, green and blue stay as they are.
    c.a = v[0];
  } else {
    c = {v[0], v[1], v[2], v[3]};
  }
}
}  // namespace

void AnimTrack::apply(GameObject& root, float time) const {
  // Without this, the zeros that sample returns for an empty track would be written, shrinking a
  // scale to nothing.
  if (keys.empty()) return;
  GameObject* target = this->target.empty() ? &root : root.findChild(this->target);
  if (!target) return;  // a child that is gone is simply not animated
  std::array<float, 4> v = sample(time);
  Transform& t = target->transform();
  switch (property) {
    case AnimProperty::Position:
    case AnimProperty::Scale: {
      Vec3 now = property == AnimProperty::Position ? t.localPosition() : t.localScale();
      // A two-component key keeps the z the transform has now.
      Vec3 next{v[0], v[1], components >= 3 ? v[2] : now.z};
      if (property == AnimProperty::Position)
        t.setLocalPosition(next);
      else
        t.setLocalScale(next);
      break;
    }
    case AnimProperty::Rotation:
      t.setLocalRotation(v[0]);
      break;
    case AnimProperty::Color:
    case AnimProperty::Alpha:
      for (auto* r : target->getComponents<SpriteRenderer>()) setColor(r->color, v, property);
      for (auto* r : target->getComponents<Image>()) setColor(r->color, v, property);
      for (auto* r : target->getComponents<Text>()) setColor(r->color, v, property);
      break;
  }
}

}  // namespace eng
