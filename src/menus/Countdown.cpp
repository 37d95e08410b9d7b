// The countdown label's lines, one after another in scaled time, then out of sight.
#include "menus/Countdown.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Ui.h"

namespace game {

void Countdown::Start() { StartSequence(Run()); }

eng::Sequence Countdown::Run() {
  auto* label = gameObject().getComponent<eng::Text>();
  for (const std::string& line : lines) {
    if (label) label->text = line;
    co_await eng::WaitSeconds{secondsPerLine};
  }
  gameObject().setActive(false);
}

}  // namespace game
