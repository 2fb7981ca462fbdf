/*
 * Checks command::ParseFlags against a FlagSet holding string, integer and boolean flags with and
 * without shorthands: it writes values through the bound pointers and returns the words that are
 * not flags, in order. Each case uses a fresh Fixture, so values and changed marks from earlier
 * cases never leak.
 */
#include "command/flag_parse.h"

#include <gtest/gtest.h>

namespace {

using command::Args;

// One flag of each kind, with and without short forms.
struct Fixture {
  std::string name;
  std::string format;
  std::int64_t count = 0;
  bool verbose = false;
  bool all = false;
  command::FlagSet set;

  // count starts at 5 and format at json, so the cases show which flags a parse leaves at their
  // defaults.
  Fixture() {
    set.StringVar(&name, "name", "n", "", "a text");
    set.StringVar(&format, "format", "", "json", "a text without short form");
    set.Int64Var(&count, "count", "c", 5, "an integer");
    set.BoolVar(&verbose, "verbose", "V", false, "a boolean");
    set.BoolVar(&all, "all", "a", false, "another boolean");
  }
  errors::Result<Args> Parse(const Args& args) { return command::ParseFlags(set.All(), args); }
};

// An attached value splits at the first =, a separated value is taken even when it looks like a
// flag, and numbers follow ParseInt64, so 010 is octal 8. Shorthands group: in -aVn v the trailing
// n takes the next word, and in -anvalue it takes the rest of the word. A bare boolean takes no
// word, and -- is dropped and ends flag parsing.
TEST(ParseFlags, ReadsValuesAndLeavesPositionals) {
  const struct {
    Args args;
    std::string name, format;
    std::int64_t count;
    bool verbose, all;
    Args positional;
  } cases[] = {
      {{}, "", "json", 5, false, false, {}},
      {{"--name", "x", "pos"}, "x", "json", 5, false, false, {"pos"}},
      {{"--name=x=y"}, "x=y", "json", 5, false, false, {}},
      {{"--name", "-dash"}, "-dash", "json", 5, false, false, {}},  // value taken whatever it looks
                                                                    // like
      {{"--name", "--count"}, "--count", "json", 5, false, false, {}},
      {{"--format="}, "", "", 5, false, false, {}},  // empty value accepted
      {{"--count", "010"}, "", "json", 8, false, false, {}},
      {{"--count=-0x10"}, "", "json", -16, false, false, {}},
      {{"--count", "-3"}, "", "json", -3, false, false, {}},
      {{"-c", "1_000"}, "", "json", 1000, false, false, {}},
      {{"-c7"}, "", "json", 7, false, false, {}},
      {{"-c=9"}, "", "json", 9, false, false, {}},
      {{"--verbose", "false"}, "", "json", 5, true, false, {"false"}},  // bare boolean takes no
                                                                        // word
      {{"--verbose=false"}, "", "json", 5, false, false, {}},
      {{"--verbose=T", "--all=1"}, "", "json", 5, true, true, {}},
      {{"-aV"}, "", "json", 5, true, true, {}},
      {{"-aVn", "v"}, "v", "json", 5, true, true, {}},
      {{"-anvalue"}, "value", "json", 5, false, true, {}},
      {{"--name", "a", "--name", "b"}, "b", "json", 5, false, false, {}},  // last wins
      {{"-", "", "x"}, "", "json", 5, false, false, {"-", "", "x"}},
      {{"a", "--", "--name", "-V"}, "", "json", 5, false, false, {"a", "--name", "-V"}},
  };
  for (const auto& c : cases) {
    Fixture f;
    auto got = f.Parse(c.args);
    ASSERT_TRUE(got.ok()) << testing::PrintToString(c.args) << ": " << got.error().Message();
    EXPECT_EQ(*got, c.positional) << testing::PrintToString(c.args);
    EXPECT_EQ(f.name, c.name) << testing::PrintToString(c.args);
    EXPECT_EQ(f.format, c.format) << testing::PrintToString(c.args);
    EXPECT_EQ(f.count, c.count) << testing::PrintToString(c.args);
    EXPECT_EQ(f.verbose, c.verbose) << testing::PrintToString(c.args);
    EXPECT_EQ(f.all, c.all) << testing::PrintToString(c.args);
  }
}

// In -axV the a is already applied, so the message shows the cluster from the failing letter on;
// the accented letter is read as one UTF-8 character, not a byte. A missing value names the long
// flag, and a bad value names both forms and quotes the parser's message.
TEST(ParseFlags, ErrorMessages) {
  const struct {
    Args args;
    std::string message;
  } cases[] = {
      {{"--bogus"}, "unknown flag: --bogus"},
      {{"--bogus=1"}, "unknown flag: --bogus"},
      {{"-x"}, "unknown shorthand flag: 'x' in -x"},
      {{"-axV"}, "unknown shorthand flag: 'x' in -xV"},
      {{"-\xc3\xa9z"}, "unknown shorthand flag: '\xc3\xa9' in -\xc3\xa9z"},
      {{"--name"}, "flag needs an argument: --name"},
      {{"--count"}, "flag needs an argument: --count"},
      {{"-c"}, "flag needs an argument: --count"},
      {{"--count", "abc"},
       R"(invalid argument "abc" for "-c, --count" flag: strconv.ParseInt: parsing "abc": invalid syntax)"},
      {{"--count=99999999999999999999"},
       R"(invalid argument "99999999999999999999" for "-c, --count" flag: strconv.ParseInt: parsing "99999999999999999999": value out of range)"},
      {{"--verbose=yes"},
       R"(invalid argument "yes" for "-V, --verbose" flag: strconv.ParseBool: parsing "yes": invalid syntax)"},
      {{"--all="},
       R"(invalid argument "" for "-a, --all" flag: strconv.ParseBool: parsing "": invalid syntax)"},
      {{"---name"}, "bad flag syntax: ---name"},
      {{"--=x"}, "bad flag syntax: --=x"},
      {{"--="}, "bad flag syntax: --="},
  };
  for (const auto& c : cases) {
    Fixture f;
    auto got = f.Parse(c.args);
    ASSERT_FALSE(got.ok()) << testing::PrintToString(c.args);
    EXPECT_EQ(got.error().Message(), c.message);
  }
}

// A flag counts as changed once given, even when its new value equals the empty default.
TEST(ParseFlags, MarksGivenFlagsEvenWhenEmpty) {
  Fixture f;
  ASSERT_TRUE(f.Parse({"--name", ""}).ok());
  EXPECT_TRUE(f.set.Lookup("name")->changed());
  EXPECT_FALSE(f.set.Lookup("format")->changed());
}

}  // namespace
