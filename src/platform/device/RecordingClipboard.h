// A clipboard that keeps every text it is given (tests, the headless runner).
#pragma once
#include <string>
#include <vector>

#include "platform/device/Clipboard.h"

namespace eng {

class RecordingClipboard : public Clipboard {
 public:
  bool setText(const std::string& text) override {
    texts_.push_back(text);
    return true;
  }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  std::vector<std::string> texts_;
};

}  // namespace eng
