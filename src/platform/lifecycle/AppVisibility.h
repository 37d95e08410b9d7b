// Tells the game when the player stops seeing it (page hidden, window minimised), so a run in progress can pause.
#pragma once
#include <functional>

namespace eng {

class AppVisibility {
 public:
  using Listener = std::function<void(bool visible)>;

  // The game's handler (pausing the run when hidden); replaces any earlier one. Empty removes it.
  static void setListener(Listener listener);
  // Called by the platform backends on every change; repeated reports of the same state are dropped.
  static void report(bool visible);
  static bool visible();
};

}  // namespace eng
