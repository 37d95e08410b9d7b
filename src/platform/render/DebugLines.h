// Debug polylines that game code publishes and the window draws over the scene (--show-paths).
#pragma once
#include <vector>

#include "platform/math/Vec.h"

namespace eng {

struct DebugPolyline {
  const void* owner = nullptr;  // who published it; one line per owner
  std::vector<Vec2> points;     // world units, joined in order
  Color color{1, 1, 1, 1};
};

class DebugLines {
 public:
  // The current engine's.
  static DebugLines& current();

  // Off unless the window asks for the overlay; publishers skip their work while it is off.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

  // Replaces the owner's line (or adds it).
  void set(const void* owner, std::vector<Vec2> points, Color color);
  void remove(const void* owner);
  void clear() { lines_.clear(); }

  // In the order they were first published.
  const std::vector<DebugPolyline>& lines() const { return lines_; }

 private:
  bool enabled_ = false;
  std::vector<DebugPolyline> lines_;
};

}  // namespace eng
