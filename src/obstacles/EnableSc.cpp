// Hides its three parts before the first frame and shows them at the shield's entry.
#include "obstacles/EnableSc.h"

#include <algorithm>

#include "obstacles/Tags.h"

namespace game {

void EnableSc::showFirstThree(bool shown) {
  for (size_t i = 0; i < std::min<size_t>(3, enableit.size()); ++i)
    if (enableit[i]) enableit[i]->setActive(shown);
}

void EnableSc::Start() { showFirstThree(false); }

void EnableSc::OnTriggerEnter2D(const eng::Contact2D& c) {
  if (touchedBy(c, kHandleTag)) showFirstThree(true);
}

}  // namespace game
