// HTTP GET: requests run in the platform's network facility; replies are handed over on the main
// thread at the start of a frame, and a timed sequence can wait for one with `co_await HttpGet{url}`.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/time/Sequence.h"

namespace eng {

struct HttpReply {
  int status = 0;     // the server's status; 0 when no reply arrived
  std::string body;   // the reply body as received; empty when the request failed
  std::string error;  // why no reply arrived; empty when one did
  bool failed() const { return status == 0; }
};

// One GET, owned by whoever waits for it; read on the main thread only.
class HttpRequest {
 public:
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}
  const std::string& url() const { return url_; }
  bool done() const { return done_; }
  const HttpReply& reply() const { return reply_; }

 private:
  friend class HttpClient;
  std::string url_;
  bool done_ = false;
  HttpReply reply_;
};

class HttpClient : public System {
 public:
  static constexpr double kDefaultTimeoutSeconds = 10;

  // Starts a GET of `url`, with nothing added to it; the request is done at the earliest at the
  // start of the next frame. A request nobody holds any more is dropped when it completes.
  std::shared_ptr<const HttpRequest> get(const std::string& url);

  // How long a request may take in all before it fails.
  void setTimeoutSeconds(double seconds) { timeoutSeconds_ = seconds > 0 ? seconds : kDefaultTimeoutSeconds; }
  double timeoutSeconds() const { return timeoutSeconds_; }

  // Requests started and not yet handed back.
  size_t pending() const { return pending_.size(); }

  // Hands every finished request back (main thread).
  void beginFrame() override;

 protected:
  virtual void start(uint64_t id, const std::string& url) = 0;
  // Called from beginFrame: report finished requests through finish().
  virtual void poll() = 0;
  void finish(uint64_t id, HttpReply reply);
  // False once a request has been handed back or nobody holds it any more.
  bool isPending(uint64_t id) const;

 private:
  std::map<uint64_t, std::weak_ptr<HttpRequest>> pending_;
  uint64_t nextId_ = 1;
  double timeoutSeconds_ = kDefaultTimeoutSeconds;
};

// The current engine's HTTP client, or nullptr when the host added none.
HttpClient* http();

// `HttpReply r = co_await HttpGet{url};` starts the GET when constructed and resumes the sequence on
// the main thread once it has completed, successfully or not; with no HTTP client it fails at once.
class HttpGet {
 public:
  explicit HttpGet(const std::string& url);
  bool await_ready() const { return !request_ || request_->done(); }
  void await_suspend(Sequence::Handle h);
  HttpReply await_resume() const;

 private:
  std::shared_ptr<const HttpRequest> request_;
};

}  // namespace eng
