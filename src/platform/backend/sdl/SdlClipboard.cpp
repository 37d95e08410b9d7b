// SDL_SetClipboardText behind the clipboard.
#include "platform/backend/sdl/SdlClipboard.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace eng {

// Hands the text to SDL, whose zero means success; a failure is logged with SDL's reason and
// returns false.
bool SdlClipboard::setText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  log::warning(std::string("could not set the clipboard: ") + SDL_GetError());
  return false;
}

}  // namespace eng
