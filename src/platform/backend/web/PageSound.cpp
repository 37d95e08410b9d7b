// SDL creates the page's AudioContext here; browsers hold it suspended until a gesture, which the
// page's script (and SDL) answer by resuming it.
#include "platform/backend/web/PageSound.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/log/Log.h"

namespace eng::web {

PageSound::~PageSound() {
  if (device_) SDL_CloseAudioDevice(device_);
}

bool PageSound::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warning(std::string("No sound: ") + SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32;
  want.channels = 2;
  want.samples = 1024;
  want.callback = [](void*, Uint8* stream, int length) { std::memset(stream, 0, static_cast<size_t>(length)); };
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    log::warning(std::string("No sound output: ") + SDL_GetError());
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

}  // namespace eng::web
