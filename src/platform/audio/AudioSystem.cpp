// The frame-loop system for sound: sources' clocks every frame, and the mix handed to the device.
#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/backend/AudioBackend.h"
#include "platform/log/Log.h"

namespace eng {
namespace {
// Connects the scene's sources to the sound device. Each late update first moves the clocks, then
// collects the voices, so these carry the current frame's positions, and hands them to the mixer
// if a device is open. The device pulls samples from that mixer through a callback. Muting just
// leaves the voice list empty while the clocks run on.
class AudioSystem : public System {
 public:
  explicit AudioSystem(Engine& engine) : engine_(engine) {}

  void openDevice() {
    if (output_) return;
    std::string error;
    // The callback holds this system's pointer, so the output must not outlive the system or its
    // mixer.
    output_ = backend::openAudioOutput(
        kMixRate, [this](float* out, int n) { mixer_.render(out, n); }, error);
    static bool told = false;  // once a launch is enough
    if (!output_ && !std::exchange(told, true)) log::info("no sound device, playing silently: " + error);
  }
  ~AudioSystem() override { output_.reset(); }  // the device thread stops before the mixer goes

  void lateUpdate(float) override {
    AudioSource::advanceAll(engine_.scene(), engine_.time().unscaledDeltaTime(), engine_.time().frameCount());
    voices_.clear();
    if (!muted_) AudioSource::collectVoices(engine_.scene(), voices_);
    if (output_) mixer_.setVoices(voices_);
  }

  // Silences the mixer at once instead of at the next update, and lets go of the clips the voices
  // held.
  void sceneUnloading() override {
    voices_.clear();
    mixer_.setVoices({});
  }

  bool muted_ = false;
  std::vector<MixVoice> voices_;

 private:
  Engine& engine_;
  Mixer mixer_;
  std::unique_ptr<backend::AudioOutput> output_;
};

// Creates the system on demand, without a device, so muting also works before installAudio.
AudioSystem& audioOf(Engine& engine) {
  AudioSystem* audio = engine.system<AudioSystem>();
  return audio ? *audio : engine.addSystem<AudioSystem>(engine);
}
}  // namespace

void installAudio(Engine& engine, bool withDevice) {
  AudioSystem& audio = audioOf(engine);
  if (withDevice) audio.openDevice();
}

void setAudioMuted(Engine& engine, bool muted) { audioOf(engine).muted_ = muted; }

const std::vector<MixVoice>& heardVoices(Engine& engine) { return audioOf(engine).voices_; }

}  // namespace eng
