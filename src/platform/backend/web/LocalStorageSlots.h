// Text slots on the browser's localStorage, under "brivolt."-prefixed keys, every access guarded.
#pragma once
#include "platform/store/TextSlots.h"

namespace eng::web {

class LocalStorageSlots final : public TextSlots {
 public:
  static constexpr const char* kKeyPrefix = "brivolt.";

  Read read(std::string_view name, std::string& text, std::string& failure) override;
  bool write(std::string_view name, std::string_view text, std::string& failure) override;
};

}  // namespace eng::web
