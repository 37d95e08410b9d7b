// Atlas pages decoded on a worker (lazily in a browser, which gives the page no threads here).
#include "platform/render/ArtPages.h"

#include <algorithm>

namespace eng {

// Decodes atlas pages at most once until they are released, either ahead of time on a worker or on
// demand in the caller. Entries, queue and count are shared under one mutex, which is let go
// during the slow decoding; the entry's state tells other threads who has the page. In a browser
// build there is no worker, and image() does all the decoding.
ArtPages::ArtPages(std::vector<std::filesystem::path> files) : files_(std::move(files)) {}

ArtPages::~ArtPages() {
#ifndef __EMSCRIPTEN__
  {
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
#endif
}

void ArtPages::want(int page) {
  if (!prefetch_ || page < 0 || static_cast<size_t>(page) >= files_.size()) return;
#ifndef __EMSCRIPTEN__
  std::lock_guard lock(mutex_);
  Entry& e = entries_[page];
  if (e.state != State::Idle) return;
  e.state = State::Queued;
  queue_.push_back(page);
  if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  changed_.notify_all();
#endif
}

#ifndef __EMSCRIPTEN__
void ArtPages::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Pages still queued at shutdown are left undecoded.
    if (stopping_) return;
    int page = queue_.front();
    queue_.erase(queue_.begin());
    // Marked before unlocking, so that image() waits for this page and does not decode it a second
    // time.
    entries_[page].state = State::Decoding;
    lock.unlock();
    PageImage image = decodePageImage(files_[page]);
    lock.lock();
    Entry& e = entries_[page];
    e.image = std::move(image);
    e.state = State::Ready;
    ++decoded_;
    changed_.notify_all();
  }
}
#endif

const PageImage& ArtPages::image(int page) {
  static const PageImage none;
  if (page < 0 || static_cast<size_t>(page) >= files_.size()) return none;
  std::unique_lock lock(mutex_);
  Entry& e = entries_[page];
  // Taken off the queue so the worker does not decode it as well.
  if (e.state == State::Queued) std::erase(queue_, page);
  if (e.state == State::Idle || e.state == State::Queued) {
    // Not begun: decoded here rather than after whatever the worker has before it.
    e.state = State::Decoding;
    lock.unlock();
    PageImage image = decodePageImage(files_[page]);
    lock.lock();
    // The reference outlived the unlocked stretch: map entries stay put when others are added, and
    // release() erases only Ready ones.
    e.image = std::move(image);
    e.state = State::Ready;
    ++decoded_;
#ifndef __EMSCRIPTEN__
    changed_.notify_all();
#endif
  }
#ifndef __EMSCRIPTEN__
  // Passes at once if the page is ready, and otherwise sleeps until the worker has finished it.
  changed_.wait(lock, [&] { return e.state == State::Ready; });
#endif
  return e.image;
}

void ArtPages::release(int page) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(page);
  if (it == entries_.end() || it->second.state != State::Ready) return;
  entries_.erase(it);
}

size_t ArtPages::decodedCount() const {
  std::lock_guard lock(mutex_);
  return decoded_;
}

}  // namespace eng
