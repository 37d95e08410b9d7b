// The system clipboard, for handing a text to whatever the player pastes into next.
#pragma once
#include <string>

#include "platform/Engine.h"

namespace eng {

class Clipboard : public System {
 public:
  // False when the system would not take the text.
  virtual bool setText(const std::string& text) = 0;
};

// The current engine's clipboard, or nullptr when the host added none.
Clipboard* clipboard();

}  // namespace eng
