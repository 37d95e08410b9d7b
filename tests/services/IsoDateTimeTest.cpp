// The date-time form shared with the contest date service.
#include <gtest/gtest.h>

#include "services/IsoDateTime.h"

using game::formatIsoDateTime;
using game::Instant;
using game::parseIsoDateTime;

namespace {

Instant utc(int y, unsigned m, unsigned d, int h, int min, int s) {
  using namespace std::chrono;
  return Instant{sys_days{year{y} / month{m} / day{d}}} + hours{h} + minutes{min} + seconds{s};
}

TEST(IsoDateTime, ReadsTheServiceFormAsAnInstant) {
  struct Case {
    const char* text;
    Instant expected;
  };
  const Case cases[] = {
      {"2025-06-01T18:30:00+00:00", utc(2025, 6, 1, 18, 30, 0)},
      {"2025-06-01T18:30:00+02:00", utc(2025, 6, 1, 16, 30, 0)},
      {"2025-06-01T00:15:00+05:45", utc(2025, 5, 31, 18, 30, 0)},
      {"2025-12-31T23:59:59-03:30", utc(2026, 1, 1, 3, 29, 59)},
      {"2024-02-29T12:00:00+00:00", utc(2024, 2, 29, 12, 0, 0)},
      {"1970-01-01T00:00:00+00:00", Instant{}},
  };
  for (const Case& c : cases) {
    auto t = parseIsoDateTime(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(*t, c.expected) << c.text;
  }
}

// The forms other services write too: a zone letter for UTC, fractions of a second, one line end.
TEST(IsoDateTime, ReadsAZoneLetterFractionsAndALineEnd) {
  using std::chrono::microseconds;
  struct Case {
    const char* text;
    std::chrono::sys_time<microseconds> expected;
  };
  const Case cases[] = {
      {"2025-06-01T18:30:00Z", utc(2025, 6, 1, 18, 30, 0)},
      {"2025-06-01T18:30:00.5+02:00", utc(2025, 6, 1, 16, 30, 0) + microseconds(500000)},
      {"2025-06-01T18:30:00.123456Z", utc(2025, 6, 1, 18, 30, 0) + microseconds(123456)},
      {"2025-06-01T18:30:00.1234567891Z", utc(2025, 6, 1, 18, 30, 0) + microseconds(123456)},
      {"2025-06-01T18:30:00.000Z", utc(2025, 6, 1, 18, 30, 0)},
      {"2025-06-01T18:30:00+00:00\n", utc(2025, 6, 1, 18, 30, 0)},
      {"2025-06-01T18:30:00+00:00\r\n", utc(2025, 6, 1, 18, 30, 0)},
      {"2025-06-01T18:30:00.25Z\n", utc(2025, 6, 1, 18, 30, 0) + microseconds(250000)},
  };
  for (const Case& c : cases) {
    auto t = parseIsoDateTime(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(*t, c.expected) << c.text;
  }
  // A fraction counts: a moment half a second past another is later than it.
  EXPECT_LT(*parseIsoDateTime("2025-06-01T18:30:00Z"), *parseIsoDateTime("2025-06-01T18:30:00.5Z"));
}

TEST(IsoDateTime, RefusesEveryOtherForm) {
  for (const char* text : {
           "",                               // nothing
           "2025-06-01T18:30:00",            // no offset
           "2025-06-01T18:30:00z",           // lower-case zone letter
           "2025-06-01T18:30:00ZZ",          // two zone letters
           "2025-06-01T18:30:00Z+00:00",     // zone letter and offset
           "2025-06-01 18:30:00+00:00",      // blank for T
           "2025-06-01t18:30:00+00:00",      // lower-case t
           "2025-06-01T18:30+00:00",         // no seconds
           "2025-06-01T18:30:00+0000",       // offset without colon
           "2025-06-01T18:30:00.+00:00",     // a point without digits
           "2025-06-01T18:30:00,5+00:00",    // a comma for the point
           "2025-06-01T18:30:00.5x+00:00",   // not a digit among the fractions
           "2025-06-01T18:30:00+00:00\n\n",  // two line ends
           "2025-06-01T18:30:00+00:00\r",    // a carriage return alone
           "\n2025-06-01T18:30:00+00:00",    // a leading line end
           " 2025-06-01T18:30:00+00:00",     // leading blank
           "2025-06-01T18:30:00+00:00 ",     // trailing blank
           "2025-13-01T18:30:00+00:00",      // month 13
           "2025-00-01T18:30:00+00:00",      // month 0
           "2025-02-29T18:30:00+00:00",      // not a leap year
           "2025-04-31T18:30:00+00:00",      // April has 30 days
           "2025-06-01T24:00:00+00:00",      // hour 24
           "2025-06-01T18:60:00+00:00",      // minute 60
           "2025-06-01T18:30:60+00:00",      // second 60
           "2025-06-01T18:30:00+24:00",      // offset of a day
           "2025-06-01T18:30:00*02:00",      // no sign
           "2025-06-0xT18:30:00+00:00",      // not a digit
           "+025-06-01T18:30:00+00:00",      // sign in the year
       })
    EXPECT_FALSE(parseIsoDateTime(text)) << "\"" << text << "\"";
}

TEST(IsoDateTime, WritesWhatItReads) {
  struct Case {
    Instant t;
    int offset;
    const char* text;
  };
  const Case cases[] = {
      {utc(2025, 6, 1, 16, 30, 0), 120, "2025-06-01T18:30:00+02:00"},
      {utc(2026, 1, 1, 3, 29, 59), -210, "2025-12-31T23:59:59-03:30"},
      {utc(2000, 2, 29, 0, 0, 1), 0, "2000-02-29T00:00:01+00:00"},
      {utc(2000, 2, 29, 0, 0, 1) + std::chrono::microseconds(250000), 0, "2000-02-29T00:00:01.25+00:00"},
      {utc(1, 1, 1, 0, 0, 0) + std::chrono::microseconds(1), 60, "0001-01-01T01:00:00.000001+01:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatIsoDateTime(c.t, c.offset), c.text);
    EXPECT_EQ(parseIsoDateTime(formatIsoDateTime(c.t, c.offset)), c.t);
  }
}

}  // namespace
