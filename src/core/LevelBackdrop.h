// The world behind the course: a backdrop panel behind every section, its look chosen by the
// section's level (each block of levels its own, the bonus levels one of their own).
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
  // The look behind the bonus sections, at `bonusLevels`.
  ObjectRef bonusLook;
  std::vector<int> bonusLevels;
  int blockSize = 10;
  // Panels kept at once; the oldest goes when another is placed (sections live three at a time).
  int panelsKept = 4;

  void Start() override;
  void Update() override;

  // The look for a level: the bonus look at a bonus level, otherwise its block's.
  const eng::GameObject* lookFor(int level) const;
  const std::vector<ObjectRef>& panels() const { return panels_; }

 private:
  void place(int level, float originY);

  ObjectRef lastSection_;
  std::vector<ObjectRef> panels_;
};

}  // namespace game
