// Field tables of the game's feedback: sounds, vibration and the in-run touches.
#include "core/GameComponents.h"
#include "feedback/BurstShake.h"
#include "feedback/FloatingText.h"
#include "feedback/GameSounds.h"
#include "feedback/LevelBanner.h"
#include "feedback/ShieldFeel.h"
#include "feedback/SoundOnShow.h"
#include "platform/scene/Registry.h"

namespace game {

// Ties the text names of the feedback behaviours' settings to their C++ members in the engine's
// registry. The names are plain strings, so renaming a member leaves its registered name as it
// was. Running state such as a streak or an age has no entry.
void registerFeedbackComponents() {
  auto& r = eng::Registry::instance();
  r.add<GameSounds>("GameSounds")
      .field("tap", &GameSounds::tap)
      .field("gem", &GameSounds::gem)
      .field("hit", &GameSounds::hit)
      .field("revive", &GameSounds::revive)
      .field("unlock", &GameSounds::unlock)
      .field("best", &GameSounds::best)
      .field("streakSeconds", &GameSounds::streakSeconds)
      .field("streakTop", &GameSounds::streakTop);
  // `sound` has to be a name GameSounds::byName knows; another one plays nothing, though the buzz
  // still goes out.
  r.add<SoundOnShow>("SoundOnShow").field("sound", &SoundOnShow::sound).field("buzz", &SoundOnShow::buzz);
  r.add<ShieldFeel>("ShieldFeel")
      .field("plusOne", &ShieldFeel::plusOne)
      .field("canvas", &ShieldFeel::canvas)
      .field("squashSeconds", &ShieldFeel::squashSeconds)
      .field("squashDepth", &ShieldFeel::squashDepth)
      .field("knockSpeed", &ShieldFeel::knockSpeed)
      .field("knockGap", &ShieldFeel::knockGap)
      .field("knockBuzzMs", &ShieldFeel::knockBuzzMs);
  // `rise` is the whole distance: 150 over 0.75 seconds starts at 400 a second and slows evenly to
  // 0.
  r.add<FloatingText>("FloatingText").field("rise", &FloatingText::rise).field("seconds", &FloatingText::seconds);
  // `every` at 0 or below turns the banner off.
  r.add<LevelBanner>("LevelBanner")
      .field("banner", &LevelBanner::banner)
      .field("label", &LevelBanner::label)
      .field("every", &LevelBanner::every)
      .field("seconds", &LevelBanner::seconds);
  r.add<BurstShake>("BurstShake")
      .field("seconds", &BurstShake::seconds)
      .field("amplitude", &BurstShake::amplitude)
      .field("buzz", &BurstShake::buzz);
}

}  // namespace game
