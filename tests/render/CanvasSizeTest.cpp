// The page's canvas buffer: device pixels up to the design's 1080×1920 field, never beyond.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/render/CanvasSize.h"

using namespace eng;

TEST(CanvasSizeTest, DevicePixelsUpToTheDesignFieldAndNoMore) {
  struct Case {
    double w, h, ratio;
    int width, height;
  } cases[] = {
      {390, 844, 1, 390, 844},      // a phone at scale 1 and 2: full device resolution
      {390, 844, 2, 780, 1688},     //
      {390, 844, 3, 887, 1920},     // at 3 the tall phone's height reaches the design's first
      {430, 932, 3, 886, 1920},     //
      {360, 640, 3, 1080, 1920},    // exactly 9:16: the design itself
      {400, 600, 3, 1200, 1800},    // wider than 9:16: its field (1012 wide) is within the design
      {1280, 720, 2, 2560, 1440},   // a wide window: the field is the middle 9:16 of the height
      {1280, 720, 3, 3413, 1920},   // margins are drawn at the field's scale
      {3840, 2160, 1, 3413, 1920},  // a large screen at scale 1 is scaled too
      {412.5, 914.3, 2.625, 866, 1920}, {0, 844, 3, 1, 1},  // a canvas not laid out yet
  };
  for (const Case& c : cases) {
    CanvasPixels got = canvasPixels(c.w, c.h, c.ratio);
    EXPECT_EQ(got.width, c.width) << c.w << "x" << c.h << " at " << c.ratio;
    EXPECT_EQ(got.height, c.height) << c.w << "x" << c.h << " at " << c.ratio;
    Screen screen{got.width, got.height};
    EXPECT_LE(screen.fieldWidth(), kDesignFieldWidth) << c.w << "x" << c.h << " at " << c.ratio;
    EXPECT_LE(screen.height, kDesignFieldHeight) << c.w << "x" << c.h << " at " << c.ratio;
  }
}
