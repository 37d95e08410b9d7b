// Reading and writing "YYYY-MM-DDTHH:MM:SS[.fff][Z|+HH:MM]".
#include "services/IsoDateTime.h"

#include <cstdio>
#include <cstdlib>

namespace game {
namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number of `n` digits at `at`, or -1.
int digits(std::string_view s, size_t at, size_t n) {
  // There is no bounds check here: the caller must make sure that `at + n` lies within `s`. -1 can
  // stand for failure because digits alone never give a negative number.
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (!isDigit(s[i])) return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}
}  // namespace

std::optional<Instant> parseIsoDateTime(std::string_view s) {
  // A reply's last field often ends its line.
  if (s.ends_with("\r\n"))
    s.remove_suffix(2);
  else if (s.ends_with('\n'))
    s.remove_suffix(1);

  // 0123456789012345678
  // 2025-06-01T18:30:00
  if (s.size() < 20) return std::nullopt;
  // The length check above makes these indexes valid and leaves at least one character at index 19
  // for the fraction or zone.
  if (s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') return std::nullopt;
  int year = digits(s, 0, 4), month = digits(s, 5, 2), day = digits(s, 8, 2);
  int hour = digits(s, 11, 2), minute = digits(s, 14, 2), second = digits(s, 17, 2);
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;

  size_t at = 19;
  long micros = 0;
  if (s[at] == '.') {
    size_t first = ++at;
    // Digits after the sixth are consumed but dropped, not rounded: ".1234567" gives 123456
    // microseconds.
    for (; at < s.size() && isDigit(s[at]); ++at)
      if (at - first < 6) micros = micros * 10 + (s[at] - '0');
    if (at == first) return std::nullopt;
    // Scales a short fraction up to microseconds: ".25" is read as 25, and four more steps make it
    // 250000.
    for (size_t n = at - first; n < 6; ++n) micros *= 10;
  }

  int offset = 0;
  std::string_view zone = s.substr(at);
  // The zone is everything that remains, so trailing characters after "Z" or the offset make the
  // text invalid.
  if (zone == "Z") {
    offset = 0;
  } else {
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return std::nullopt;
    int offHours = digits(zone, 1, 2), offMinutes = digits(zone, 4, 2);
    if (offHours < 0 || offMinutes < 0 || offHours > 23 || offMinutes > 59) return std::nullopt;
    // The sign covers hours and minutes together: "-05:30" is -330. With "+02:00" the offset is
    // 120, so 18:30 becomes minute 30 - 120 = -90 after 18:00, which is 16:30 UTC.
    offset = (offHours * 60 + offMinutes) * (zone[0] == '-' ? -1 : 1);
  }

  using namespace std::chrono;
  // The chrono names are qualified because the local ints `year`, `month` and `day` hide them.
  year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                      std::chrono::day{static_cast<unsigned>(day)}};
  // Month and day ranges are checked only here, together with the length of the month: month 0 or
  // 30 February ends in nullopt.
  if (!date.ok()) return std::nullopt;
  // Local time minus its offset is UTC.
  return Instant{sys_days{date}} + hours{hour} + minutes{minute - offset} + seconds{second} + microseconds{micros};
}

std::string formatIsoDateTime(Instant t, int offsetMinutes) {
  using namespace std::chrono;
  Instant local = t + minutes{offsetMinutes};
  // floor rounds towards the past, so an instant before 1970 still gets the day it falls in and a
  // time of day that is not negative.
  sys_days day = floor<days>(local);
  year_month_day date{day};
  hh_mm_ss time{local - day};
  char fraction[16] = "";
  // Dropping trailing zeros while narrowing the width keeps the leading ones: 250000 prints as
  // ".25", 1000 as ".001". Zero must not enter, since the loop would never end on it.
  if (long micros = static_cast<long>(time.subseconds().count())) {
    int width = 6;
    while (micros % 10 == 0) {
      micros /= 10;
      --width;
    }
    std::snprintf(fraction, sizeof fraction, ".%0*ld", width, micros);
  }
  // The sign is printed separately, so the hours and minutes come from the absolute value: -330
  // gives "-05:30". An offset of 0 is written "+00:00", not "Z".
  int off = std::abs(offsetMinutes);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d%s%c%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), fraction, offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
  return buf;
}

}  // namespace game
