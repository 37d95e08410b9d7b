// Desktop HTTP GET over libcurl: one worker thread, started by the first request, runs every transfer; finished ones
// wait in a queue until the main thread collects them at the start of a frame.
#pragma once
#include <memory>

#include "platform/device/Http.h"

namespace eng {

class CurlHttpClient : public HttpClient {
 public:
  // Replies larger than this fail rather than fill memory.
  static constexpr size_t kMaxBodyBytes = 1 << 20;

  CurlHttpClient();
  ~CurlHttpClient() override;  // stops the worker; transfers under way are dropped

 protected:
  void start(uint64_t id, const std::string& url) override;
  void poll() override;

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace eng
