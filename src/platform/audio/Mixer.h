// The mixer: the sounds that should be heard now, summed into the output's sample stream.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace eng {

// A rate as played: a rate of 0 would hold one sample for ever, and far beyond 16 either way the
// sound is no longer the same sound.
inline double playbackRate(float rate) { return std::clamp(static_cast<double>(rate), 1.0 / 16, 16.0); }

// One playing sound as its source wants it. A new `generation` (a play, a resume) starts the
// voice at `start` seconds; the same generation keeps playing from where the mixer has got to.
struct MixVoice {
  uint64_t source = 0;
  uint64_t generation = 0;
  std::shared_ptr<const SoundClip> clip;
  double start = 0;
  float volume = 1;
  bool loop = false;
  // Playback rate: 2 plays the clip twice as fast and an octave up; `start` is in the clip's own seconds.
  float rate = 1;
};

class Mixer {
 public:
  // Main thread: replaces the set of voices; voices left out fall silent.
  void setVoices(const std::vector<MixVoice>& voices);
  // Output thread: the next `count` mono samples.
  void render(float* out, int count);
  size_t voiceCount();

 private:
  struct Playing {
    MixVoice voice;
    double cursor = 0;  // in samples of the clip; between two samples at rates other than 1
    bool done = false;
  };
  std::mutex mutex_;
  std::vector<Playing> playing_;
};

}  // namespace eng
