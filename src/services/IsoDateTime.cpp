// Reading and writing "YYYY-MM-DDTHH:MM:SS+HH:MM".
#include "services/IsoDateTime.h"

#include <cstdio>
#include <cstdlib>

namespace game {
namespace {
// The decimal number of `n` digits at `at`, or -1.
int digits(std::string_view s, size_t at, size_t n) {
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}
}  // namespace

std::optional<Instant> parseIsoDateTime(std::string_view s) {
  // 0123456789012345678901234
  // 2025-06-01T18:30:00+02:00
  if (s.size() != 25) return std::nullopt;
  if (s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' || s[22] != ':') return std::nullopt;
  if (s[19] != '+' && s[19] != '-') return std::nullopt;
  int year = digits(s, 0, 4), month = digits(s, 5, 2), day = digits(s, 8, 2);
  int hour = digits(s, 11, 2), minute = digits(s, 14, 2), second = digits(s, 17, 2);
  int offHours = digits(s, 20, 2), offMinutes = digits(s, 23, 2);
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || offHours < 0 || offMinutes < 0)
    return std::nullopt;
  if (hour > 23 || minute > 59 || second > 59 || offHours > 23 || offMinutes > 59) return std::nullopt;
  using namespace std::chrono;
  year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                      std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) return std::nullopt;
  int offset = (offHours * 60 + offMinutes) * (s[19] == '-' ? -1 : 1);
  // Local time minus its offset is UTC.
  return Instant{sys_days{date}} + hours{hour} + minutes{minute - offset} + seconds{second};
}

std::string formatIsoDateTime(Instant t, int offsetMinutes) {
  using namespace std::chrono;
  Instant local = t + minutes{offsetMinutes};
  sys_days day = floor<days>(local);
  year_month_day date{day};
  hh_mm_ss time{local - day};
  int off = std::abs(offsetMinutes);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d%c%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
  return buf;
}

}  // namespace game
