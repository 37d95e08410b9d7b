// Controls bound to operations by name: the argument a control passes and the binding itself.
#pragma once
#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace eng {

// The argument a control passes to an operation.
struct OpArg {
  enum class Kind { None, Int, Text };
  Kind kind = Kind::None;
  int i = 0;
  std::string s;
  std::string describe() const;
};

struct OpInfo {
  std::string name;
  OpArg::Kind arg = OpArg::Kind::None;
  std::function<void(Component&, const OpArg&)> call;
};

// A control's binding to an operation of a component: {"target": "#hub", "op": "RateStar", "arg": 3}.
struct OpCall {
  Ref<Component> target;
  const OpInfo* op = nullptr;
  OpArg arg;
  std::string opName;  // kept for finding controls by operation
  bool valid() const { return target && op; }
  // Runs the operation; false when the target is gone.
  bool invoke() const;
  // "RateStar 3", "playgame".
  std::string describe() const;
};

}  // namespace eng
