// The drawing buffer of a page's canvas: device pixels, but never more than the game's design needs.
#pragma once

namespace eng {

// The design the art and the interface are made for: a 9:16 field of 1080×1920 pixels.
constexpr int kDesignFieldWidth = 1080;
constexpr int kDesignFieldHeight = 1920;

struct CanvasPixels {
  int width = 0;
  int height = 0;
};

// The buffer for a canvas of `cssWidth`×`cssHeight` CSS pixels at `deviceRatio` device pixels each:
// the canvas at the device's resolution, scaled down as a whole where the game's field (the canvas,
// or its centred 9:16 part on a wider canvas) would come out larger than 1080×1920. A phone at
// device scale 3 would otherwise draw twice the pixels, with nothing more to show in them.
CanvasPixels canvasPixels(double cssWidth, double cssHeight, double deviceRatio);

}  // namespace eng
