// SDL_OpenURL behind the URL opener.
#include "platform/backend/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace eng {

bool SdlUrlOpener::openWithDevice(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  log::warning("could not open " + url + ": " + SDL_GetError());
  return false;
}

}  // namespace eng
