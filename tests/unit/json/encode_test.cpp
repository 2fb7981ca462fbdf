#include "json/encode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

struct EscapeCase {
  const char* name;
  std::string input;
  std::string expected;
};

class AppendStringTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(AppendStringTest, EscapesExactly) {
  // The prefix shows that the string is appended to out rather than replacing it.
  std::string out = "prefix:";
  json::AppendString(out, GetParam().input);
  EXPECT_EQ(out, "prefix:" + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, AppendStringTest,
    testing::Values(
        EscapeCase{"Empty", "", R"("")"},
        EscapeCase{"PlainAsciiKept", "abc XYZ 019 '/~\x7f", "\"abc XYZ 019 '/~\x7f\""},
        EscapeCase{"QuoteAndBackslash", "a\"b\\c", R"("a\"b\\c")"},
        EscapeCase{"ShortEscapes", "\n\r\t\b\f", R"("\n\r\t\b\f")"},
        EscapeCase{"OtherControlsLowerHex", std::string("\x00\x01\x0b\x1f", 4),
                   R"("\u0000\u0001\u000b\u001f")"},
        EscapeCase{"HtmlCharacters", "<a href=x>&amp;", R"("\u003ca href=x\u003e\u0026amp;")"},
        EscapeCase{"LineAndParagraphSeparators", "a\u2028b\u2029c", R"("a\u2028b\u2029c")"},
        EscapeCase{"NeighboursOfSeparatorsKept", "\u2027\u202a", "\"\u2027\u202a\""},
        EscapeCase{"ValidNonAsciiKept", "é日本🎉", "\"é日本🎉\""},
        EscapeCase{"StrayByte",
                   "a\xff"
                   "b",
                   R"("a\ufffdb")"},
        EscapeCase{"LoneContinuation", "\x80", R"("\ufffd")"},
        EscapeCase{"TruncatedSequenceAtEnd", "x\xe6\x97", R"("x\ufffd\ufffd")"},
        EscapeCase{"TruncatedSequenceBeforeAscii", "\xe6\x97z", R"("\ufffd\ufffdz")"},
        EscapeCase{"Overlong", "\xc0\xaf", R"("\ufffd\ufffd")"},
        EscapeCase{"OverlongThreeBytes", "\xe0\x80\xaf", R"("\ufffd\ufffd\ufffd")"},
        EscapeCase{"EncodedSurrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
        EscapeCase{"BeyondUnicode", "\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
        EscapeCase{"LargestCodePointKept", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST(ObjectBuilderTest, EmptyObject) {
  EXPECT_EQ(json::ObjectBuilder().Finish(), "{}");
}

// Each Add returns the builder for chaining. Members stay in the order added, with no white space,
// and keys are escaped the same way as values.
TEST(ObjectBuilderTest, MembersInOrderAddedWithoutWhiteSpace) {
  json::ObjectBuilder builder;
  builder.AddString("z", "<1>")
      .AddInt("page", 20)
      .AddBool("wanted_flag", true)
      .AddBool("off", false)
      .AddInt("min", std::numeric_limits<std::int64_t>::min())
      .AddString("a\"k", "");
  EXPECT_EQ(builder.Finish(), R"({"z":"\u003c1\u003e","page":20,"wanted_flag":true,"off":false,)"
                              R"("min":-9223372036854775808,"a\"k":""})");
}

// Finish returns the object and resets the builder, so members added later start a new object.
TEST(ObjectBuilderTest, FinishStartsAFreshObject) {
  json::ObjectBuilder builder;
  builder.AddInt("a", 1);
  EXPECT_EQ(builder.Finish(), R"({"a":1})");
  builder.AddInt("b", 2);
  EXPECT_EQ(builder.Finish(), R"({"b":2})");
}

}  // namespace
