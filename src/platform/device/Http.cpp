// Request bookkeeping shared by every HTTP client, and the awaitable GET.
#include "platform/device/Http.h"

#include <vector>

namespace eng {

std::shared_ptr<const HttpRequest> HttpClient::get(const std::string& url) {
  auto request = std::make_shared<HttpRequest>(url);
  uint64_t id = nextId_++;
  pending_[id] = request;
  start(id, url);
  return request;
}

void HttpClient::finish(uint64_t id, HttpReply reply) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  if (auto request = it->second.lock()) {
    request->reply_ = std::move(reply);
    request->done_ = true;
  }
  pending_.erase(it);
}

bool HttpClient::isPending(uint64_t id) const {
  auto it = pending_.find(id);
  return it != pending_.end() && !it->second.expired();
}

void HttpClient::beginFrame() {
  poll();
  // Drop requests that nobody waits for any more (their sequence ended with its scene).
  std::erase_if(pending_, [](const auto& entry) { return entry.second.expired(); });
}

HttpClient* http() { return Engine::exists() ? Engine::current().system<HttpClient>() : nullptr; }

HttpGet::HttpGet(const std::string& url) {
  if (HttpClient* client = http()) request_ = client->get(url);
}

void HttpGet::await_suspend(Sequence::Handle h) {
  WaitUntil{[request = request_] { return request->done(); }}.await_suspend(h);
}

HttpReply HttpGet::await_resume() const {
  if (!request_) return HttpReply{0, "", "no HTTP client"};
  return request_->reply();
}

}  // namespace eng
