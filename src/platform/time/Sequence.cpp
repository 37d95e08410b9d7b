// Waits record when their sequence may continue; the scene checks them every frame.
#include "platform/time/Sequence.h"

#include "platform/Engine.h"

namespace eng {

void WaitSeconds::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.kind = WaitKind::Scaled;
  p.until = Engine::current().time().time() + seconds;
}

void WaitRealtime::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.kind = WaitKind::Real;
  p.until = Engine::current().time().realtime() + seconds;
}

void NextFrame::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.kind = WaitKind::Frame;
  p.frame = Engine::current().time().frameCount();
}

void WaitUntil::await_suspend(Sequence::Handle h) {
  auto& p = h.promise();
  p.kind = WaitKind::Until;
  p.condition = std::move(condition);
}

}  // namespace eng
