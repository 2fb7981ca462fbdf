/*
 * Checks command::ParseInt64 and command::ParseBool, including that every failure message is
 * strconv.ParseInt or strconv.ParseBool, then the quoted input and a reason.
 */
#include "command/number.h"

#include <gtest/gtest.h>

namespace {

// A leading 0 means octal, and 0x, 0o or 0b in either case pick the base; a single underscore may
// follow the prefix or sit between digits, so 0_10 is octal 8. INT64_MIN parses because a minus
// sign allows a magnitude one above INT64_MAX.
TEST(ParseInt64, AcceptedForms) {
  const struct {
    const char* text;
    std::int64_t want;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"+7", 7},
      {"-1", -1},
      {"010", 8},
      {"0x10", 16},
      {"0X1f", 31},
      {"0o17", 15},
      {"0O17", 15},
      {"0b101", 5},
      {"0B11", 3},
      {"1_000", 1000},
      {"0x_ff", 255},
      {"0_10", 8},
      {"-0x10", -16},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
  };
  for (const auto& c : cases) {
    auto got = command::ParseInt64(c.text);
    ASSERT_TRUE(got.ok()) << c.text << ": " << got.error().Message();
    EXPECT_EQ(*got, c.want) << c.text;
  }
}

// 08 fails because 8 is not an octal digit; underscores at either end or doubled fail, as does a
// leading space.
TEST(ParseInt64, RejectedFormsNameTheReason) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"", "invalid syntax"},
      {"abc", "invalid syntax"},
      {"+", "invalid syntax"},
      {"--5", "invalid syntax"},
      {"08", "invalid syntax"},
      {"0x", "invalid syntax"},
      {"0b2", "invalid syntax"},
      {"1.5", "invalid syntax"},
      {" 1", "invalid syntax"},
      {"_1", "invalid syntax"},
      {"1_", "invalid syntax"},
      {"1__0", "invalid syntax"},
      {"9223372036854775808", "value out of range"},
      {"-9223372036854775809", "value out of range"},
      // Overflow is noticed before the bad digit at the end.
      {"99999999999999999999x", "value out of range"},
  };
  for (const auto& c : cases) {
    auto got = command::ParseInt64(c.text);
    ASSERT_FALSE(got.ok()) << c.text;
    EXPECT_EQ(got.error().Message(),
              std::string("strconv.ParseInt: parsing \"") + c.text + "\": " + c.why);
  }
}

// Mixed case such as tRUE is rejected; only all-lower, all-upper and capitalised words count.
TEST(ParseBool, AcceptsTheTwelveSpellingsOnly) {
  for (const char* yes : {"1", "t", "T", "true", "TRUE", "True"}) {
    auto got = command::ParseBool(yes);
    ASSERT_TRUE(got.ok()) << yes;
    EXPECT_TRUE(*got) << yes;
  }
  for (const char* no : {"0", "f", "F", "false", "FALSE", "False"}) {
    auto got = command::ParseBool(no);
    ASSERT_TRUE(got.ok()) << no;
    EXPECT_FALSE(*got) << no;
  }
  for (const char* bad : {"", "yes", "tRUE", "2"}) {
    auto got = command::ParseBool(bad);
    ASSERT_FALSE(got.ok()) << bad;
    EXPECT_EQ(got.error().Message(),
              std::string("strconv.ParseBool: parsing \"") + bad + "\": invalid syntax");
  }
}

}  // namespace
