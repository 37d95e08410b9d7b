// How the game answers the player, on the real content: sounds for taps, gems (rising through a
// streak), knocks on the shield, the revive panel, a best score and an unlock, all silenced by the
// sound switch; vibration on knocks, the revive panel and the burst; the "+1" over each gem, the
// shield's squash, the banner every ten levels and the burst's shake — all of it drawn or heard only.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "feedback/BurstShake.h"
#include "feedback/FloatingText.h"
#include "feedback/GameSounds.h"
#include "feedback/LevelBanner.h"
#include "feedback/ShieldFeel.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/device/Vibration.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "support/Launch.h"

using testing_support::Launch;
using testing_support::LaunchOptions;
using testing_support::Stored;

namespace {

// Launches the whole game with chosen stored values, plays it through its own controls and staged
// collisions, and checks the feedback that follows. Played adds a recorder for vibration and
// shortcuts to the parts under test, while tests that need other stored values use Launch
// directly. Effects show only after frames have run, so a test stages an event, advances a few
// frames and then looks. Each Played or Launch is a separate game, so cases share no state.
struct Played {
  explicit Played(int music)
      : game(Stored{.ints = {{"gamesplay", 4}, {"music", music}}},
             LaunchOptions{
                 .firstSystems = [this](eng::Engine& e) { buzzes = &e.addSystem<eng::RecordingVibrator>(); }}) {}
  // Must stay declared before game. Members are initialised in order, so the null is in place
  // before the launch receives the callback that stores the recorder here; the other way round, it
  // could wipe the pointer out. The callback also captures this, so a Played has to stay where it
  // was built.
  eng::RecordingVibrator* buzzes = nullptr;
  Launch game;

  // Searched for anew at each call, so it follows a change of scene. The result is dereferenced
  // unchecked, so the current scene must hold one.
  game::GameSounds& sounds() { return *game.engine().scene().findObjectOfType<game::GameSounds>(); }
  game::ShieldFeel& feel() { return *game.shield().gameObject().getComponent<game::ShieldFeel>(); }
  // Lists clips by whether their source is playing, not by whether it can be heard, so a muted
  // source still counts. The clip named "music" is left out.
  std::vector<std::string> playing() {
    std::vector<std::string> names;
    for (auto* s : game.engine().scene().findObjectsOfType<eng::AudioSource>())
      if (s->isPlaying() && s->clip != "music") names.push_back(s->clip);
    return names;
  }
  // A loose ball thrown at the shield from just above it.
  eng::GameObject& throwAtShield(float speed) {
    eng::GameObject& ball = game.engine().scene().create("Ball");
    // The ball's centre starts 0.45 above the shield's and its radius is 0.2, so its lowest point
    // is 0.25 above the shield's centre.
    ball.transform().setPosition(game.shield().transform().position() + eng::Vec3{0, 0.45f, 0});
    ball.addComponent<eng::CircleCollider2D>()->setRadius(0.2f);
    auto* body = ball.addComponent<eng::Rigidbody2D>();
    // Without gravity the ball keeps the speed it was given until it touches, so the speed
    // argument alone decides how hard the knock is.
    body->setGravityScale(0);
    body->setVelocity({0, -speed});
    return ball;
  }
};

TEST(FeedbackScenario, TheSoundSwitchSilencesEverySoundAndEveryBuzz) {
  for (int music : {1, 2}) {
    SCOPED_TRACE("music " + std::to_string(music));
    // A stored value of 2 means the switch is off, and 1 means it is on.
    const bool on = music != 2;
    Played p(music);
    p.game.play();
    EXPECT_EQ(p.sounds().tap->isPlaying(), on) << "a tap on a control";

    p.game.gemAtShield();
    p.game.frames(2);
    EXPECT_EQ(p.sounds().gem->isPlaying(), on) << "a gem taken";

    p.game.climb().cameraSpeed = 0;
    p.throwAtShield(6);
    p.game.frames(3);
    EXPECT_EQ(p.sounds().hit->isPlaying(), on) << "a knock on the shield";

    p.game.dropObstacleOnCookie();
    p.game.frames(2);
    ASSERT_TRUE(p.game.shown(p.game.levels().StartAgain));
    EXPECT_EQ(p.sounds().revive->isPlaying(), on) << "the revive panel";

    // Turning the revive down is what bursts the cookie here; until this tap the panel holds the
    // run.
    p.game.tap("explodeCookie");
    p.game.frames(3);
    ASSERT_TRUE(p.game.cookie().burst());
    if (on) {
      // The whole list is compared, in order, so a stray buzz from the tap or the gem would fail
      // the test as surely as a missing one.
      const std::vector<std::vector<int>> expected = {{15}, {45}, {70, 40, 110}};
      EXPECT_EQ(p.buzzes->patterns(), expected) << "a knock, the revive panel, the burst";
    } else {
      EXPECT_TRUE(p.playing().empty()) << "nothing but the handle's run sound, which the switch keeps off itself";
      EXPECT_TRUE(p.buzzes->patterns().empty());
    }
  }
}

TEST(FeedbackScenario, ABestScoreAndAnUnlockHaveTheirSoundsWhileTheSoundIsOn) {
  struct Case {
    int music, best;
    bool heard;
  };
  // The summary of a run of 120: a tie with the best, a lower score, a tie with the sound off.
  for (const Case& c : {Case{1, 120, true}, Case{1, 150, false}, Case{2, 120, false}}) {
    SCOPED_TRACE("music " + std::to_string(c.music) + ", best " + std::to_string(c.best));
    // The store is filled before the launch and the sound is checked with no frame run by the
    // test, so it has to start during the launch itself.
    Launch g(Stored{.ints = {{"music", c.music}, {"isScore", 2}, {"score", 120}, {"BestScore", c.best}}});
    game::GameSounds& sounds = *g.engine().scene().findObjectOfType<game::GameSounds>();
    EXPECT_EQ(sounds.best->isPlaying(), c.heard);
  }

  for (int music : {1, 2}) {
    SCOPED_TRACE("music " + std::to_string(music));
    // This first game serves only to read the price. The second then starts with exactly that many
    // gems, so a balance of 0 proves that the full price was paid.
    Launch probe;
    const int item = 1;  // a character bought with gems
    const int price = probe.shop().Charprice[item];
    Launch g(Stored{.ints = {{"music", music}}, .gems = price});
    game::GameSounds& sounds = *g.engine().scene().findObjectOfType<game::GameSounds>();
    ASSERT_TRUE(g.tap("showCart"));
    ASSERT_TRUE(g.tap("characterSelect " + std::to_string(item)));
    EXPECT_FALSE(sounds.unlock->isPlaying()) << "looking at an item is no unlock";
    ASSERT_TRUE(g.tap("BuyProd"));
    ASSERT_EQ(g.balance(), 0) << "bought";
    EXPECT_EQ(sounds.unlock->isPlaying(), music != 2);
  }
}

TEST(FeedbackScenario, TheSoundSwitchControlIsHeardWhenItTurnsTheSoundOn) {
  Played p(1);
  // The switch has to change before the tap's sound is decided. If the sound came first, both
  // expectations here would turn round.
  ASSERT_TRUE(p.game.tap("toggleMusic"));
  EXPECT_FALSE(p.sounds().tap->isPlaying()) << "the tap that switches the sound off is already silent";
  ASSERT_TRUE(p.game.tap("toggleMusic"));
  EXPECT_TRUE(p.sounds().tap->isPlaying()) << "the tap that switches it on is heard";
}

TEST(FeedbackScenario, TheScoresScreensControlsTapToo) {
  Played p(1);
  ASSERT_TRUE(p.game.tap("showLeaderBoard"));
  ASSERT_EQ(p.game.engine().sceneIndex(), 1);
  // The leaderboard link keeps the scores screen up (the device only notes the address).
  ASSERT_TRUE(p.game.tap("OpenurlLink https://vantelo.example/brivolt/leaderboard"));
  // Looked up as a pointer, since sounds() would dereference a null before the assertion could
  // report it.
  auto* sounds = p.game.engine().scene().findObjectOfType<game::GameSounds>();
  ASSERT_NE(sounds, nullptr) << "the scores screen has the game's sounds";
  EXPECT_TRUE(sounds->tap->isPlaying());
}

TEST(FeedbackScenario, TheSwitchTurnedOffOnTheStartScreenSilencesTheNextRunsMusicAtOnce) {
  Played p(1);
  ASSERT_TRUE(p.game.tap("toggleMusic"));
  p.game.play();
  p.game.frames(2);
  // A source can be playing and still be missing from heardVoices. Both are checked, because a
  // source that had merely stopped would also leave the list empty.
  auto* music = p.game.shield().gameObject().getComponent<eng::AudioSource>();
  EXPECT_TRUE(music->isPlaying()) << "the shield read the switch before it was turned off";
  EXPECT_TRUE(eng::heardVoices(p.game.engine()).empty()) << "yet nothing is heard";

  // The same steps without the switch give two voices, so the empty list above is due to the
  // switch and not to a run that has no sound.
  Played again(1);
  again.game.play();
  again.game.frames(2);
  EXPECT_EQ(eng::heardVoices(again.game.engine()).size(), 2u) << "the music and the play control's tap";
}

TEST(FeedbackScenario, GemsInQuickSuccessionRingHigherAndEachShowsAPlusOne) {
  Played p(1);
  p.game.play();
  p.game.climb().cameraSpeed = 0;
  // Searches again at each call, because labels come and go between frames and an earlier list
  // could hold dead pointers.
  auto plusOnes = [&] { return p.game.engine().scene().findObjectsOfType<game::FloatingText>(); };
  std::vector<float> pitches;
  for (int i = 0; i < 4; ++i) {
    // Waits a little longer than the streak allows, so the fourth gem starts over: the expected
    // pitches are 1, about 1.059, about 1.122 and 1 again.
    if (i == 3) p.game.seconds(p.sounds().streakSeconds + 0.1);  // a pause ends the streak
    eng::GameObject& gem = p.game.gemAtShield();
    // Taken before the frames run, because the gem is collected in them and its position can't be
    // relied on afterwards.
    const eng::Vec3 at = eng::Camera::main()->worldToScreenPoint(gem.transform().position());
    p.game.frames(2);
    pitches.push_back(p.sounds().gem->pitch);
    if (i == 0) {
      ASSERT_EQ(plusOnes().size(), 1u);
      eng::GameObject& label = plusOnes()[0]->gameObject();
      EXPECT_EQ(label.getComponent<eng::Text>()->text, "+1");
      EXPECT_NEAR(label.transform().position().x, at.x, 1);
      // Screen y grows downwards, so a smaller value is higher up.
      EXPECT_LT(label.transform().position().y, at.y) << "it floats up from where the gem was";
    }
  }
  const float semitone = std::pow(2.0f, 1.0f / 12);
  EXPECT_FLOAT_EQ(pitches[0], 1);
  EXPECT_NEAR(pitches[1], semitone, 1e-4);
  EXPECT_NEAR(pitches[2], semitone * semitone, 1e-4);
  EXPECT_FLOAT_EQ(pitches[3], 1);
  // Forty steps are held to 12 semitones, and 2 to the power 12/12 is 2.
  EXPECT_FLOAT_EQ(game::GameSounds::streakPitch(40, 12), 2) << "a long streak tops out an octave up";

  p.game.seconds(1);
  EXPECT_TRUE(plusOnes().empty()) << "each \"+1\" goes after its moment";
  EXPECT_EQ(p.game.levels().GemTxt->text, "4") << "the gems still count as before";
}

TEST(FeedbackScenario, AKnockSquashesTheDrawnShieldOnlyAndANudgeDoesNothing) {
  Played p(1);
  p.game.play();
  p.game.climb().cameraSpeed = 0;
  game::ShieldFeel& feel = p.feel();
  eng::GameObject& shield = p.game.shield().gameObject();
  auto* sprite = shield.getComponent<eng::SpriteRenderer>();
  auto* box = shield.getComponent<eng::BoxCollider2D>();
  // Kept from before the first touch, as the measure for both the squash and the exact return.
  const eng::Vec2 rest = sprite->size, collider = box->size();
  const eng::Vec3 scale = shield.transform().localScale(), place = shield.transform().position();

  // The nudge at 0.3 and the knock at 6 lie on either side of the speed that counts as a knock.
  eng::GameObject& slow = p.throwAtShield(0.3f);
  p.game.frames(10);
  EXPECT_EQ(sprite->size, rest) << "a slow touch is no knock";
  EXPECT_TRUE(p.buzzes->patterns().empty());
  // Removed so that the slow ball can't touch the shield, or the next ball, during the real knock.
  p.game.engine().scene().destroy(&slow);

  p.game.seconds(0.5);
  p.throwAtShield(6);
  p.game.frames(3);
  EXPECT_GT(feel.squash(), 0);
  EXPECT_LT(sprite->size.y, rest.y * 0.9f) << "flattened";
  EXPECT_GT(sprite->size.x, rest.x) << "and wider";
  EXPECT_EQ(box->size(), collider) << "what the physics sees stays as it was";
  EXPECT_EQ(shield.transform().localScale(), scale);
  EXPECT_NEAR(shield.transform().position().y, place.y, 1e-4);
  // One entry although several frames have passed since the throw: a knock buzzes once, not for
  // every frame of contact.
  EXPECT_EQ(p.buzzes->patterns(), (std::vector<std::vector<int>>{{15}}));

  p.game.seconds(feel.squashSeconds + 0.05);
  EXPECT_EQ(sprite->size, rest) << "and springs back";
}

TEST(FeedbackScenario, ABannerMarksEveryTenthLevelReachedInARun) {
  Played p(1);
  auto& banner = *p.game.engine().scene().findObjectOfType<game::LevelBanner>();
  game::LevelsManager& levels = p.game.levels();
  // Set before play, so the run begins on 10 and the banner must not take that for an arrival.
  levels.currentLevel = 10;
  p.game.play();  // a run that starts at a round level has not reached it
  p.game.frames(3);
  EXPECT_EQ(banner.showing(), 0);
  // Steps on to a round level, off it and on to the next one. Level 10 counts this time because
  // the run comes to it from 9.
  for (int level : {9, 10, 11, 19, 20}) {
    levels.currentLevel = level;
    p.game.frames(2);
    const bool round = level % 10 == 0;
    // showing() gives the level on the banner, or 0 when there is none.
    EXPECT_EQ(banner.showing(), round ? level : 0) << level;
    EXPECT_EQ(p.game.shown(banner.banner), round) << level;
    if (round) {
      EXPECT_EQ(banner.label->text, "Level " + std::to_string(level));
      // Asked at the middle of the visible banner, where a control that took taps would be found.
      EXPECT_FALSE(eng::ui::pointerOverInterface(eng::ui::screenRect(*banner.banner).center()))
          << "taps go through it to the run";
      p.game.seconds(banner.seconds + 0.1);
      EXPECT_FALSE(p.game.shown(banner.banner)) << "it goes after its moment";
    }
  }
}

TEST(FeedbackScenario, TheBurstShakesThePictureButNotTheCamera) {
  Played p(1);
  // With no chances left the obstacle bursts the cookie at once, with no revive panel in between.
  p.game.levels().chances = 0;
  p.game.play();
  eng::GameObject& camObject = p.game.find("Main Camera");
  eng::Camera& cam = *camObject.getComponent<eng::Camera>();
  auto& shake = *camObject.getComponent<game::BurstShake>();
  // Stops the camera's own travel, so a change in its position below could only come from the
  // shake.
  p.game.climb().cameraSpeed = 0;
  const eng::Vec3 camAt = camObject.transform().position();
  // An arbitrary point in the world, projected before the burst; it must land on the same spot
  // throughout the shake.
  const eng::Vec3 screen = cam.worldToScreenPoint({1, 2, 0});

  p.game.dropObstacleOnCookie();
  p.game.frames(3);
  ASSERT_TRUE(p.game.cookie().burst());
  EXPECT_TRUE(shake.shaking());
  float largest = 0;
  for (int i = 0; i < 10; ++i) {
    // Keeps the largest offset of ten frames, because a shake can pass close to zero in any one of
    // them.
    largest = std::max(largest, std::hypot(cam.drawOffset.x, cam.drawOffset.y));
    EXPECT_EQ(cam.worldToScreenPoint({1, 2, 0}), screen) << "conversions see the camera where it is";
    EXPECT_EQ(camObject.transform().position(), camAt);
    p.game.frames(1);
  }
  EXPECT_GT(largest, 0.05f);
  // Some of the shake has already gone by in the frames above, so waiting its full length again
  // leads past its end. The offset must then be exactly zero.
  p.game.seconds(shake.seconds);
  EXPECT_EQ(cam.drawOffset, eng::Vec2{}) << "the shake settles";
}

}  // namespace
