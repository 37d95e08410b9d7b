// The one visibility state of the process and the game's listener for its changes.
#include "platform/lifecycle/AppVisibility.h"

#include <utility>

namespace eng {
namespace {
struct State {
  AppVisibility::Listener listener;
  bool visible = true;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

void AppVisibility::setListener(Listener listener) { state().listener = std::move(listener); }

void AppVisibility::report(bool visible) {
  State& s = state();
  if (s.visible == visible) return;
  s.visible = visible;
  if (s.listener) s.listener(visible);
}

bool AppVisibility::visible() { return state().visible; }

}  // namespace eng
