// navigator.vibrate behind the vibrator.
#include "platform/backend/web/WebVibrator.h"

#include <emscripten.h>

namespace {
// Browsers without the interface (desktop Safari, Firefox on some systems) simply have no
// navigator.vibrate; one that throws (no user gesture yet) is as good as absent.
// clang-format off
EM_JS(void, brivolt_navigator_vibrate, (const int* pattern, int count), {
  if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return;
  try {
    navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
  } catch (e) {
  }
});
// clang-format on
}  // namespace

namespace eng::web {

void WebVibrator::vibrate(const std::vector<int>& pattern) {
  if (!pattern.empty()) brivolt_navigator_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

}  // namespace eng::web
