// The tags obstacles test, and the contact test they all share.
#pragma once
#include <string_view>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace game {

inline constexpr std::string_view kHandleTag = "handle";
inline constexpr std::string_view kCookieTag = "Cookie";
inline constexpr std::string_view kObstacleTag = "Obstacle";

// The engine has already picked the object whose tag counts (collider's or body's owner).
inline bool touchedBy(const eng::Contact2D& c, std::string_view tag) { return c.other && c.other->compareTag(tag); }

}  // namespace game
