// Scripted replies go to waiting GETs in the order both arrived.
#include "platform/device/ScriptedHttpClient.h"

namespace eng {

void ScriptedHttpClient::respond(std::string body, int status) {
  replies_.push_back(HttpReply{status, std::move(body), ""});
}

void ScriptedHttpClient::fail(std::string error) { replies_.push_back(HttpReply{0, "", std::move(error)}); }

void ScriptedHttpClient::start(uint64_t id, const std::string& url) {
  requested_.push_back(url);
  waiting_.push_back(id);
}

void ScriptedHttpClient::poll() {
  while (!replies_.empty() && !waiting_.empty()) {
    uint64_t id = waiting_.front();
    waiting_.pop_front();
    // A GET abandoned with its scene does not use up a reply meant for the next one.
    if (!isPending(id)) continue;
    finish(id, std::move(replies_.front()));
    replies_.pop_front();
  }
}

}  // namespace eng
