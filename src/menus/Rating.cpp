// Star colouring: every star white, then the first `star` yellow.
#include "menus/Rating.h"

#include "platform/ui/Ui.h"

namespace game {

namespace {
void tint(const eng::Ref<eng::GameObject>& star, eng::Color colour) {
  if (!star) return;
  if (auto* image = star->getComponent<eng::Image>()) image->color = colour;
}
}  // namespace

void Rating::RateStar(int star) {
  for (auto& s : stars) tint(s, kUnpicked);
  for (int i = 0; i < star && i < static_cast<int>(stars.size()); ++i) tint(stars[i], kPicked);
}

}  // namespace game
