// navigator.clipboard.writeText behind the clipboard.
#include "platform/backend/web/WebClipboard.h"

#include <emscripten.h>

namespace {
// 1 when the write was started; 0 where the page has no clipboard (an insecure page, an old browser).
// clang-format off
EM_JS(int, brivolt_clipboard_write, (const char* text, int length), {
  if (typeof navigator === 'undefined' || !navigator.clipboard || !navigator.clipboard.writeText) return 0;
  navigator.clipboard.writeText(UTF8ToString(text, length)).catch(function(e) {
    console.warn('[warning] The clipboard was not written: ' + (e && e.name ? e.name : e));
  });
  // clang-format on
  return 1;
});
}  // namespace

namespace eng::web {

bool WebClipboard::setText(const std::string& text) {
  return brivolt_clipboard_write(text.c_str(), static_cast<int>(text.size())) != 0;
}

}  // namespace eng::web
