// Sound sources: play, pause and resume, stop, looping, switched-off and hidden sources, the
// clock under time scale 0, clip errors in content, and the mixer that feeds the device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundClip.h"
#include "support/TestContent.h"

using namespace eng;
using testing_support::TestContent;

namespace {

// Frame length in seconds. The times the tests run are multiples of it, so 1.0 s is 50 frames and
// 0.5 s is 25.
constexpr double kFrame = 0.02;

// The 1e-9 slack absorbs rounding in the summed t: without it, a sum that lands a hair below the
// wanted time would add one frame too many, and the clock checks would be 0.02 off.
void run(Engine& engine, double seconds) {
  for (double t = 0; t < seconds - 1e-9; t += kFrame) engine.frame(kFrame);
}

// A content folder with the game's own sounds in it.
struct SoundContent : TestContent {
  // The base class writes the scene first, then the sounds folder is made, because copy_file does
  // not create directories and throws when it fails.
  explicit SoundContent(const std::string& scene) : TestContent(scene) {
    std::filesystem::create_directories(path() / "sounds");
    for (const char* name : {"music", "gem"})
      std::filesystem::copy_file(soundFile(BRIVOLT_CONTENT_DIR, name), soundFile(path(), name));
  }
};

struct AudioSourceTest : ::testing::Test {
  // The scenes name their components by class, so the registration has to be done before a scene
  // is loaded.
  void SetUp() override { registerEngineComponents(); }
  // Audio goes in before the scene loads, so that a playOnAwake source can start during the load
  // itself. The tests declare the content before the engine, which means the engine is destroyed
  // first and its folder object outlives it.
  std::unique_ptr<Engine> start(const TestContent& content) {
    auto engine = std::make_unique<Engine>(content.path());
    installAudio(*engine);
    engine->loadSceneNow(0);
    return engine;
  }
};

// Walks one source through its states in a single run, so each step starts from the clock the
// previous one left behind.
TEST_F(AudioSourceTest, PauseResumesWherePlayStartsOverAndStopRewinds) {
  SoundContent content(
      R"({"objects": [{"name": "Shield", "components": [{"class": "AudioSource", "clip": "music"}]}]})");
  auto engine = start(content);
  auto* s = engine->scene().find("Shield")->getComponent<AudioSource>();
  // At 8 s the clip is far longer than the time played here, so no check below can be upset by the
  // clip ending.
  EXPECT_NEAR(s->length(), 8.0, 1e-3);
  EXPECT_FALSE(s->isPlaying()) << "without playOnAwake a source waits to be played";

  s->play();
  run(*engine, 1.0);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 1.0, 1e-4);

  s->pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  run(*engine, 0.5);
  EXPECT_NEAR(s->time(), 1.0, 1e-4) << "a paused source keeps its place";

  // The clock stood at 1.0 through the pause, so 25 more frames bring it to 1.5. Counting the
  // paused time would give 2.0, and a restart 0.5.
  s->play();
  run(*engine, 0.5);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 1.5, 1e-4) << "play after pause resumes";

  s->play();
  EXPECT_EQ(s->time(), 0) << "play while playing starts over";
  // Moves the clock off 0 first, so that the zero read after stop shows a real rewind.
  run(*engine, 0.2);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
  s->pause();
  EXPECT_FALSE(s->isPaused()) << "only a playing source can be paused";

  // Sound runs on real time: stopping the game does not stop the music.
  s->play();
  // The source was stopped at 0 and has just been played again, so 0.4 is purely time that passed
  // at scale 0. A source on scaled time would still read 0.
  engine->time().setTimeScale(0);
  run(*engine, 0.4);
  EXPECT_NEAR(s->time(), 0.4, 1e-4);
}

// The three sources share a clip of 0.5 s and differ only in loop and pitch, so the differences in
// their clocks come from those settings alone.
TEST_F(AudioSourceTest, OneShotsEndAndLoopsWrap) {
  SoundContent content(R"({"objects": [
      {"name": "Once", "components": [{"class": "AudioSource", "clip": "gem"}]},
      {"name": "Loop", "components": [{"class": "AudioSource", "clip": "gem", "loop": true}]},
      {"name": "Fast", "components": [{"class": "AudioSource", "clip": "gem", "pitch": 2}]}]})");
  auto engine = start(content);
  auto* once = engine->scene().find("Once")->getComponent<AudioSource>();
  auto* loop = engine->scene().find("Loop")->getComponent<AudioSource>();
  auto* fast = engine->scene().find("Fast")->getComponent<AudioSource>();
  ASSERT_NEAR(once->length(), 0.5, 1e-3);
  once->play();
  loop->play();
  // Runs 0.1 s past the end of the clip: the one-shot stops and rewinds to 0, while the loop
  // carries the excess over and reads 0.6 - 0.5 = 0.1.
  run(*engine, 0.6);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_EQ(once->time(), 0);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_NEAR(loop->time(), 0.1, 1e-3);

  // Clip time is real time multiplied by pitch: 0.2 s gives 0.4, and 0.1 s more would give 0.6,
  // which is past the end at 0.5.
  fast->play();
  run(*engine, 0.2);
  EXPECT_NEAR(fast->time(), 0.4, 1e-3) << "at pitch 2 the clip's clock runs twice as fast";
  run(*engine, 0.1);
  EXPECT_FALSE(fast->isPlaying()) << "and the clip ends in half its length";
  // The source has ended, so this play starts from 0 at the new pitch: 0.6 s of real time is 0.3 s
  // of clip, still short of 0.5.
  fast->pitch = 0.5f;
  fast->play();
  run(*engine, 0.6);
  EXPECT_NEAR(fast->time(), 0.3, 1e-3);
  EXPECT_TRUE(fast->isPlaying()) << "at pitch 0.5 it lasts twice its length";
}

// Covers both ways to silence a source, its own enabled flag and its object's active flag, and how
// a source with playOnAwake differs from one without it when it comes back.
TEST_F(AudioSourceTest, SwitchedOffOrHiddenSourcesAreSilent) {
  SoundContent content(R"({"objects": [
      {"name": "Off", "components": [{"class": "AudioSource", "clip": "music", "enabled": false}]},
      {"name": "Auto", "components": [{"class": "AudioSource", "clip": "music", "playOnAwake": true, "volume": 0.5}]}]})");
  auto engine = start(content);
  auto* off = engine->scene().find("Off")->getComponent<AudioSource>();
  GameObject* autoObject = engine->scene().find("Auto");
  auto* autoPlay = autoObject->getComponent<AudioSource>();

  off->play();
  run(*engine, 0.2);
  EXPECT_FALSE(off->isPlaying()) << "play does nothing on a switched-off source";
  // The play made while the source was off is not remembered, so a new play follows the switch.
  off->setEnabled(true);
  off->play();
  run(*engine, 0.2);
  EXPECT_TRUE(off->isPlaying());
  off->setEnabled(false);
  EXPECT_FALSE(off->isPlaying()) << "switching a source off silences it";
  // This source has no playOnAwake, so enabling it again does not start it.
  off->setEnabled(true);
  EXPECT_FALSE(off->isPlaying()) << "and it stays silent until played";

  // It has been playing since the load, 0.4 s by now, without a call to play.
  EXPECT_TRUE(autoPlay->isPlaying()) << "playOnAwake plays from the scene's load";
  EXPECT_FLOAT_EQ(autoPlay->volume, 0.5f);
  // Brings the clock to about 0.8, so the 0 read after showing the object again can only come from
  // a restart.
  run(*engine, 0.4);
  autoObject->setActive(false);
  EXPECT_FALSE(autoPlay->isPlaying());
  autoPlay->play();
  EXPECT_FALSE(autoPlay->isPlaying()) << "a hidden source cannot be played";
  // No frame runs between this call and the checks, so the restart has to happen inside setActive.
  autoObject->setActive(true);
  EXPECT_TRUE(autoPlay->isPlaying()) << "shown again, it plays from the start";
  EXPECT_EQ(autoPlay->time(), 0);
}

// Muting empties the list of heard voices but leaves the sources alone: play state and clock go on
// as if they were audible.
TEST_F(AudioSourceTest, MutedNothingIsHeardAndEverySourceKeepsItsStateAndClock) {
  SoundContent content(
      R"({"objects": [{"name": "Shield", "components": [{"class": "AudioSource", "clip": "music"}]}]})");
  auto engine = start(content);
  auto* s = engine->scene().find("Shield")->getComponent<AudioSource>();
  s->play();
  run(*engine, 0.2);
  // Shows that the source is heard before the mute. Otherwise the empty list below would prove
  // nothing.
  ASSERT_EQ(heardVoices(*engine).size(), 1u);
  setAudioMuted(*engine, true);
  run(*engine, 0.4);
  EXPECT_TRUE(heardVoices(*engine).empty());
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.6, 1e-4) << "the clock runs on, unheard";
  setAudioMuted(*engine, false);
  // One frame is run before the voices are read again. The voice then starts at 0.2 + 0.4 + 0.02 =
  // 0.62, not at 0.2 where it fell silent.
  run(*engine, 0.02);
  ASSERT_EQ(heardVoices(*engine).size(), 1u);
  EXPECT_NEAR(heardVoices(*engine)[0].start, 0.62, 1e-4) << "heard again from where its clock is";
}

// A template reaches the scene in two ways, named by a scene object or instantiated from code, and
// both must carry the clip name, the loop flag and the loaded sound.
TEST_F(AudioSourceTest, TemplateCopiesKeepTheirSound) {
  SoundContent content(R"({"objects": [{"name": "A", "template": "beeper"}]})");
  // The scene refers to this template, so the file has to exist before the engine loads the scene.
  content.write("templates/beeper.json",
                R"({"name": "Beeper", "components": [{"class": "AudioSource", "clip": "gem", "loop": true}]})");
  auto engine = start(content);
  GameObject& b = engine->scene().instantiate(engine->content().prototype("beeper"));
  for (GameObject* o : {engine->scene().find("A"), &b}) {
    auto* s = o->getComponent<AudioSource>();
    EXPECT_EQ(s->clip, "gem");
    EXPECT_TRUE(s->loop);
    EXPECT_NEAR(s->length(), 0.5, 1e-3);
  }
}

// A bad clip must stop the scene load with a ContentError that names both the problem and the
// place in the scene, instead of surfacing later when the source is played.
TEST_F(AudioSourceTest, MissingOrBrokenClipsAreContentErrors) {
  // The clip name put into the scene, and a piece of the message that its error must contain.
  struct Case {
    const char* clip;
    const char* expected;
  } cases[] = {{"nope", "sounds/nope.wav is missing"}, {"broken", "cannot be read"}, {"garbled", "not an Ogg Vorbis"}};
  for (const Case& c : cases) {
    SoundContent content(
        std::string(R"({"objects": [{"name": "X", "components": [{"class": "AudioSource", "clip": ")") + c.clip +
        "\"}]}]}");
    // Both files begin with their format's real signature and go on with rubbish, so they exist
    // but cannot be decoded. No file is made for "nope".
    content.write("sounds/broken.wav", "RIFF not really a sound");
    content.write("sounds/garbled.ogg", "OggS not really a sound either");
    // Built without the fixture's start, so no audio is installed: the error has to come from
    // loading the scene alone.
    Engine engine(content.path());
    try {
      engine.loadSceneNow(0);
      ADD_FAILURE() << "accepted clip " << c.clip;
    } catch (const ContentError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
      // The message must also point to the first component's clip field, so that an author can
      // find the entry to correct.
      EXPECT_NE(what.find("/components/0/clip"), std::string::npos) << what;
    }
  }
}

// The page's sounds are the WAV files encoded as Ogg Vorbis at build time: the same sound comes out.
TEST_F(AudioSourceTest, ASoundPackedAsOggVorbisIsTheSameSoundAsItsWav) {
  const std::string scene =
      R"({"objects": [{"name": "A", "components": [{"class": "AudioSource", "clip": "music"}]}]})";
  SoundContent wav(scene);
  // A plain TestContent, so that the folder starts without the WAV that SoundContent would copy
  // in.
  TestContent ogg(scene);
  std::filesystem::create_directories(ogg.path() / "sounds");
  // The quotes keep paths with spaces in one piece for the shell. The output folder is made
  // beforehand.
  const std::string encode = "oggenc --quiet -q 2 -o '" + (ogg.path() / "sounds/music.ogg").string() + "' '" +
                             soundFile(BRIVOLT_CONTENT_DIR, "music").string() + "'";
  ASSERT_EQ(std::system(encode.c_str()), 0) << encode << " (oggenc comes with vorbis-tools)";
  // Where both are there, the packed one is the one played.
  std::filesystem::copy_file(soundFile(BRIVOLT_CONTENT_DIR, "music"), ogg.path() / "sounds/music.wav");
  // If the WAV were picked here, the comparison below would set the WAV against itself and pass
  // without testing the packed sound.
  ASSERT_EQ(soundFile(ogg.path(), "music").extension(), ".ogg");

  std::string error;
  auto original = loadSound(wav.path(), "music", error);
  auto packed = loadSound(ogg.path(), "music", error);
  ASSERT_TRUE(original && packed) << error;
  // This has to be an ASSERT, since the loop below indexes both sample lists by the original's
  // length.
  ASSERT_EQ(packed->samples.size(), original->samples.size()) << "every sample, none added or lost";
  // Sums of squares: signal is the energy of the original, noise the energy of the
  // sample-by-sample difference.
  double signal = 0, noise = 0;
  for (size_t i = 0; i < original->samples.size(); ++i) {
    signal += double(original->samples[i]) * original->samples[i];
    const double d = double(packed->samples[i]) - original->samples[i];
    noise += d * d;
  }
  // With a silent original the ratio would have no meaning, so that is ruled out before the
  // logarithm.
  ASSERT_GT(signal, 0);
  // Vorbis is lossy, so the samples differ slightly. 12 dB means the signal has about 16 times the
  // energy of the difference; a shift in time or a wrong scale would bring it far lower.
  EXPECT_GT(10 * std::log10(signal / noise), 12.0) << "signal to noise in dB";

  // And a source plays it like the WAV.
  auto engine = start(ogg);
  EXPECT_NEAR(engine->scene().find("A")->getComponent<AudioSource>()->length(), original->length(), 1e-6);
}

// ---- The mixer ----

std::shared_ptr<const SoundClip> ramp(size_t n) {
  // Sample i holds 0.1 * (i + 1), so an output value tells which sample was read, or between which
  // two.
  auto c = std::make_shared<SoundClip>();
  for (size_t i = 0; i < n; ++i) c->samples.push_back(0.1f * static_cast<float>(i + 1));
  return c;
}

// The buffer starts out at -9, a value that no clip here can produce, so a sample the mixer failed
// to write shows up in the comparison.
std::vector<float> render(Mixer& m, int n) {
  std::vector<float> out(static_cast<size_t>(n), -9.0f);
  m.render(out.data(), n);
  return out;
}

TEST(MixerTest, VoicesKeepTheirPlaceUntilPlayedAgain) {
  Mixer m;
  auto clip = ramp(5);  // 0.1 .. 0.5
  // As used here the fields are the source's id, the generation of its play, the clip, the start
  // in seconds, the volume, the loop flag and, optionally, the rate.
  m.setVoices({MixVoice{1, 1, clip, 0, 1, false}});
  EXPECT_EQ(render(m, 2), (std::vector<float>{0.1f, 0.2f}));
  // Id and generation are unchanged, so the start of 0 is ignored and reading goes on at sample 2:
  // 0.3 * 0.5 = 0.15.
  m.setVoices({MixVoice{1, 1, clip, 0, 0.5f, false}});
  std::vector<float> more = render(m, 4);
  EXPECT_FLOAT_EQ(more[0], 0.15f) << "the same play goes on, at the new volume";
  EXPECT_FLOAT_EQ(more[2], 0.25f);
  EXPECT_FLOAT_EQ(more[3], 0) << "a sound that does not loop ends in silence";
  // A one-shot that has run out is dropped by the mixer itself, with no new setVoices call.
  EXPECT_EQ(m.voiceCount(), 0u);

  // A resume (new generation) starts where the source says: here 2 samples in.
  m.setVoices({MixVoice{1, 2, clip, 2.0 / kMixRate, 1, true}});
  // Starts at sample 2, reads 0.3, 0.4 and 0.5, then wraps to 0.1 within the same render call.
  std::vector<float> looped = render(m, 5);
  EXPECT_EQ(looped, (std::vector<float>{0.3f, 0.4f, 0.5f, 0.1f, 0.2f}));

  m.setVoices({});
  EXPECT_EQ(render(m, 3), (std::vector<float>(3, 0.0f))) << "a voice left out falls silent";
}

TEST(MixerTest, RatesReadBetweenSamplesAndMayChangeWhilePlaying) {
  Mixer m;
  auto clip = ramp(4);  // 0.1 .. 0.4
  m.setVoices({MixVoice{1, 1, clip, 0, 1, false, 0.5f}});
  // At rate 0.5 the read positions are 0, 0.5, 1 and 1.5, giving 0.1, 0.15, 0.2 and 0.25. The
  // voice is left at position 2.
  std::vector<float> slow = render(m, 4);
  for (size_t i = 0; i < slow.size(); ++i) EXPECT_NEAR(slow[i], 0.1f + 0.05f * static_cast<float>(i), 1e-6f) << i;

  // The same play at rate 2 from where it got to (sample 2): every other sample, then the end.
  m.setVoices({MixVoice{1, 1, clip, 0, 1, false, 2}});
  // Position 2 gives 0.3. The next, 4, lies past the last index, 3, so the rest is silence.
  std::vector<float> fast = render(m, 3);
  EXPECT_NEAR(fast[0], 0.3f, 1e-6f);
  EXPECT_FLOAT_EQ(fast[1], 0) << "past the last sample a one-shot is over";
  EXPECT_EQ(m.voiceCount(), 0u);

  // Looping at 1.5: the step over the end reads from the start again.
  m.setVoices({MixVoice{1, 2, clip, 0, 1, true, 1.5f}});
  // The positions are 0, 1.5, 3 and 4.5, and the last wraps to 0.5. The fraction is kept over the
  // wrap, otherwise the loop would drift.
  std::vector<float> looped = render(m, 4);
  EXPECT_NEAR(looped[0], 0.1f, 1e-6f);
  EXPECT_NEAR(looped[1], 0.25f, 1e-6f);  // halfway from sample 1 to 2
  EXPECT_NEAR(looped[2], 0.4f, 1e-6f);   // sample 3
  EXPECT_NEAR(looped[3], 0.15f, 1e-6f);  // wrapped to 4.5 - 4: halfway from sample 0 to 1

  // The second value lies a sixteenth of the way from sample 0 to sample 1, so the rate has a
  // floor of 1/16. A one-shot therefore still reaches its end.
  m.setVoices({MixVoice{1, 3, clip, 0, 1, false, 0}});
  EXPECT_NEAR(render(m, 2)[1], 0.1f + 0.1f / 16, 1e-6f) << "a rate of 0 still moves on";
}

TEST(MixerTest, VoicesAddUpAndTheSumIsClipped) {
  Mixer m;
  auto loud = std::make_shared<SoundClip>();
  loud->samples = {0.7f, -0.7f, 0.2f};
  // The third voice asks for volume 2. Counted as 1, the sums are 2.1, -2.1 and 0.6: the first two
  // are cut to the limits and the last passes unchanged. Taken as 2, the last would be 0.8.
  m.setVoices(
      {MixVoice{1, 1, loud, 0, 1, false}, MixVoice{2, 1, loud, 0, 1, false}, MixVoice{3, 1, loud, 0, 2.0f, false}});
  std::vector<float> out = render(m, 3);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_FLOAT_EQ(out[1], -1.0f);
  EXPECT_FLOAT_EQ(out[2], 0.6f) << "volume above 1 counts as 1";
}

}  // namespace
