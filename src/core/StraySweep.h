// Spawned obstacles that have left the course for good (shots, fountain balls, rain drops, loose
// parts): far below the view or far to its side and moving away, they can never be seen or touch
// anything seen again, so they are destroyed instead of being simulated for the rest of the run.
#pragma once
#include <memory>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace game {

class StraySweep {
 public:
  // How far outside the view a stray must be: three sections of the course. The camera only
  // climbs, nothing in the course bounces, and what lies that far down is the oldest section at
  // most, which never comes back into view.
  static constexpr float kMargin = 48;

  // Destroys every root object of the scene tagged "Obstacle" with a physics body that is more than
  // kMargin below the view and not rising, or more than kMargin to its side and not coming back.
  void sweep(eng::Vec2 viewLo, eng::Vec2 viewHi);

 private:
  struct Seen {
    const void* key = nullptr;
    std::shared_ptr<eng::LifeToken> pin;  // keeps the key from being reused while remembered
    eng::Vec2 at{};
  };
  // Where each candidate was at the last sweep: what moves it (a body, a behaviour moving its
  // transform) shows only in its positions. Kept in the order of the scene's roots, which keep
  // theirs from one sweep to the next, so the last sweep's list is read along with them.
  std::vector<Seen> last_, next_;
  Seen* lastSeen(const void* key, size_t& cursor);
  // The roots tagged "Obstacle" with a body, in the roots' order, as of one state of the scene's
  // tree and tags: most frames add or remove nothing, so the roots are not all looked over again.
  struct Candidates {
    unsigned long serial = 0, structure = ~0ul, lookup = ~0ul;
    std::vector<eng::GameObject*> roots;
  } candidates_;
  const std::vector<eng::GameObject*>& candidates();
};

}  // namespace game
