// Playing the game's short sounds, following the sound switch.
#include "feedback/GameSounds.h"

#include <algorithm>
#include <cmath>

#include "feedback/SoundSwitch.h"
#include "platform/Engine.h"
#include "platform/ui/UiInputSystem.h"

namespace game {

// Plays the scene's short sounds through play(), which checks the sound switch at each request.
// Clicks reach it through a listener set in Awake() and cleared in OnDestroy(), gems through
// gemTaken(), which keeps the streak that raises the pitch.
GameSounds* GameSounds::inScene() {
  return eng::Engine::exists() ? eng::scene().findObjectOfType<GameSounds>() : nullptr;
}

// Twelve semitones double the pitch: with a top of 12, streak 6 gives about 1.41, and 12 or 15
// both give 2. A negative top counts as 0, since std::clamp needs its bounds in order.
float GameSounds::streakPitch(int streak, int top) {
  return std::pow(2.0f, static_cast<float>(std::clamp(streak, 0, std::max(0, top))) / 12.0f);
}

void GameSounds::Awake() {
  if (auto* ui = eng::engine().system<eng::UiInputSystem>())
    ui->setClickListener(this, [this](eng::Button&) { play(tap.get()); });
}

void GameSounds::OnDestroy() {
  if (eng::Engine::exists())
    if (auto* ui = eng::engine().system<eng::UiInputSystem>()) ui->clearClickListener(this);
}

void GameSounds::Update() { eng::setAudioMuted(eng::engine(), !soundOn()); }

bool GameSounds::play(eng::AudioSource* source, float pitch) {
  if (!source || !soundOn()) return false;
  source->pitch = pitch;
  source->play();
  return source->isPlaying();
}

bool GameSounds::play(std::string_view name) { return play(byName(name)); }

void GameSounds::gemTaken() {
  // Real time: a streak is what the player hears, whatever the game's clock does.
  const double now = eng::time().realtime();
  // lastGem_ starts far in the past, so the first gem begins at 0.
  streak_ = now - lastGem_ < streakSeconds ? streak_ + 1 : 0;
  lastGem_ = now;
  play(gem.get(), streakPitch(streak_, streakTop));
}

eng::AudioSource* GameSounds::byName(std::string_view name) const {
  const std::pair<std::string_view, const eng::Ref<eng::AudioSource>*> all[] = {
      {"tap", &tap}, {"gem", &gem}, {"hit", &hit}, {"revive", &revive}, {"unlock", &unlock}, {"best", &best}};
  for (const auto& [n, source] : all)
    if (n == name) return source->get();
  return nullptr;
}

}  // namespace game
