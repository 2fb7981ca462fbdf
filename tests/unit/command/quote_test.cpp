/*
 * Checks the quoting helpers: Quote writes a double-quoted, escaped string, QuoteRune a
 * single-quoted character, and QuoteWordList a bracketed, space-separated list.
 */
#include "command/quote.h"

#include <gtest/gtest.h>

namespace {

TEST(Quote, EscapesWhatCannotBePrinted) {
  const struct {
    std::string in;
    std::string want;
  } cases[] = {
      {"plain", R"("plain")"},
      {"", R"("")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"tab\there\nnl\r", R"("tab\there\nnl\r")"},
      {"\a\b\f\v", R"("\a\b\f\v")"},
      {std::string("\x01\x7f", 2), R"("\x01\x7f")"},
      {std::string(1, '\0'), R"("\x00")"},
      {"caf\xc3\xa9 \xe2\x80\x94", "\"caf\xc3\xa9 \xe2\x80\x94\""},  // printable non-ASCII stays
      {"\xff", R"("\xff")"},                                         // not UTF-8
      {"\xc2\xa0", R"("\u00a0")"},                                   // no-break space
      {"\xc2\x85", R"("\u0085")"},                                   // C1 control
      {"\xe2\x80\x8b", R"("\u200b")"},                               // zero-width space
      {"\xf3\xb0\x80\x80", R"("\U000f0000")"},                       // private use plane
      {"'", R"("'")"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(command::Quote(c.in), c.want) << c.in;
}

TEST(QuoteRune, UsesSingleQuotes) {
  EXPECT_EQ(command::QuoteRune('v'), "'v'");
  EXPECT_EQ(command::QuoteRune('\''), R"('\'')");
  EXPECT_EQ(command::QuoteRune('"'), R"('"')");
  EXPECT_EQ(command::QuoteRune('\n'), R"('\n')");
  EXPECT_EQ(command::QuoteRune(0xE9), "'\xc3\xa9'");
}

// A word keeps back quotes, even with a raw tab, unless it holds a back quote, a newline or
// invalid UTF-8, in which case it takes Quote's form.
TEST(QuoteWordList, BackQuotesUnlessImpossible) {
  EXPECT_EQ(command::QuoteWordList({"bogus"}), "[`bogus`]");
  EXPECT_EQ(command::QuoteWordList({"a", "b c", "tab\tok"}), "[`a` `b c` `tab\tok`]");
  EXPECT_EQ(command::QuoteWordList({"x`y", "new\nline", "\xff"}),
            "[\"x`y\" \"new\\nline\" \"\\xff\"]");
  EXPECT_EQ(command::QuoteWordList({}), "[]");
}

}  // namespace
