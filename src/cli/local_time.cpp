#include <time.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "cli/auth_output.h"

namespace cli {

namespace {

struct CivilTime {
  std::int64_t year;
  int month, day, hour, minute, second;
  long offset_seconds;  // east of UTC
};

// Proleptic Gregorian date of a day count since 1970-01-01, for instants that
// the C library cannot represent (years beyond its int range).
CivilTime civilFromUnixUTC(std::int64_t t) {
  std::int64_t days = t / 86400;
  std::int64_t secs = t % 86400;
  if (secs < 0) {
    secs += 86400;
    days -= 1;
  }
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return {year,
          month,
          day,
          static_cast<int>(secs / 3600),
          static_cast<int>(secs / 60 % 60),
          static_cast<int>(secs % 60),
          0};
}

CivilTime localCivil(std::int64_t unix_seconds) {
  const time_t t = static_cast<time_t>(unix_seconds);
  struct tm tm {};
  if (static_cast<std::int64_t>(t) != unix_seconds || localtime_r(&t, &tm) == nullptr) {
    return civilFromUnixUTC(unix_seconds);
  }
  return {static_cast<std::int64_t>(tm.tm_year) + 1900,
          tm.tm_mon + 1,
          tm.tm_mday,
          tm.tm_hour,
          tm.tm_min,
          tm.tm_sec,
          tm.tm_gmtoff};
}

// At least four digits, a minus sign before negative years.
std::string yearText(std::int64_t year) {
  char buf[32];
  if (year < 0) {
    std::snprintf(buf, sizeof buf, "-%04llu", 0ULL - static_cast<unsigned long long>(year));
  } else {
    std::snprintf(buf, sizeof buf, "%04lld", static_cast<long long>(year));
  }
  return buf;
}

// "Z" for a zero offset, else the offset in whole minutes as "+hh:mm".
std::string offsetText(long offset_seconds) {
  if (offset_seconds == 0) return "Z";
  long minutes = offset_seconds / 60;
  const char sign = minutes < 0 ? '-' : '+';
  if (minutes < 0) minutes = -minutes;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%c%02ld:%02ld", sign, minutes / 60, minutes % 60);
  return buf;
}

}  // namespace

std::string LocalRFC3339(std::int64_t unix_seconds) {
  const CivilTime c = localCivil(unix_seconds);
  char rest[64];
  std::snprintf(rest, sizeof rest, "-%02d-%02dT%02d:%02d:%02d", c.month, c.day, c.hour, c.minute,
                c.second);
  return yearText(c.year) + rest + offsetText(c.offset_seconds);
}

}  // namespace cli
