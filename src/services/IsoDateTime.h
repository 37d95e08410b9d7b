// Date-times as the contest date service writes them: ISO 8601 with a numeric offset,
// "2025-06-01T18:30:00+02:00", exactly that form (no "/" can occur in it).
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace game {

using Instant = std::chrono::sys_seconds;

// The instant a text names; nullopt for any other form or an impossible date or time.
std::optional<Instant> parseIsoDateTime(std::string_view text);

// The same form, for an instant shown at an offset of `offsetMinutes` east of UTC.
std::string formatIsoDateTime(Instant t, int offsetMinutes = 0);

}  // namespace game
