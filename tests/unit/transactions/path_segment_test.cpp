/*
 * Checks that EscapePathSegment keeps only ASCII letters, digits and -._~ and turns every other
 * byte, NUL included, into % followed by two upper-case hex digits, so a `/` inside an id can't
 * split the path.
 */
#include "transactions/path_segment.h"

#include <gtest/gtest.h>

#include <string>

namespace transactions {
namespace {

TEST(EscapePathSegmentTest, KeepsOnlyUnreservedBytes) {
  const struct {
    std::string id;
    std::string segment;
  } cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a/b", "a%2Fb"},
      {"a b", "a%20b"},
      {"100%", "100%25"},
      {"x?y#z", "x%3Fy%23z"},
      {"../..", "..%2F.."},
      {"+:@!", "%2B%3A%40%21"},
      {"\xC3\xA9", "%C3%A9"},                  // UTF-8 é, upper-case hex
      {std::string("\x00\xFF", 2), "%00%FF"},  // any byte, including NUL
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapePathSegment(c.id), c.segment) << "id: " << c.id;
  }
}

}  // namespace
}  // namespace transactions
