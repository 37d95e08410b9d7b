// The game's short sounds: control taps, gems (rising through a quick streak), knocks on the
// shield, the revive panel, an unlock or purchase and a best score.
#pragma once
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Behaviour.h"

namespace game {

// Each sound has a source of its own in the scene; all of them keep quiet while the sound switch is off.
class GameSounds : public eng::Behaviour {
 public:
  eng::Ref<eng::AudioSource> tap, gem, hit, revive, unlock, best;
  // Gems taken less than this many seconds apart are a streak; each one in it rings a semitone higher.
  float streakSeconds = 0.8f;
  // Semitones the gem's chime climbs at most.
  int streakTop = 12;

  // The one in the current scene, or nullptr.
  static GameSounds* inScene();
  // The pitch of the gem chime `streak` gems into a streak (0 for the first).
  static float streakPitch(int streak, int top);

  // Listens to every tap on a control (and stops listening when it goes).
  void Awake() override;
  void OnDestroy() override;
  // Keeps everything the engine plays unheard while the switch is off, the run's music too: the
  // shield reads the switch only when it is created, so a switch turned off on the start screen
  // would otherwise leave the next run's music playing.
  void Update() override;

  // Plays `source` from its start at `pitch` when the sound is on; false when it stays quiet.
  bool play(eng::AudioSource* source, float pitch = 1);
  // The same by the name of the sound ("tap", "gem", "hit", "revive", "unlock", "best").
  bool play(std::string_view name);
  // A gem taken now: its chime, higher for each gem of the streak.
  void gemTaken();
  int streak() const { return streak_; }

 private:
  eng::AudioSource* byName(std::string_view name) const;
  int streak_ = 0;
  double lastGem_ = -1e9;
};

}  // namespace game
