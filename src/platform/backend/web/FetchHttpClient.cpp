// emscripten_fetch behind the HTTP client. Without threads the browser calls back on the main thread,
// between frames; each request carries a share of the inbox, so a client gone by then is no harm.
#include "platform/backend/web/FetchHttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <utility>

namespace eng::web {

struct FetchHttpClient::Inbox {
  bool open = true;
  std::deque<std::pair<uint64_t, HttpReply>> finished;
};

namespace {

struct Pending {
  std::shared_ptr<FetchHttpClient::Inbox> inbox;
  uint64_t id = 0;
  double startedMs = 0;
  double timeoutMs = 0;
};

HttpReply replyOf(const emscripten_fetch_t* fetch, const Pending& pending) {
  HttpReply r;
  // A status means the server answered (non-2xx statuses arrive through onerror); 0 means it did not.
  if (fetch->status == 0) {
    double spent = emscripten_get_now() - pending.startedMs;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", pending.timeoutMs / 1000);
    r.error = spent >= pending.timeoutMs ? std::string("timed out after ") + seconds + " s"
                                         : "no reply (offline, refused, or not allowed to this page)";
    return r;
  }
  if (fetch->numBytes > FetchHttpClient::kMaxBodyBytes) {
    r.error = "reply larger than " + std::to_string(FetchHttpClient::kMaxBodyBytes) + " bytes";
    return r;
  }
  r.status = fetch->status;
  if (fetch->data && fetch->numBytes > 0) r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  return r;
}

void completed(emscripten_fetch_t* fetch) {
  auto* pending = static_cast<Pending*>(fetch->userData);
  if (pending->inbox->open) pending->inbox->finished.emplace_back(pending->id, replyOf(fetch, *pending));
  delete pending;
  emscripten_fetch_close(fetch);
}

}  // namespace

FetchHttpClient::FetchHttpClient() : inbox_(std::make_shared<Inbox>()) {}

FetchHttpClient::~FetchHttpClient() { inbox_->open = false; }

void FetchHttpClient::start(uint64_t id, const std::string& url) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  // Into memory, always from the network: a date service's answer is never taken from a cache.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  double timeoutMs = timeoutSeconds() * 1000;
  attr.timeoutMSecs = static_cast<unsigned long>(timeoutMs < 1 ? 1 : timeoutMs);
  attr.userData = new Pending{inbox_, id, emscripten_get_now(), timeoutMs};
  attr.onsuccess = completed;
  attr.onerror = completed;
  if (!emscripten_fetch(&attr, url.c_str())) {
    delete static_cast<Pending*>(attr.userData);
    inbox_->finished.emplace_back(id, HttpReply{0, "", "the browser would not start the request"});
  }
}

void FetchHttpClient::poll() {
  std::deque<std::pair<uint64_t, HttpReply>> done;
  done.swap(inbox_->finished);
  for (auto& [id, reply] : done) finish(id, std::move(reply));
}

}  // namespace eng::web
