// The dots follow the countdown; it starts over from 5 in the first frame below 1.
#include "menus/loadingSc.h"

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Ui.h"

namespace game {

void loadingSc::Update() {
  count -= eng::time().deltaTime();
  auto* label = gameObject().getComponent<eng::Text>();
  auto say = [label](const char* dots) {
    if (label) label->text = dots;
  };
  if (count >= 4) {
    say(".");
  } else if (count >= 3) {
    say("..");
  } else if (count >= 2) {
    say("...");
  } else if (count >= 1) {
    say("....");
  } else if (count >= 0) {
    count = 5;
  }
}

}  // namespace game
