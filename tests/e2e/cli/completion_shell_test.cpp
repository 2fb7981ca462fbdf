// The generated completion scripts, driven by the real shells with the
// program on PATH.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/process.h"

namespace {

std::string BinaryFolder() {
  const std::string path = ORVANTA_CLI_PATH;
  return path.substr(0, path.rfind('/'));
}

// Runs `script` in `shell` with orvanta-cli on PATH; returns standard output.
std::string RunShell(const std::string& shell, const std::vector<std::string>& shell_args,
                     const std::string& script) {
  support::Launch launch;
  launch.program = shell;
  launch.args = shell_args;
  launch.args.push_back(script);
  const char* path = std::getenv("PATH");
  launch.env["PATH"] = BinaryFolder() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
  launch.env["HOME"] = "/nonexistent";
  auto r = support::Run(launch);
  EXPECT_EQ(r.exit_code, 0) << shell << " failed:\n" << r.err;
  return r.out;
}

// bash: load bash-completion and the script, fill COMP_LINE/COMP_WORDS as the
// shell does on TAB, call the function registered for orvanta-cli and print
// COMPREPLY.
std::string BashComplete(const std::string& line, bool descriptions = true) {
  const std::string script =
      "source /usr/share/bash-completion/bash_completion\n"
      "source <(orvanta-cli completion bash" +
      std::string(descriptions ? "" : " --no-descriptions") +
      ")\n"
      "fn=$(complete -p orvanta-cli | sed -E 's/.*-F ([^ ]+).*/\\1/')\n"
      "COMP_LINE='" +
      line +
      "'\n"
      "COMP_POINT=${#COMP_LINE}\n"
      "read -ra COMP_WORDS <<<\"$COMP_LINE\"\n"
      "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')\n"
      "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
      "COMPREPLY=()\n"
      "\"$fn\" orvanta-cli \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
      "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
  return RunShell("/bin/bash", {"--norc", "--noprofile", "-c"}, script);
}

TEST(CompletionInBash, CommandsFlagsAndDescriptions) {
  const struct {
    std::string line;
    std::string want;
  } cases[] = {
      {"orvanta-cli au", "auth\n"},
      {"orvanta-cli tx l", "list\n"},
      {"orvanta-cli --format table consent st", "storage\n"},
      {"orvanta-cli tx list --page-", "--page-size\n"},
      {"orvanta-cli tx list ", "--project-id\n"},  // the missing required flag
      {"orvanta-cli auth lo",
       "login  (Login with email and password)\nlogout  (Logout and clear stored tokens)\n"},
      {"orvanta-cli bogus ", "\n"},  // nothing: COMPREPLY stays empty
      {"orvanta-cli --format ", "\n"},
      {"orvanta-cli __comp", "\n"},  // hidden commands are never offered
  };
  for (const auto& c : cases)
    EXPECT_EQ(BashComplete(c.line), c.want) << c.line;
  EXPECT_EQ(BashComplete("orvanta-cli auth lo", false), "login\nlogout\n");
}

// zsh: the completion function is called as the completion system would, with
// `words` and CURRENT set, and compadd replaced by a function that prints the
// candidates and then their display strings.
std::string ZshComplete(const std::string& words, int current, bool descriptions = true) {
  const std::string script =
      "compdef() { : }\n"
      "compadd() {\n"
      "  local display\n"
      "  while (( $# )); do\n"
      "    case $1 in\n"
      "      -d) display=$2; shift 2 ;;\n"
      "      --) shift; break ;;\n"
      "      *) shift ;;\n"
      "    esac\n"
      "  done\n"
      "  print -rl -- \"$@\"\n"
      "  [[ -n $display ]] && print -rl -- \"${(@P)display}\"\n"
      "}\n"
      "source <(orvanta-cli completion zsh" +
      std::string(descriptions ? "" : " --no-descriptions") +
      ")\n"
      "words=(" +
      words +
      ")\n"
      "CURRENT=" +
      std::to_string(current) +
      "\n"
      "_orvanta_cli || true\n";  // no candidates is not a failure here
  return RunShell("/usr/bin/zsh", {"-f", "-c"}, script);
}

TEST(CompletionInZsh, CommandsFlagsAndDescriptions) {
  EXPECT_EQ(ZshComplete("orvanta-cli au", 2), "auth\nauth  -- Authentication commands\n");
  EXPECT_EQ(ZshComplete("orvanta-cli tx se", 3),
            "search\nsessions\n"
            "search    -- Search transactions with filters\n"
            "sessions  -- List transaction sessions\n");
  EXPECT_EQ(ZshComplete("orvanta-cli tx se", 3, false), "search\nsessions\nsearch\nsessions\n");
  EXPECT_EQ(ZshComplete("orvanta-cli tx search --fl", 4),
            "--flagged\n--flagged  -- Show only flagged transactions\n");
  EXPECT_EQ(ZshComplete("orvanta-cli bogus ''", 3), "");
}

std::string FishComplete(const std::string& line, bool descriptions = true) {
  const std::string script = "orvanta-cli completion fish" +
                             std::string(descriptions ? "" : " --no-descriptions") +
                             " | source\ncomplete -C '" + line + "'\n";
  return RunShell("/usr/bin/fish", {"--no-config", "-c"}, script);
}

TEST(CompletionInFish, CommandsFlagsAndDescriptions) {
  EXPECT_EQ(FishComplete("orvanta-cli au"), "auth\tAuthentication commands\n");
  EXPECT_EQ(FishComplete("orvanta-cli consent storage "),
            "check\tCheck storage consent status\nlist\tList all storage consents\n");
  EXPECT_EQ(FishComplete("orvanta-cli consent storage ", false), "check\nlist\n");
  EXPECT_EQ(FishComplete("orvanta-cli tx get --h"), "--help\thelp for get\n");
  EXPECT_EQ(FishComplete("orvanta-cli bogus "), "");
}

}  // namespace
