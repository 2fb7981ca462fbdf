/*
 * Checks how the CLI reports failures when run with a fresh, empty home through RunCli: exit
 * status 1 and nothing on standard output. Standard error holds "Error: " and the message, then a
 * usage block, a blank line, and the message repeated. Argument errors, flag errors and handler
 * failures all share that layout. An unknown command at the root replaces the usage block with a
 * one-line pointer to --help. Most cases are tables of argument lists and expected messages,
 * checked one at a time.
 */
#include <gtest/gtest.h>

#include "e2e/cli/cli_run.h"

namespace {

using cli_test::RunCli;

// The usage block ends in a newline, so the blank line before the repeated message comes from the
// extra newline added after it.
constexpr const char* kGetUsage = R"(Usage:
  orvanta-cli transactions get <transaction-id> [flags]

Flags:
  -h, --help   help for get

Global Flags:
      --format string   Output format: json or table (default "json")
)";

TEST(Errors, ReportIsErrorLineUsageBlankLineThenMessageAgain) {
  // The tx alias reaches transactions get, which demands exactly one positional argument.
  auto r = RunCli({"tx", "get"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, std::string("Error: accepts 1 arg(s), received 0\n") + kGetUsage +
                       "\naccepts 1 arg(s), received 0\n");
}

// A failure inside the command's handler, rather than in parsing, is expected to be printed in the
// same layout.
TEST(Errors, HandlerFailureIsReportedTheSameWay) {
  auto r = RunCli({"auth", "me"});  // empty home: no stored token
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, R"(Error: not logged in — run `orvanta-cli auth login`
Usage:
  orvanta-cli auth me [flags]

Flags:
  -h, --help   help for me

Global Flags:
      --format string   Output format: json or table (default "json")

not logged in — run `orvanta-cli auth login`
)");
}

// The cases show several rules. Missing required flags are quoted together in one message. An
// empty --password value counts as set. Flags belonging to a sibling command are unknown. Bad int
// and bool values name the parse failure.
TEST(Errors, MessagesOfTheRealTree) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"transactions", "get", "a", "b"}, "accepts 1 arg(s), received 2"},
      {{"auth", "mfa-verify"}, R"(required flag(s) "code", "mfa-token" not set)"},
      {{"auth", "login"}, R"(required flag(s) "email", "password" not set)"},
      {{"auth", "login", "--password", ""}, R"(required flag(s) "email" not set)"},
      {{"tx", "list"}, R"(required flag(s) "project-id" not set)"},
      {{"--format"}, "flag needs an argument: --format"},
      {{"auth", "--version"}, "unknown flag: --version"},
      {{"auth", "-v"}, "unknown shorthand flag: 'v' in -v"},
      {{"tx", "count", "--project-id", "P", "--flagged"}, "unknown flag: --flagged"},
      {{"tx", "list", "--project-id", "P", "--status", "1"}, "unknown flag: --status"},
      {{"tx", "list", "--project-id", "P", "--page"}, "flag needs an argument: --page"},
      {{"tx", "list", "--project-id", "P", "--page", "abc"},
       R"(invalid argument "abc" for "--page" flag: strconv.ParseInt: parsing "abc": invalid syntax)"},
      {{"tx", "search", "--project-id", "P", "--flagged=maybe"},
       R"(invalid argument "maybe" for "--flagged" flag: strconv.ParseBool: parsing "maybe": invalid syntax)"},
      {{"consent", "check", "--x"}, "unknown flag: --x"},
      {{"completion", "fish", "extra"},
       R"(unknown command "extra" for "orvanta-cli completion fish")"},
      {{"---x"}, "bad flag syntax: ---x"},
  };
  for (const auto& c : cases) {
    auto r = RunCli(c.args);
    EXPECT_EQ(r.exit_code, 1) << testing::PrintToString(c.args);
    EXPECT_EQ(r.out, "") << testing::PrintToString(c.args);
    // Only the head and tail are compared, so the usage block between them is not checked for
    // these cases.
    EXPECT_TRUE(r.err.starts_with("Error: " + c.message + "\nUsage:\n")) << r.err;
    EXPECT_TRUE(r.err.ends_with("\n\n" + c.message + "\n")) << r.err;
  }
}

// Root command matching is case-sensitive, so "TX" is not the alias. Close misspellings get a
// suggestion list inside the message, but "he" gets none.
TEST(Errors, UnknownCommandAtTheRoot) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"bogus"}, "unknown command \"bogus\" for \"orvanta-cli\""},
      {{"TX", "list"}, "unknown command \"TX\" for \"orvanta-cli\""},
      {{"--format", "table", "conset"},
       "unknown command \"conset\" for \"orvanta-cli\"\n\nDid you mean this?\n\tconsent\n"},
      {{"c"},
       "unknown command \"c\" for \"orvanta-cli\"\n\nDid you mean "
       "this?\n\tconsent\n\tcompletion\n"},
      {{"Auth"}, "unknown command \"Auth\" for \"orvanta-cli\"\n\nDid you mean this?\n\tauth\n"},
      {{"he"}, "unknown command \"he\" for \"orvanta-cli\""},
  };
  for (const auto& c : cases) {
    auto r = RunCli(c.args);
    EXPECT_EQ(r.exit_code, 1) << testing::PrintToString(c.args);
    EXPECT_EQ(r.out, "");
    // The whole standard error is compared, so any suggestions are expected twice, because they
    // are part of the repeated message.
    EXPECT_EQ(r.err,
              "Error: " + c.message + "\nRun 'orvanta-cli --help' for usage.\n" + c.message + "\n");
  }
}

}  // namespace
