/*
 * Runs command::Execute on the fixture Tree and checks the status, what reached standard output
 * and error, and which handlers ran. Every case builds a fresh Tree, so parsed flag values and the
 * ran list never carry over between cases.
 */
#include "command/execute.h"

#include <gtest/gtest.h>

#include "command/suggest.h"
#include "command/usage.h"
#include "unit/command/tree_fixture.h"

namespace {

using command_test::Tree;

// Persistent flags before or between command names are skipped during the search, and an alias
// resolves to its command. In the last case --zeta= and --beta with an empty word still count as
// given, while the boolean --fast takes no word, so true is the only argument.
TEST(Execute, FindsTheCommandAroundFlagsAndAliases) {
  const struct {
    std::vector<std::string> args;
    std::string ran;
  } cases[] = {
      {{"alpha", "run", "x"}, "prog alpha run: x"},
      {{"al", "run", "x"}, "prog alpha run: x"},
      {{"--format", "table", "alpha", "run", "x"}, "prog alpha run: x"},
      {{"alpha", "--level=2", "run", "--format", "t", "x"}, "prog alpha run: x"},
      // A search flag takes the next word with it, whatever it is.
      {{"--format", "alpha", "beta"}, "prog beta:"},
      {{"beta", "-", "", "beta"}, "prog beta: -  beta"},
      {{"alpha", "go", "--zeta=", "--beta", "", "--fast", "true"}, "prog alpha go: true"},
  };
  // In the case beta - "" beta, the lone dash and the empty word are plain arguments, which is why
  // the recorded line holds two spaces.
  for (const auto& c : cases) {
    Tree tree;
    auto outcome = tree.Execute(c.args);
    ASSERT_TRUE(outcome.status.ok()) << testing::PrintToString(c.args) << outcome.err;
    // Exactly one entry shows the handler ran once and no other command ran.
    ASSERT_EQ(tree.ran.size(), 1u) << testing::PrintToString(c.args);
    EXPECT_EQ(tree.ran[0], c.ran);
  }
}

// Help is printed, nothing runs and the status is ok for a group with no sub-command or an unknown
// one, and for any --help or help request; help for alpha go comes before its required flags are
// checked.
TEST(Execute, ShowsHelpInsteadOfRunning) {
  const struct {
    std::vector<std::string> args;
    std::string first_line;
  } cases[] = {
      {{}, "Demo program"},
      {{"--help", "alpha"}, "Demo program"},  // --help takes "alpha" with it
      {{"--", "alpha"}, "Demo program"},      // "--" ends the search
      {{"empty"}, "Nothing inside"},
      {{"alpha", "bogus"}, "Alpha things"},
      {{"alpha", "--help"}, "Alpha things"},
      {{"alpha", "go", "--help"}, "Go fast"},  // before the required flags
      {{"--help", "--version"}, "Demo program"},
      {{"help"}, "Demo program"},
      {{"help", "al", "go"}, "Go fast"},
      {{"help", "alpha", "bogus"}, "Alpha things"},
  };
  for (const auto& c : cases) {
    Tree tree;
    auto outcome = tree.Execute(c.args);
    ASSERT_TRUE(outcome.status.ok()) << testing::PrintToString(c.args);
    // Only the first line, the short description, is compared; without a newline find gives npos
    // and substr keeps the whole text.
    EXPECT_EQ(outcome.out.substr(0, outcome.out.find('\n')), c.first_line)
        << testing::PrintToString(c.args);
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(tree.ran.empty());
  }
}

// --version and -v exist only on the root and only while root->version is non-empty; clearing it
// also removes the flag from the help text.
TEST(Execute, VersionOnTheRootOnly) {
  Tree tree;
  auto outcome = tree.Execute({"-v"});
  ASSERT_TRUE(outcome.status.ok());
  EXPECT_EQ(outcome.out, "prog version 1.2\n");

  Tree sub;
  outcome = sub.Execute({"alpha", "--version"});
  ASSERT_FALSE(outcome.status.ok());
  EXPECT_EQ(outcome.status.error().Message(), "unknown flag: --version");

  Tree unversioned;
  unversioned.root->version.clear();
  outcome = unversioned.Execute({"--version"});
  ASSERT_FALSE(outcome.status.ok());
  EXPECT_EQ(outcome.status.error().Message(), "unknown flag: --version");
  EXPECT_EQ(command::HelpText(*unversioned.root).find("--version"), std::string::npos);
}

// A handler error goes to standard error as Error: and the message, then the failing command's
// usage and one more newline.
TEST(Execute, FailureReportsErrorAndUsageOnStandardError) {
  Tree tree;
  auto outcome = tree.Execute({"beta", "fail"});
  ASSERT_FALSE(outcome.status.ok());
  EXPECT_EQ(outcome.status.error().Message(), "it failed");
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "Error: it failed\n" + command::UsageText(*tree.root->FindChild("beta")) + "\n");
}

// Argument count is checked before required flags, and missing ones are listed by name, so beta
// precedes zeta although zeta was marked required first.
TEST(Execute, ChecksArgumentsThenRequiredFlagsInNameOrder) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"alpha", "run"}, "accepts 1 arg(s), received 0"},
      {{"alpha", "run", "a", "b"}, "accepts 1 arg(s), received 2"},
      {{"alpha", "go"}, R"(required flag(s) "beta", "zeta" not set)"},
      {{"alpha", "go", "--beta", "b"}, R"(required flag(s) "zeta" not set)"},
      {{"alpha", "go", "--bogus"}, "unknown flag: --bogus"},
      {{"alpha", "-v"}, "unknown shorthand flag: 'v' in -v"},
      {{"--format"}, "flag needs an argument: --format"},
      {{"beta", "--level", "x"},
       R"(invalid argument "x" for "--level" flag: strconv.ParseInt: parsing "x": invalid syntax)"},
  };
  for (const auto& c : cases) {
    Tree tree;
    auto outcome = tree.Execute(c.args);
    ASSERT_FALSE(outcome.status.ok()) << testing::PrintToString(c.args);
    EXPECT_EQ(outcome.status.error().Message(), c.message);
    EXPECT_TRUE(outcome.err.starts_with("Error: " + c.message + "\nUsage:\n")) << outcome.err;
    EXPECT_TRUE(tree.ran.empty());
  }
}

// Suggestions come only from visible, listed command names, compared without regard to case and by
// prefix or closeness, as b, c and alpah show; the word follows --level 1 so the flag value is
// skipped first. Root errors end with a --help hint, not the usage.
TEST(Execute, UnknownCommandAtTheRootSuggestsNames) {
  const struct {
    std::string word;
    std::string suggestions;
  } cases[] = {
      {"bogus", ""},
      {"alpah", "\n\nDid you mean this?\n\talpha\n"},
      {"ALPHA", "\n\nDid you mean this?\n\talpha\n"},
      {"c", "\n\nDid you mean this?\n\tcompletion\n"},
      {"b", "\n\nDid you mean this?\n\tbeta\n"},
      {"al-", ""},                                  // aliases are not compared
      {"hel", ""},                                  // help is never suggested
      {"secret", ""},                               // nor hidden commands
      {"empt", ""},                                 // nor groups that list nothing
      {"bea", "\n\nDid you mean this?\n\tbeta\n"},  // one edit away
  };
  for (const auto& c : cases) {
    Tree tree;
    auto outcome = tree.Execute({"--level", "1", c.word, "x"});
    const std::string message = "unknown command \"" + c.word + "\" for \"prog\"" + c.suggestions;
    ASSERT_FALSE(outcome.status.ok()) << c.word;
    EXPECT_EQ(outcome.status.error().Message(), message);
    EXPECT_EQ(outcome.err, "Error: " + message + "\nRun 'prog --help' for usage.\n");
    EXPECT_EQ(outcome.out, "");
  }
}

// An unknown help topic still succeeds: the words are quoted as a list, then the root usage
// follows on standard error.
TEST(Execute, UnknownHelpTopicGoesToStandardErrorAndSucceeds) {
  Tree tree;
  auto outcome = tree.Execute({"help", "bogus", "more"});
  ASSERT_TRUE(outcome.status.ok());
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "Unknown help topic [`bogus` `more`]\n" + command::UsageText(*tree.root));
  EXPECT_NE(outcome.err.find("  -v, --version"), std::string::npos);
}

TEST(Execute, ShellLeafRejectsWords) {
  Tree tree;
  auto outcome = tree.Execute({"completion", "zsh", "extra"});
  ASSERT_FALSE(outcome.status.ok());
  EXPECT_EQ(outcome.status.error().Message(),
            R"(unknown command "extra" for "prog completion zsh")");
}

// kitten to sitting takes two substitutions and one insertion; an empty string is as far from
// another string as that string's length.
TEST(EditDistance, CountsEachEdit) {
  EXPECT_EQ(command::EditDistance("consent", "conset"), 1u);
  EXPECT_EQ(command::EditDistance("", "abc"), 3u);
  EXPECT_EQ(command::EditDistance("kitten", "sitting"), 3u);
  EXPECT_EQ(command::EditDistance("same", "same"), 0u);
}

}  // namespace
