// Sound sources: play, pause and loop a sound of the content, mixed by the audio system.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace eng {

class Engine;
class Scene;
struct SoundClip;
struct MixVoice;

// A source keeps its own clock (real time: sound runs on while the game is stopped), so its state
// is the same with or without an audio device. A source that is switched off or whose object is
// hidden is silent, stops, and ignores play.
class AudioSource : public Component {
 public:
  ~AudioSource() override;

  std::string clip;  // a sound of content/sounds, by name ("music" → content/sounds/music.wav)
  bool loop = false;
  bool playOnAwake = false;  // plays each time the source comes live
  float volume = 1;
  // Playback rate, and with it the pitch: 2 is twice as fast and an octave higher. It may change
  // while the sound plays; the clock then runs at the new rate.
  float pitch = 1;

  // From the start; a paused source resumes where it paused.
  void play();
  // Keeps the position for the next play.
  void pause();
  // Back to the start.
  void stop();
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  // Seconds into the clip (the clip's own seconds, whatever the pitch).
  double time() const { return position_; }
  // Length of the clip in seconds; 0 without one.
  double length() const;

  // The decoded clip, loading it when `clip` names another sound; null when it cannot.
  const std::shared_ptr<const SoundClip>& clipData();
  void setClipData(std::string name, std::shared_ptr<const SoundClip> data);
  // What is loaded now, without loading anything.
  const std::shared_ptr<const SoundClip>& loadedClip() const { return data_; }
  const std::string& loadedClipName() const { return loadedName_; }

  // Moves every playing source of `scene` on by `dt` seconds of real time.
  static void advanceAll(const Scene& scene, double dt, long frame);
  // What the mixer should play for `scene`.
  static void collectVoices(const Scene& scene, std::vector<MixVoice>& out);

 protected:
  void onAttach() override;
  void onActiveChanged(bool live) override;
  void onDetach() override;

 private:
  enum class State { Stopped, Playing, Paused };
  void advance(double dt, long frame);

  std::shared_ptr<const SoundClip> data_;
  std::string loadedName_;
  State state_ = State::Stopped;
  double position_ = 0;
  uint64_t id_ = 0;
  uint64_t generation_ = 0;
  long startedFrame_ = -1;
};

// The sound system keeps sources' clocks; every engine has it from the start. This also opens the
// sound device for it (when there is one and `withDevice` asks: the desktop and the browser do,
// headless runs and tests need not).
void installAudio(Engine& engine, bool withDevice = true);
// Silences everything the engine would be heard playing, without touching any source: each keeps
// its state and clock, and is heard from where its clock has got to once the sound is back.
void setAudioMuted(Engine& engine, bool muted);
// What the mix was given at the end of the last frame (nothing while muted), device or not.
const std::vector<MixVoice>& heardVoices(Engine& engine);
void registerAudioComponents();

}  // namespace eng
