// An HTTP client whose replies are set from outside: tests and the headless runner's
// "http BODY" (the next GET gets status 200 and BODY) and "http-fail" (the next GET fails).
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/device/Http.h"

namespace eng {

class ScriptedHttpClient : public HttpClient {
 public:
  // Queues the reply for the oldest waiting GET, or for the next one started.
  void respond(std::string body, int status = 200);
  void fail(std::string error = "no connection");
  // Every URL asked for, in order.
  const std::vector<std::string>& requested() const { return requested_; }

 protected:
  void start(uint64_t id, const std::string& url) override;
  void poll() override;

 private:
  std::deque<uint64_t> waiting_;
  std::deque<HttpReply> replies_;
  std::vector<std::string> requested_;
};

}  // namespace eng
