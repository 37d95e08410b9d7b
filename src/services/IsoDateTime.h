// Date-times as the contest date service writes them: ISO 8601 with a numeric offset or "Z",
// "2025-06-01T18:30:00+02:00", "2025-06-01T18:30:00.250Z" (no "/" can occur in them).
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// To the microsecond: fractions of a second count when moments are compared.
using Instant = std::chrono::sys_time<std::chrono::microseconds>;

// The instant a text names: "YYYY-MM-DDTHH:MM:SS", optional fractions ("." and one or more
// digits, read to the microsecond), then "Z" or "+HH:MM" / "-HH:MM", then at most one line end
// ("\n" or "\r\n"). nullopt for any other form or an impossible date or time.
std::optional<Instant> parseIsoDateTime(std::string_view text);

// The numeric-offset form, for an instant shown at an offset of `offsetMinutes` east of UTC;
// fractions are written only when there are any, without trailing zeros.
std::string formatIsoDateTime(Instant t, int offsetMinutes = 0);

}  // namespace game
