// Collecting and fading the colours of an interface object.
#include "feedback/Fade.h"

#include "platform/ui/Ui.h"

namespace game {

void Fade::collect(eng::GameObject& root) {
  if (auto* t = root.getComponent<eng::Text>()) parts_.push_back({&t->color, t->color.a});
  if (auto* i = root.getComponent<eng::Image>()) parts_.push_back({&i->color, i->color.a});
  for (size_t c = 0; c < root.childCount(); ++c) collect(*root.child(c));
}

void Fade::set(float share) {
  for (const Part& p : parts_) p.color->a = p.alpha * share;
}

}  // namespace game
