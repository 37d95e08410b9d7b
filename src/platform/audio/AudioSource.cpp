// Sound sources: their play state and clock, and how they are written in content.
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundClip.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

namespace eng {
namespace {
// Keeps each source's play state and clock, and registers how sources are read from content. No
// sound is made here: advanceAll moves the clocks, and collectVoices then describes the playing
// sources for the mixer. A source's id together with its generation tells the mixer whether a
// voice is a new play or one it already has. Sources sit in their scene's list from attach to
// detach, and both walks go over that list.
uint64_t g_nextSourceId = 0;
long currentFrame() { return Engine::exists() ? Engine::current().time().frameCount() : -1; }
}  // namespace

AudioSource::~AudioSource() {
  if (attached() && gameObject().scene()) std::erase(gameObject().scene()->attached<AudioSource>(), this);
}

double AudioSource::length() const { return data_ ? data_->length() : 0.0; }

void AudioSource::setClipData(std::string name, std::shared_ptr<const SoundClip> data) {
  loadedName_ = std::move(name);
  data_ = std::move(data);
}

const std::shared_ptr<const SoundClip>& AudioSource::clipData() {
  if (clip != loadedName_) {
    // Game code may have named another sound since the content was loaded.
    std::shared_ptr<const SoundClip> data;
    if (!clip.empty() && Engine::exists()) {
      std::string error;
      data = loadSound(Engine::current().content().dir(), clip, error);
      if (!data) log::error(error);
    }
    // The name is recorded even when loading failed, so a missing sound is logged once and not at
    // each play. Naming another sound leads to a new try.
    setClipData(clip, std::move(data));
  }
  return data_;
}

void AudioSource::play() {
  if (!isLive() || !clipData()) return;
  // Only a paused source keeps its position; playing one that already plays starts it over.
  if (state_ != State::Paused) position_ = 0;
  state_ = State::Playing;
  // A new generation makes the mixer start a fresh voice at position_, for a resume as well as for
  // a restart.
  ++generation_;
  startedFrame_ = currentFrame();
}

void AudioSource::pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::stop() {
  state_ = State::Stopped;
  position_ = 0;
}

void AudioSource::advance(double dt, long frame) {
  if (state_ != State::Playing || frame == startedFrame_) return;  // a sound started this frame starts at 0
  double len = length();
  // Uses the same limited rate as the mixer, so clock and sound stay together. At pitch 2, a dt of
  // 0.1 moves the clock 0.2 clip seconds. In a looping clip of 2 seconds, 2.1 wraps to 0.1;
  // without loop the source stops and returns to 0.
  position_ += dt * playbackRate(pitch);
  if (position_ < len) return;
  if (loop && len > 0) {
    position_ = std::fmod(position_, len);
  } else {
    stop();
  }
}

void AudioSource::advanceAll(const Scene& scene, double dt, long frame) {
  for (AudioSource* s : scene.attached<AudioSource>()) s->advance(dt, frame);
}

void AudioSource::collectVoices(const Scene& scene, std::vector<MixVoice>& out) {
  // Reads data_ without loading, so a new name in clip does not by itself change a sound that is
  // already playing.
  for (AudioSource* s : scene.attached<AudioSource>())
    if (s->isPlaying() && s->data_)
      out.push_back(MixVoice{s->id_, s->generation_, s->data_, s->position_, s->volume, s->loop, s->pitch});
}

void AudioSource::onAttach() {
  id_ = ++g_nextSourceId;
  gameObject().scene()->attached<AudioSource>().push_back(this);
  if (playOnAwake && isLive()) play();
}

// Going out of view stops the source instead of pausing it, so a paused position is lost too.
void AudioSource::onActiveChanged(bool live) {
  if (!live)
    stop();
  else if (playOnAwake)
    play();
}

void AudioSource::onDetach() {
  stop();
  std::erase(gameObject().scene()->attached<AudioSource>(), this);
}

void registerAudioComponents() {
  Registry::instance()
      .add<AudioSource>("AudioSource")
      .custom(
          "clip",
          [](AudioSource& s, const Json& j, LoadContext& ctx) {
            FieldCodec<std::string>::load(s.clip, j, ctx);
            if (s.clip.empty() || !Engine::exists()) {
              s.setClipData("", nullptr);  // nothing to check against yet: loaded on first play
              return;
            }
            // Loading while content is read reports a missing or unreadable sound at its place in
            // the content, before anything plays it.
            std::string error;
            auto data = loadSound(Engine::current().content().dir(), s.clip, error);
            if (!data) ctx.fail(error);
            s.setClipData(s.clip, std::move(data));
          },
          [](AudioSource& d, const AudioSource& s, const CloneMap&) {
            // The copy shares the decoded samples. The loaded name is passed on rather than clip,
            // so if the two differ, the copy loads the right sound on its first play.
            d.clip = s.clip;
            d.setClipData(s.loadedClipName(), s.loadedClip());
          })
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch);
}

}  // namespace eng
