// The world behind the course: a backdrop panel behind every section, its look chosen by the
// section's level (each block of levels its own) or, behind a bonus section, a look of its own.
#pragma once
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace game {

class LevelBackdrop : public eng::Behaviour {
 public:
  using ObjectRef = eng::Ref<eng::GameObject>;

  // One look per block of `blockSize` levels, in order, starting again after the last.
  std::vector<ObjectRef> looks;
  // The look behind the bonus sections.
  ObjectRef bonusLook;
  int blockSize = 10;
  // Panels kept at once; the oldest goes when another is placed (sections live three at a time).
  int panelsKept = 4;

  void Start() override;
  void Update() override;

  // The look behind a section at `level`: the bonus look behind a bonus section, otherwise its block's.
  const eng::GameObject* lookFor(int level, bool bonus = false) const;
  const std::vector<ObjectRef>& panels() const { return panels_; }

 private:
  void place(int level, bool bonus, float originY);

  ObjectRef lastSection_;
  std::vector<ObjectRef> panels_;
};

}  // namespace game
