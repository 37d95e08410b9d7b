// The system clipboard through SDL (needs SDL's video part, which the window starts).
#pragma once
#include "platform/device/Clipboard.h"

namespace eng {

class SdlClipboard : public Clipboard {
 public:
  bool setText(const std::string& text) override;
};

}  // namespace eng
