// Drawing the scene: installing the drawing systems, capturing a frame, screenshots.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/Vec.h"

namespace eng {

class Engine;

// Adds the interface input system and, unless `headless`, a desktop window that shows every frame
// (its size becomes the engine's screen). Headless engines draw only when a frame is captured.
void installRendering(Engine& engine, bool headless);

// An RGBA image, rows top to bottom.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  Color at(int x, int y) const;
};

// The current frame drawn again, off screen, at `scale` × the screen size.
Pixels captureFrame(Engine& engine, float scale = 1);

// Screen capture: the current frame drawn again at `scale` and written to `path` as PNG (parent
// folders are made). False, with an error logged, when it cannot be written.
bool saveScreenshot(Engine& engine, const std::filesystem::path& path, float scale = 1);

// The same into the persistent data folder under `name` ("score.png"), for the current engine.
// Returns the file written, or an empty path when it could not be.
std::filesystem::path captureScreenshot(const std::string& name, float scale = 1);

}  // namespace eng
