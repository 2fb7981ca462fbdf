/*
 * Checks the help, usage and flag table text built for the fixture Tree and for hand-built
 * commands, comparing whole strings so any change in spacing or order shows.
 */
#include "command/usage.h"

#include <gtest/gtest.h>

#include "unit/command/tree_fixture.h"

namespace {

using command_test::Tree;

// The name column pads to 21, the length of secret-hidden-command, plus one space, so alpha is
// followed by 17 spaces. Flags are sorted by long name, and --level shows no default because its
// default is 0.
constexpr const char* kRootHelp = R"(Demo program

Usage:
  prog [command]

Available Commands:
  alpha                 Alpha things
  beta                  Beta leaf
  completion            Generate the autocompletion script for the specified shell
  help                  Help about any command

Flags:
      --format string   Output format (default "json")
  -h, --help            help for prog
      --level int       Detail level
  -v, --version         version for prog

Use "prog [command] --help" for more information about a command.
)";

TEST(HelpText, RootListsAvailableCommandsInNameOrder) {
  // The name column is as wide as the longest sub-command name, hidden ones
  // included; hidden commands and empty groups are not listed.
  Tree tree;
  auto outcome = tree.Execute({"--help"});
  ASSERT_TRUE(outcome.status.ok());
  EXPECT_EQ(outcome.out, kRootHelp);
  EXPECT_EQ(outcome.err, "");
}

// In a group, go and run pad to 11 columns though the longest name has 3, and the root's
// persistent flags appear under Global Flags.
TEST(HelpText, GroupShowsAliasesMinimumColumnAndGlobalFlags) {
  Tree tree;
  auto outcome = tree.Execute({"al"});
  ASSERT_TRUE(outcome.status.ok());
  EXPECT_EQ(outcome.out, R"(Alpha things

Usage:
  prog alpha [command]

Aliases:
  alpha, al

Available Commands:
  go          Go fast
  run         Run one x

Flags:
  -h, --help   help for alpha

Global Flags:
      --format string   Output format (default "json")
      --level int       Detail level

Use "prog alpha [command] --help" for more information about a command.
)");
}

// A leaf's usage line ends in [flags] and has no Available Commands section or closing hint.
TEST(HelpText, LeafUsesParentPathAndLongDescription) {
  Tree tree;
  auto outcome = tree.Execute({"alpha", "go", "-h"});
  ASSERT_TRUE(outcome.status.ok());
  EXPECT_EQ(outcome.out, R"(Go fast

Usage:
  prog alpha go [flags]

Flags:
      --beta string   Second letter
  -f, --fast          Go faster
  -h, --help          help for go
      --zeta string   Last letter

Global Flags:
      --format string   Output format (default "json")
      --level int       Detail level
)");
}

// Continuation lines are indented to the description column, trailing spaces in a description
// stay, a string default is quoted with escapes, and the table has no final newline.
TEST(FlagTable, DefaultsAndContinuationLines) {
  std::string text;
  std::int64_t number = 0;
  bool on = false;
  command::FlagSet set;
  set.StringVar(&text, "text", "t", "a \"b\"", "Text\nsecond line");
  set.Int64Var(&number, "number", "", -3, "Number");
  set.BoolVar(&on, "on", "", true, "On   ");
  EXPECT_EQ(command::FlagTable(set.All()),
            "      --number int    Number (default -3)\n"
            "      --on            On    (default true)\n"
            "  -t, --text string   Text\n"
            "                      second line (default \"a \\\"b\\\"\")");
}

// The long description replaces the short one once its trailing blank lines and spaces are
// removed, and disable_flags_in_use_line drops [flags] from the usage line.
TEST(HelpText, LongDescriptionLosesTrailingWhiteSpace) {
  command::Command cmd("solo");
  cmd.long_description = "Long text\n\n  \n";
  cmd.short_description = "ignored";
  cmd.handler = [](command::Command&, const command::Args&) { return errors::Status::Ok(); };
  cmd.disable_flags_in_use_line = true;
  EXPECT_EQ(command::HelpText(cmd), "Long text\n\nUsage:\n  solo\n");
}

}  // namespace
