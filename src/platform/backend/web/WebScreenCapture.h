// Screen capture in the browser: the drawing systems' capture, kept to a size a phone draws and
// encodes quickly. The canvas is already in device pixels, so twice its size would be a picture of
// ten million pixels or more, taking seconds, while the share it is for must go out within the few
// seconds a tap lets the page share.
#pragma once
#include "platform/device/FrameScreenCapture.h"

namespace eng::web {

class WebScreenCapture final : public FrameScreenCapture {
 public:
  // The longest side a capture is given, in pixels.
  static constexpr int kLargestSide = 2048;

  using FrameScreenCapture::FrameScreenCapture;
  // The scale asked for, lowered where the picture's longest side would pass kLargestSide.
  bool capture(const std::filesystem::path& path, float scale) override;
};

}  // namespace eng::web
