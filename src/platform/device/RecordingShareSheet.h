// A share sheet that notes what it was handed (tests).
#pragma once
#include <vector>

#include "platform/device/ShareSheet.h"

namespace eng {

class RecordingShareSheet : public ShareSheet {
 public:
  struct Offer {
    std::filesystem::path file;
    std::string mimeType;
    std::string text;
  };
  bool share(const std::filesystem::path& file, const std::string& mimeType, const std::string& text) override {
    offers_.push_back({file, mimeType, text});
    return true;
  }
  const std::vector<Offer>& offers() const { return offers_; }

 private:
  std::vector<Offer> offers_;
};

}  // namespace eng
