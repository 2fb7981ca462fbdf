// TAB completion through zsh's own completion system: an interactive zsh on a
// pseudo-terminal loads compinit and the generated script, the keys are typed
// as a user types them, and a widget bound to a key reports the command line.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Loaded by the shell once it is up. Hidden, like the dump compinit writes,
// so that the only name file-name completion could offer is "bogus-file".
constexpr const char* kSetup = R"ZSH(
autoload -U compinit && compinit -u
source <(orvanta-cli completion zsh)
report-buffer() {
  print -rn -- $'\n'"<<buffer:${BUFFER}:buffer>>"$'\n'
  BUFFER=
}
zle -N report-buffer
bindkey '^T' report-buffer
print -r -- SETUP-DONE
)ZSH";

constexpr char kReportKey = '\x14';  // Ctrl-T
constexpr const char* kBufferStart = "<<buffer:";
constexpr const char* kBufferEnd = ":buffer>>";
// Longest wait for one answer from the shell; a hang fails instead of blocking.
constexpr std::chrono::seconds kAnswerTimeout{15};

std::string BinaryFolder() {
  const std::string path = ORVANTA_CLI_PATH;
  return path.substr(0, path.rfind('/'));
}

struct Completion {
  std::string buffer;  // the command line after TAB
  std::string screen;  // what the shell drew meanwhile (listings included)
};

// An interactive `zsh -f` on a pseudo-terminal whose folder and HOME are `home`.
class ZshTerminal {
 public:
  explicit ZshTerminal(const std::string& home) {
    const char* path = std::getenv("PATH");
    std::vector<std::string> env = {
        "PATH=" + BinaryFolder() + ":" + (path != nullptr ? path : "/usr/bin:/bin"), "HOME=" + home,
        "TERM=vt100"};
    std::vector<char*> envp;
    for (std::string& var : env)
      envp.push_back(var.data());
    envp.push_back(nullptr);
    char zsh[] = "/usr/bin/zsh", no_rc[] = "-f", interactive[] = "-i";
    char* argv[] = {zsh, no_rc, interactive, nullptr};
    winsize size{};
    size.ws_row = 40;
    size.ws_col = 160;  // wide enough that listings never wrap

    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (::chdir(home.c_str()) == 0) ::execve(argv[0], argv, envp.data());
      ::_exit(127);
    }
  }

  ~ZshTerminal() {
    if (pid_ > 0) {
      // The shell leads its own session; its group holds any completion helper.
      ::kill(-pid_, SIGKILL);
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }

  ZshTerminal(const ZshTerminal&) = delete;
  ZshTerminal& operator=(const ZshTerminal&) = delete;

  bool started() const { return pid_ > 0; }
  const std::string& transcript() const { return transcript_; }

  bool Send(const std::string& keys) {
    for (std::size_t sent = 0; sent < keys.size();) {
      const ssize_t n = ::write(master_, keys.data() + sent, keys.size() - sent);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  // Everything the shell writes from the last read on up to and including
  // `token`; nullopt when the shell ends or stays silent too long.
  std::optional<std::string> ReadUntil(const std::string& token) {
    const Clock::time_point deadline = Clock::now() + kAnswerTimeout;
    for (;;) {
      const std::size_t found = transcript_.find(token, consumed_);
      if (found != std::string::npos) {
        const std::size_t end = found + token.size();
        std::string text = transcript_.substr(consumed_, end - consumed_);
        consumed_ = end;
        return text;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd poll_fd{master_, POLLIN, 0};
      const int ready = ::poll(&poll_fd, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return std::nullopt;
      char chunk[4096];
      const ssize_t n = ::read(master_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return std::nullopt;  // EIO once the shell has gone
      transcript_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  // Types `line`, TAB, then the report key.
  std::optional<Completion> Complete(const std::string& line) {
    if (!Send(line + '\t' + kReportKey)) return std::nullopt;
    std::optional<std::string> text = ReadUntil(kBufferEnd);
    if (!text) return std::nullopt;
    const std::size_t start = text->rfind(kBufferStart);
    if (start == std::string::npos) return std::nullopt;
    const std::size_t buffer_at = start + std::string(kBufferStart).size();
    return Completion{
        text->substr(buffer_at, text->size() - buffer_at - std::string(kBufferEnd).size()),
        text->substr(0, start)};
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string transcript_;
  std::size_t consumed_ = 0;
};

class ZshWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(support::WriteFile(home_.Join(".setup.zsh"), kSetup));
    // The one name a fallback to file-name completion would insert.
    ASSERT_TRUE(support::WriteFile(home_.Join("bogus-file"), ""));
    ASSERT_TRUE(zsh_.started()) << "cannot start /usr/bin/zsh on a pseudo-terminal";
    ASSERT_TRUE(zsh_.Send("source ~/.setup.zsh\n"));
    ASSERT_TRUE(zsh_.ReadUntil("SETUP-DONE\r\n")) << zsh_.transcript();
  }

  support::TempDir home_;
  ZshTerminal zsh_{home_.path()};
};

TEST_F(ZshWidgetTest, TabCompletesCommandsAliasesAndFlags) {
  const struct {
    std::string typed;
    std::string want;
  } cases[] = {
      {"orvanta-cli au", "orvanta-cli auth "},
      {"orvanta-cli tx ge", "orvanta-cli tx get "},
      {"orvanta-cli 'tx' ge", "orvanta-cli 'tx' get "},  // quoted words reach the program bare
      {"orvanta-cli tx search --fl", "orvanta-cli tx search --flagged "},
      {"orvanta-cli --format table consent st", "orvanta-cli --format table consent storage "},
      {"orvanta-cli tx list ", "orvanta-cli tx list --project-id "},  // the missing required flag
  };
  for (const auto& c : cases) {
    const std::optional<Completion> got = zsh_.Complete(c.typed);
    ASSERT_TRUE(got) << c.typed << "\n" << zsh_.transcript();
    EXPECT_EQ(got->buffer, c.want) << c.typed;
  }
}

TEST_F(ZshWidgetTest, WordsNamingNothingCompleteNothing) {
  // Neither a candidate nor a file name from the current folder may be inserted.
  for (const std::string typed :
       {"orvanta-cli bo", "orvanta-cli bogus ", "orvanta-cli --format ", "orvanta-cli __comp"}) {
    const std::optional<Completion> got = zsh_.Complete(typed);
    ASSERT_TRUE(got) << typed << "\n" << zsh_.transcript();
    EXPECT_EQ(got->buffer, typed);
  }
}

TEST_F(ZshWidgetTest, AmbiguousWordListsCandidatesWithDescriptions) {
  const std::optional<Completion> got = zsh_.Complete("orvanta-cli tx se");
  ASSERT_TRUE(got) << zsh_.transcript();
  EXPECT_EQ(got->buffer, "orvanta-cli tx se");
  EXPECT_NE(got->screen.find("search    -- Search transactions with filters"), std::string::npos)
      << got->screen;
  EXPECT_NE(got->screen.find("sessions  -- List transaction sessions"), std::string::npos)
      << got->screen;
}

}  // namespace
