// window.open with noopener behind the URL opener.
#include "platform/backend/web/WebUrlOpener.h"

#include <emscripten.h>

#include <string_view>

#include "platform/log/Log.h"

namespace {
// 1 when the browser took the URL. With noopener, window.open gives no window back even when the
// tab opened, so only a thrown error counts as a refusal.
// clang-format off
EM_JS(int, brivolt_open_tab, (const char* url), {
  try {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

bool webScheme(const std::string& url) {
  std::string_view u = url;
  return u.starts_with("http:") || u.starts_with("https:") || u.starts_with("mailto:");
}
}  // namespace

namespace eng::web {

bool WebUrlOpener::openWithDevice(const std::string& url) {
  if (!webScheme(url)) {
    log::warning("the browser opens only web links, not " + url);
    return false;
  }
  if (brivolt_open_tab(url.c_str())) return true;
  log::warning("the browser would not open " + url);
  return false;
}

}  // namespace eng::web
