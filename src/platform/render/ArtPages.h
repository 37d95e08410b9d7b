// The decoded pixels of an engine's atlas pages. A page is decoded on a worker thread as soon as
// content names a sprite on it, so the first frame that draws it finds it ready, and its pixels are
// given back once a lasting texture holds them.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

// RGBA rows, top to bottom; no pixels when the page could not be read.
struct PageImage {
  int w = 0, h = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, nullptr};
  bool failed() const { return !pixels; }
};

// Supplied by the backend (it holds the image decoder).
PageImage decodePageImage(const std::filesystem::path& file);

class ArtPages {
 public:
  explicit ArtPages(std::vector<std::filesystem::path> files);
  ~ArtPages();
  ArtPages(const ArtPages&) = delete;
  ArtPages& operator=(const ArtPages&) = delete;

  // Starts decoding `page` on the worker unless it is decoded or under way already; nothing until
  // prefetching is switched on (a window does: a headless engine draws rarely, and then decodes).
  void want(int page);
  void setPrefetch(bool on) { prefetch_ = on; }
  // The page's pixels: decoded by now, waited for, or decoded here. Valid until release(page).
  const PageImage& image(int page);
  // Frees the pixels (a texture holds them now); a later image(page) decodes the page again.
  void release(int page);

  size_t decodedCount() const;  // pages decoded since the start (for tests)

 private:
  enum class State { Idle, Queued, Decoding, Ready };
  struct Entry {
    State state = State::Idle;
    PageImage image;
  };
  void work();

  std::vector<std::filesystem::path> files_;
  mutable std::mutex mutex_;
#ifndef __EMSCRIPTEN__
  std::condition_variable changed_;
#endif
  std::map<int, Entry> entries_;
  std::vector<int> queue_;
  size_t decoded_ = 0;
  bool stopping_ = false;
  bool prefetch_ = false;
#ifndef __EMSCRIPTEN__
  std::thread worker_;  // none in the browser: it decodes on first draw
#endif
};

}  // namespace eng
