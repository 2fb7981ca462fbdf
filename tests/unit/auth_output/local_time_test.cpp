/*
 * Checks that cli::LocalRFC3339 writes a Unix second count as RFC 3339 text in the zone set by TZ,
 * with Z for UTC and a signed hh:mm offset otherwise. Each case switches zone through ScopedTZ,
 * which has to stay alive across the call being checked.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "cli/auth_output.h"

namespace {

// Sets TZ for one case and puts the previous value back afterwards.
class ScopedTZ {
 public:
  // The old value is copied because a later setenv may overwrite what getenv returned; tzset makes
  // the C library re-read TZ after each change.
  explicit ScopedTZ(const char* tz) {
    if (const char* old = getenv("TZ")) saved_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTZ() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

struct Case {
  // POSIX rules invert the sign: IST-5:30 is five and a half hours east of UTC, NEG+0:30 thirty
  // minutes west.
  const char* tz;  // POSIX rules, so no zone database is needed
  std::int64_t unix_seconds;
  const char* want;
};

TEST(LocalRFC3339, WritesTheInstantInTheLocalZone) {
  const Case cases[] = {
      {"UTC0", 0, "1970-01-01T00:00:00Z"},
      {"UTC0", -1, "1969-12-31T23:59:59Z"},
      {"UTC0", 1700000000, "2023-11-14T22:13:20Z"},
      {"IST-5:30", 1700000000, "2023-11-15T03:43:20+05:30"},
      {"EST5EDT,M3.2.0,M11.1.0", 1700000000, "2023-11-14T17:13:20-05:00"},
      {"EST5EDT,M3.2.0,M11.1.0", 1690000000, "2023-07-22T00:26:40-04:00"},
      {"IST-5:30", 0, "1970-01-01T05:30:00+05:30"},
      // A zone whose offset has seconds writes whole minutes only.
      {"LMT-0:19:32", 0, "1970-01-01T00:19:32+00:19"},
      {"NEG+0:30", 0, "1969-12-31T23:30:00-00:30"},
  };
  for (const Case& c : cases) {
    ScopedTZ tz(c.tz);
    EXPECT_EQ(cli::LocalRFC3339(c.unix_seconds), c.want) << c.tz << " " << c.unix_seconds;
  }
}

TEST(LocalRFC3339, InstantsBeyondTheCalendarLibraryStillFormat) {
  ScopedTZ tz("UTC0");
  // Both expected years lie far beyond what the int tm_year field of struct tm can hold.
  EXPECT_EQ(cli::LocalRFC3339(std::numeric_limits<std::int64_t>::max()),
            "292277026596-12-04T15:30:07Z");
  EXPECT_EQ(cli::LocalRFC3339(std::numeric_limits<std::int64_t>::min()),
            "-292277022657-01-27T08:29:52Z");
}

}  // namespace
