// Timed sequences as C++20 coroutines: `co_await WaitSeconds{0.5f}` inside a behaviour's operation.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

enum class WaitKind { None, Scaled, Real, Frame, Until };

class Sequence {
 public:
  struct promise_type {
    WaitKind kind = WaitKind::None;
    double until = 0;                 // scaled or real clock value to wake at
    long frame = 0;                   // for frame waits: the frame counter at the wait
    std::function<bool()> condition;  // for Until waits: checked once per frame on the main thread
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_;
};

// Waits in scaled time: stands still at time scale 0.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits in real (unscaled) time.
struct WaitRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until `condition` holds; it is checked once a frame, whatever the time scale.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition && condition(); }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace eng
