// Timed sequences live in their behaviour and are resumed by the scene once per frame.
#include "platform/scene/Behaviour.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace eng {
namespace {
// Runs one step of a sequence; false when it has ended (or failed).
bool step(Sequence& s, const Behaviour& owner) {
  auto h = s.handle();
  h.promise().kind = WaitKind::None;
  h.promise().condition = nullptr;
  h.resume();
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
      log::error("timed sequence of " + owner.className() + " on " + owner.gameObject().name() +
                 " failed: " + e.what());
    } catch (...) {
      log::error("timed sequence of " + owner.className() + " failed");
    }
    return false;
  }
  return !h.done();
}
}  // namespace

bool Behaviour::stepSequence(Sequence& s) {
  ++running_;
  bool more = step(s, *this);
  --running_;
  return more && !cancel_;
}

void Behaviour::finishStep() {
  if (running_ == 0 && cancel_) {
    cancel_ = false;
    sequences_.clear();
  }
}

void Behaviour::StartSequence(Sequence sequence) {
  if (sequence.done() || !isLive()) return;
  bool more = stepSequence(sequence);
  if (more) sequences_.push_back(std::move(sequence));
  finishStep();
}

void Behaviour::StopAllSequences() {
  if (running_ > 0) {
    cancel_ = true;  // the running coroutine cannot be destroyed from inside itself
    return;
  }
  sequences_.clear();
}

void Behaviour::resumeSequences(long frame, double scaledNow, double realNow) {
  // Sequences started during this pass have already run their first step.
  size_t n = sequences_.size();
  for (size_t i = 0; i < n && i < sequences_.size(); ++i) {
    auto& p = sequences_[i].handle().promise();
    bool ready = false;
    switch (p.kind) {
      case WaitKind::None:
        ready = true;
        break;
      // A wait of 0.1f is a hair above 0.1 s: a small tolerance keeps it from costing a whole frame.
      case WaitKind::Scaled:
        ready = scaledNow + 1e-5 >= p.until;
        break;
      case WaitKind::Real:
        ready = realNow + 1e-5 >= p.until;
        break;
      case WaitKind::Frame:
        ready = frame > p.frame;
        break;
      case WaitKind::Until:
        ready = !p.condition || p.condition();
        break;
    }
    if (!ready) continue;
    Sequence::Handle h = sequences_[i].handle();
    ++running_;
    bool more = step(sequences_[i], *this);
    --running_;
    if (!more && i < sequences_.size() && sequences_[i].handle() == h) sequences_[i].reset();
    if (cancel_) break;
  }
  if (cancel_) {
    cancel_ = false;
    sequences_.clear();
    return;
  }
  std::erase_if(sequences_, [](const Sequence& s) { return s.done(); });
}

}  // namespace eng
