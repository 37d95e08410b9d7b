// SDL's Emscripten backend keeps the canvas in device pixels as the page resizes and starts the
// sound on the page's first tap; this opens both and clears the canvas each frame.
#include "platform/backend/web/WebStage.h"

#include <SDL.h>
#include <emscripten/html5.h>

#include <cstring>
#include <string>

#include "platform/log/Log.h"

namespace eng::web {

// Holds the SDL handles behind the stage, null or zero until open() fills them, so a stage that
// opened only in part can still be drawn and destroyed. open() starts SDL, then makes the window,
// its renderer and the sound device; frame() drains the event queue and presents one cleared
// picture; the destructor releases what exists in reverse order. Without a renderer open() fails,
// while a missing sound device costs a warning and the stage runs on silently.
struct WebStage::Devices {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_AudioDeviceID audio = 0;
};

WebStage::WebStage() : devices_(std::make_unique<Devices>()) {}

WebStage::~WebStage() {
  if (devices_->audio) SDL_CloseAudioDevice(devices_->audio);
  if (devices_->renderer) SDL_DestroyRenderer(devices_->renderer);
  if (devices_->window) SDL_DestroyWindow(devices_->window);
  SDL_Quit();
}

bool WebStage::open() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
    log::error(std::string("SDL could not start: ") + SDL_GetError());
    return false;
  }
  double cssWidth = 0;
  double cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  devices_->window = SDL_CreateWindow("Brivolt", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                      static_cast<int>(cssWidth), static_cast<int>(cssHeight),
                                      SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  // A missing window leaves the renderer null too, so the one check below covers both failures.
  if (devices_->window) devices_->renderer = SDL_CreateRenderer(devices_->window, -1, SDL_RENDERER_ACCELERATED);
  if (!devices_->renderer) {
    log::error(std::string("The canvas could not be drawn on: ") + SDL_GetError());
    return false;
  }

  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32;
  want.channels = 2;
  want.samples = 1024;
  // The length counts bytes, not samples; zero bytes are silence in the float format.
  want.callback = [](void*, Uint8* stream, int length) { std::memset(stream, 0, static_cast<size_t>(length)); };
  SDL_AudioSpec got{};
  devices_->audio = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!devices_->audio) {
    log::warning(std::string("No sound output: ") + SDL_GetError());
  } else {
    // SDL opens a device paused, so the callback would not run without this.
    SDL_PauseAudioDevice(devices_->audio, 0);
  }

  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(devices_->renderer, &w, &h);
  log::info("Canvas " + std::to_string(w) + "x" + std::to_string(h) + " device pixels");
  return true;
}

void WebStage::frame() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  if (!devices_->renderer) return;
  SDL_SetRenderDrawColor(devices_->renderer, 0x12, 0x16, 0x2b, 0xff);
  SDL_RenderClear(devices_->renderer);
  SDL_RenderPresent(devices_->renderer);
}

}  // namespace eng::web
