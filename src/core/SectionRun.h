// Playing one level section alone: the run's normal start without the intro, the named section as
// the whole course, and the run's end when the cookie reaches the section's top, is hit or is caught.
#pragma once
#include <optional>
#include <string>

#include "core/SectionFiles.h"
#include "platform/Engine.h"

namespace game {

class SectionRun : public eng::System {
 public:
  enum class Outcome { None, Survived, Hit, Caught };

  // `level` sets the level the run shows (the shield's band follows it); without one, the level at
  // which the section's pool joins the course: 1 for veryEasy, the thresholds of Easy, Medium, Hard
  // and complex, and 10, 20, 30, 40 for the bonus sections.
  SectionRun(SectionFile section, std::optional<int> level);

  // Must run before the autoplay player, which would otherwise tap play on the start screen.
  void beginFrame() override;
  void lateUpdate(float dt) override;
  void sceneUnloading() override;

  // The shield took `gem`; it counts when the gem belongs to the section.
  void gemTaken(const eng::GameObject& gem);

  // After the end, hold the last frame a moment and play the section again (the desktop window).
  void setReplay(bool on) { replay_ = on; }

  bool finished() const { return outcome_ != Outcome::None; }
  Outcome outcome() const { return outcome_; }
  const SectionFile& section() const { return section_; }
  int level() const { return level_; }
  // From the cookie's entry into the section to the end (or to now).
  double secondsInSection() const;
  int gemsTaken() const { return gems_; }

 private:
  void begin();
  void finish(Outcome outcome);

  SectionFile section_;
  std::optional<int> chosenLevel_;
  int level_ = 0;
  bool begun_ = false;
  eng::Ref<eng::GameObject> placed_;
  float origin_ = 0, top_ = 0;
  double enteredAt_ = -1, endedAt_ = -1;
  int gems_ = 0;
  Outcome outcome_ = Outcome::None;
  bool replay_ = false;
  double holdLeft_ = 0;
};

// Tells the section run of the current engine, if there is one, that the shield took `gem`.
void noteGemTaken(const eng::GameObject& gem);

}  // namespace game
