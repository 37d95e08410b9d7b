// navigator.onLine behind the reachability service.
#include "platform/backend/web/WebNetwork.h"

#include <emscripten.h>

namespace {
// clang-format off
EM_JS(int, brivolt_online, (), {
  // A browser without the flag is taken as online: the request itself will tell.
  return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0;
});
// clang-format on
}  // namespace

namespace eng::web {

bool WebNetwork::reachable() const { return brivolt_online() != 0; }

}  // namespace eng::web
