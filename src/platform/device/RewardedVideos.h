// Rewarded videos: the advertising service the revive offer and the collection screen share.
// Every callback reaches its listeners on the main thread, from the frame loop, and never after a
// listener's owner has been destroyed.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/Handle.h"

namespace eng {

// How a shown video ended; the numbers are the service's own.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class RewardedVideoListener {
 public:
  virtual ~RewardedVideoListener() = default;
  virtual void onVideoReady(const std::string& /*placement*/) {}
  virtual void onVideoStarted(const std::string& /*placement*/) {}
  virtual void onVideoError(const std::string& /*message*/) {}
  virtual void onVideoFinished(const std::string& placement, ShowResult result) = 0;
};

class RewardedVideos : public System {
 public:
  // Registers `listener` for as long as `owner` lives; registering again changes nothing.
  void addListener(RewardedVideoListener& listener, const Object& owner);
  // For a component that is its own listener.
  template <class T>
  void addListener(T& componentListener) {
    addListener(static_cast<RewardedVideoListener&>(componentListener), static_cast<const Object&>(componentListener));
  }
  void removeListener(RewardedVideoListener& listener);
  // Listeners whose owner still lives.
  size_t listenerCount() const;

  virtual void initialize(const std::string& gameId, bool testMode);
  bool initialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }

  virtual bool isReady(const std::string& placement) const = 0;
  virtual void load(const std::string& placement) = 0;
  virtual void show(const std::string& placement) = 0;
  // The placement on screen now, or empty.
  virtual std::string showing() const = 0;

  // Delivers the callbacks posted since the last frame.
  void beginFrame() override;

 protected:
  // Queues a callback for every listener; it is delivered at the start of the next frame.
  void postReady(const std::string& placement);
  void postStarted(const std::string& placement);
  void postError(const std::string& message);
  void postFinished(const std::string& placement, ShowResult result);

 private:
  struct Event {
    enum class Kind { Ready, Started, Error, Finished } kind;
    std::string text;
    ShowResult result = ShowResult::Failed;
  };
  struct Entry {
    RewardedVideoListener* listener;
    std::weak_ptr<LifeToken> life;
    bool live() const;
  };
  void deliver(const Event& e);

  std::vector<Entry> listeners_;
  std::deque<Event> queue_;
  bool initialized_ = false;
  bool testMode_ = false;
  std::string gameId_;
};

// The service of the current engine, or nullptr when the host added none.
RewardedVideos* rewardedVideos();

}  // namespace eng
