// HTTP GET in the browser through Emscripten's fetch: the browser runs the request; its completion
// is queued on the main thread between frames and handed over at the start of the next one.
#pragma once
#include <memory>

#include "platform/device/Http.h"

namespace eng::web {

class FetchHttpClient final : public HttpClient {
 public:
  // Replies larger than this fail rather than fill memory (the desktop client's limit).
  static constexpr size_t kMaxBodyBytes = 1 << 20;

  FetchHttpClient();
  ~FetchHttpClient() override;  // requests under way finish into nothing

  struct Inbox;

 protected:
  void start(uint64_t id, const std::string& url) override;
  void poll() override;

 private:
  std::shared_ptr<Inbox> inbox_;
};

}  // namespace eng::web
