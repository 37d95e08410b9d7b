// The debug polylines of an engine.
#include "platform/render/DebugLines.h"

#include "platform/Engine.h"

namespace eng {

// Keeps at most one coloured polyline per owner for the engine: set replaces the owner's line in
// place or appends a new one, and switching off drops them all.
DebugLines& DebugLines::current() { return Engine::current().debugLines(); }

void DebugLines::setEnabled(bool on) {
  enabled_ = on;
  if (!on) lines_.clear();
}

void DebugLines::set(const void* owner, std::vector<Vec2> points, Color color) {
  for (auto& l : lines_)
    if (l.owner == owner) {
      l.points = std::move(points);
      l.color = color;
      return;
    }
  lines_.push_back({owner, std::move(points), color});
}

void DebugLines::remove(const void* owner) {
  // Owners are compared by address and never dereferenced.
  std::erase_if(lines_, [owner](const DebugPolyline& l) { return l.owner == owner; });
}

}  // namespace eng
