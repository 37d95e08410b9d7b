// The capped drawing buffer of a canvas.
#include "platform/render/CanvasSize.h"

#include <algorithm>
#include <cmath>

namespace eng {

CanvasPixels canvasPixels(double cssWidth, double cssHeight, double deviceRatio) {
  if (!(cssWidth > 0) || !(cssHeight > 0) || !(deviceRatio > 0)) return {1, 1};
  const bool wide = cssWidth * 16 > cssHeight * 9;
  const double fieldWidth = wide ? cssHeight * 9 / 16 : cssWidth;
  const double scale = std::min({deviceRatio, kDesignFieldWidth / fieldWidth, kDesignFieldHeight / cssHeight});
  CanvasPixels out{std::max(1, static_cast<int>(std::lround(cssWidth * scale))),
                   std::max(1, static_cast<int>(std::lround(cssHeight * scale)))};
  // Rounding never takes the field past the design.
  out.height = std::min(out.height, kDesignFieldHeight);
  if (!wide) out.width = std::min(out.width, kDesignFieldWidth);
  return out;
}

}  // namespace eng
