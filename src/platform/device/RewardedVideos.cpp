// Listener bookkeeping and main-thread delivery shared by every rewarded-video service.
#include "platform/device/RewardedVideos.h"

#include <algorithm>

namespace eng {

// An entry dies in either of two ways: the token is gone and lock() gives null, or something still
// holds the token but its alive flag is off.
bool RewardedVideos::Entry::live() const {
  auto token = life.lock();
  return token && token->alive;
}

void RewardedVideos::addListener(RewardedVideoListener& listener, const Object& owner) {
  // Dead entries go first, because a new listener may sit at the address of a destroyed one; the
  // search below would match the stale entry and never register it.
  std::erase_if(listeners_, [](const Entry& e) { return !e.live(); });
  // The listener's address alone decides a duplicate, so registering again with another owner
  // keeps the first owner's lifetime.
  for (auto& e : listeners_)
    if (e.listener == &listener) return;
  listeners_.push_back(Entry{&listener, owner.lifeToken()});
}

void RewardedVideos::removeListener(RewardedVideoListener& listener) {
  std::erase_if(listeners_, [&](const Entry& e) { return e.listener == &listener; });
}

size_t RewardedVideos::listenerCount() const {
  return static_cast<size_t>(
      std::count_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return e.live(); }));
}

void RewardedVideos::initialize(const std::string& gameId, bool testMode) {
  gameId_ = gameId;
  testMode_ = testMode;
  initialized_ = true;
}

void RewardedVideos::postReady(const std::string& placement) { queue_.push_back({Event::Kind::Ready, placement}); }
void RewardedVideos::postStarted(const std::string& placement) { queue_.push_back({Event::Kind::Started, placement}); }
// For errors the text field carries the message, where the other kinds carry the placement.
void RewardedVideos::postError(const std::string& message) { queue_.push_back({Event::Kind::Error, message}); }
void RewardedVideos::postFinished(const std::string& placement, ShowResult result) {
  queue_.push_back({Event::Kind::Finished, placement, result});
}

void RewardedVideos::beginFrame() {
  // Most frames have nothing to deliver (an empty deque still costs an allocation to make).
  if (queue_.empty()) return;
  // A callback may post further events (a listener loading again); those wait for the next frame.
  std::deque<Event> now;
  now.swap(queue_);
  for (const Event& e : now) deliver(e);
}

void RewardedVideos::deliver(const Event& e) {
  // A listener may register or unregister others while being called: walk a snapshot, and check
  // each owner again right before its call.
  std::vector<Entry> snapshot = listeners_;
  // A listener added during this event misses it but gets the next one, even in the same frame,
  // since each delivery takes a new copy.
  for (const Entry& entry : snapshot) {
    // The listener pointer is raw, so it must not be used once an earlier callback has ended its
    // owner.
    if (!entry.live()) continue;
    bool stillRegistered =
        std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& x) { return x.listener == entry.listener; });
    if (!stillRegistered) continue;
    switch (e.kind) {
      case Event::Kind::Ready:
        entry.listener->onVideoReady(e.text);
        break;
      case Event::Kind::Started:
        entry.listener->onVideoStarted(e.text);
        break;
      case Event::Kind::Error:
        entry.listener->onVideoError(e.text);
        break;
      case Event::Kind::Finished:
        entry.listener->onVideoFinished(e.text, e.result);
        break;
    }
  }
  // Pruning once more drops entries whose owners died during the callbacks.
  std::erase_if(listeners_, [](const Entry& x) { return !x.live(); });
}

RewardedVideos* rewardedVideos() {
  if (!Engine::exists()) return nullptr;
  return Engine::current().system<RewardedVideos>();
}

}  // namespace eng
