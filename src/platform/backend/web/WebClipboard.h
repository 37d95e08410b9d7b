// The clipboard in the browser: navigator.clipboard where the page may write to it.
#pragma once
#include "platform/device/Clipboard.h"

namespace eng::web {

class WebClipboard final : public Clipboard {
 public:
  // True when the text was handed to the browser; the browser may still turn it down later
  // (no focus, permission refused), which is then logged.
  bool setText(const std::string& text) override;
};

}  // namespace eng::web
