/*
 * Checks the help, version and completion output of the CLI run with an empty home, usually
 * comparing standard output against full expected texts. Root help is reached through several
 * argument lists. A group prints its own help when named alone or when followed by an unknown
 * word. Leaf help lists the command's own flags and then the global --format flag. Asking for help
 * skips the required-flag and argument checks.
 */
#include <gtest/gtest.h>

#include "e2e/cli/cli_run.h"

namespace {

using cli_test::RunCli;

// The last test in this file reuses this text from "Usage:" onward as the tail of the
// unknown-topic report.
constexpr const char* kRootHelp = R"(Orvanta platform CLI for AI agents and developers

Usage:
  orvanta-cli [command]

Available Commands:
  auth         Authentication commands
  completion   Generate the autocompletion script for the specified shell
  consent      Consent management commands
  help         Help about any command
  transactions Transaction commands

Flags:
      --format string   Output format: json or table (default "json")
  -h, --help            help for orvanta-cli
  -v, --version         version for orvanta-cli

Use "orvanta-cli [command] --help" for more information about a command.
)";

// Six argument lists must all print root help with exit 0. Among them, --help placed before a
// subcommand name still shows the root, and --format alone names no command.
TEST(Help, RootHelpEverywayItIsAskedFor) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"--help"}, {"-h"}, {"help"}, {"--help", "auth"}, {"--format", "table"}}) {
    auto r = RunCli(args);
    EXPECT_EQ(r.exit_code, 0) << testing::PrintToString(args);
    EXPECT_EQ(r.out, kRootHelp) << testing::PrintToString(args);
    EXPECT_EQ(r.err, "") << testing::PrintToString(args);
  }
}

TEST(Help, TransactionsGroupUnderEitherName) {
  constexpr const char* kTxHelp = R"(Transaction commands

Usage:
  orvanta-cli transactions [command]

Aliases:
  transactions, tx

Available Commands:
  count       Count transactions matching filters
  get         Get transaction by ID
  list        List transactions
  search      Search transactions with filters
  sessions    List transaction sessions

Flags:
  -h, --help   help for transactions

Global Flags:
      --format string   Output format: json or table (default "json")

Use "orvanta-cli transactions [command] --help" for more information about a command.
)";
  // An unknown word after a group prints that group's help and exits 0, unlike an unknown command
  // at the root.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"tx"}, {"transactions", "--help"}, {"help", "tx"}, {"tx", "bogus"}}) {
    auto r = RunCli(args);
    EXPECT_EQ(r.exit_code, 0) << testing::PrintToString(args);
    EXPECT_EQ(r.out, kTxHelp) << testing::PrintToString(args);
  }
}

TEST(Help, GroupsAndLeaves) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"auth", "bogus"}, R"(Authentication commands

Usage:
  orvanta-cli auth [command]

Available Commands:
  login       Login with email and password
  logout      Logout and clear stored tokens
  me          Get current user profile
  mfa-verify  Complete MFA verification with a previously received MFA token
  refresh     Manually refresh the access token
  status      Show current authentication status

Flags:
  -h, --help   help for auth

Global Flags:
      --format string   Output format: json or table (default "json")

Use "orvanta-cli auth [command] --help" for more information about a command.
)"},
      {{"consent", "storage"}, R"(Storage consent commands

Usage:
  orvanta-cli consent storage [command]

Available Commands:
  check       Check storage consent status
  list        List all storage consents

Flags:
  -h, --help   help for storage

Global Flags:
      --format string   Output format: json or table (default "json")

Use "orvanta-cli consent storage [command] --help" for more information about a command.
)"},
      {{"auth", "me", "--help"}, R"(Get current user profile

Usage:
  orvanta-cli auth me [flags]

Flags:
  -h, --help   help for me

Global Flags:
      --format string   Output format: json or table (default "json")
)"},
      // Help comes before the required-flag check.
      {{"tx", "search", "-h"}, R"(Search transactions with filters

Usage:
  orvanta-cli transactions search [flags]

Flags:
      --decision string     Decision filter (pass/fail/refer)
      --device string       Device filter
      --flagged             Show only flagged transactions
      --from string         From date (ISO 8601)
  -h, --help                help for search
      --location string     Location filter
      --page int            Page number (default 1)
      --page-size int       Page size (default 20)
      --project-id string   Project ID (required)
      --session-id string   Session ID
      --status int          Status code filter
      --to string           To date (ISO 8601)
      --user string         User fullname filter

Global Flags:
      --format string   Output format: json or table (default "json")
)"},
      {{"help", "auth", "login"}, R"(Login with email and password

Usage:
  orvanta-cli auth login [flags]

Flags:
      --email string      Account email
  -h, --help              help for login
      --mfa-code string   TOTP code for MFA verification
      --password string   Account password

Global Flags:
      --format string   Output format: json or table (default "json")
)"},
      {{"tx", "get", "--help"}, R"(Get transaction by ID

Usage:
  orvanta-cli transactions get <transaction-id> [flags]

Flags:
  -h, --help   help for get

Global Flags:
      --format string   Output format: json or table (default "json")
)"},
  };
  // Standard error must stay empty for every help request.
  for (const auto& c : cases) {
    auto r = RunCli(c.args);
    EXPECT_EQ(r.exit_code, 0) << testing::PrintToString(c.args);
    EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args);
    EXPECT_EQ(r.err, "");
  }
}

// An unknown help topic writes to standard error, not standard output, yet still exits 0.
TEST(Help, UnknownTopicGoesToStandardErrorWithStatusZero) {
  auto r = RunCli({"help", "bogus"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  // Cutting at "Usage:" drops the root description line and the blank line after it.
  const std::string root_usage =
      std::string(kRootHelp).substr(std::string(kRootHelp).find("Usage:"));
  EXPECT_EQ(r.err, "Unknown help topic [`bogus`]\n" + root_usage);
}

// The version output must be one line with a non-empty version after the prefix, since its only
// newline is the last character. When --help is also given, help wins.
TEST(Version, OnTheRootOnly) {
  for (const char* flag : {"--version", "-v"}) {
    auto r = RunCli({flag});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(r.out.starts_with("orvanta-cli version ")) << r.out;
    EXPECT_GT(r.out.size(), std::string("orvanta-cli version \n").size()) << "empty version";
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
  }
  auto help_wins = RunCli({"--version", "--help"});
  EXPECT_EQ(help_wins.out, kRootHelp);
}

// Bash's completion help shows no [flags] in its usage line, while zsh's lists --no-descriptions.
// The group command prints a description and the four shells.
TEST(Completion, ShellLeavesAndTheirHelp) {
  auto bash = RunCli({"completion", "bash", "--help"});
  EXPECT_EQ(bash.exit_code, 0);
  EXPECT_NE(bash.out.find("'bash-completion'"), std::string::npos);
  EXPECT_NE(bash.out.find("\nUsage:\n  orvanta-cli completion bash\n"), std::string::npos);
  auto zsh = RunCli({"completion", "zsh", "--help"});
  EXPECT_NE(zsh.out.find("compinit"), std::string::npos);
  EXPECT_NE(zsh.out.find("\nUsage:\n  orvanta-cli completion zsh [flags]\n"), std::string::npos);
  EXPECT_NE(zsh.out.find("      --no-descriptions   disable completion descriptions\n"),
            std::string::npos);

  auto group = RunCli({"completion"});
  EXPECT_EQ(group.exit_code, 0);
  EXPECT_TRUE(group.out.starts_with(
      "Generate the autocompletion script for orvanta-cli for the specified shell.\n"
      "See each sub-command's help for details on how to use the generated script.\n\n"
      "Usage:\n  orvanta-cli completion [command]\n\nAvailable Commands:\n"
      "  bash        Generate the autocompletion script for bash\n"
      "  fish        Generate the autocompletion script for fish\n"
      "  powershell  Generate the autocompletion script for powershell\n"
      "  zsh         Generate the autocompletion script for zsh\n"))
      << group.out;

  // The PowerShell script registers a completer that calls __complete, or __completeNoDesc when
  // --no-descriptions is given.
  auto ps = RunCli({"completion", "powershell"});
  EXPECT_EQ(ps.exit_code, 0);
  EXPECT_NE(ps.out.find("Register-ArgumentCompleter -CommandName 'orvanta-cli'"),
            std::string::npos);
  EXPECT_NE(ps.out.find("'__complete'"), std::string::npos);
  auto ps_bare = RunCli({"completion", "powershell", "--no-descriptions"});
  EXPECT_NE(ps_bare.out.find("'__completeNoDesc'"), std::string::npos);
}

}  // namespace
