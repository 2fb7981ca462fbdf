/*
 * Tests the token store against a real file system. Each test points HOME at a not-yet-existing
 * folder inside a fresh temp dir, so the store must create its own folders. The checks cover the
 * exact bytes written, the file and folder modes, the load and clear error messages, and that a
 * failed save keeps the old pair and leaves no temporary file beside tokens.json.
 */
#include "auth/tokens.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "support/temp_dir.h"
#include "unit/config/scoped_env.h"

namespace {

namespace fs = std::filesystem;

constexpr char kNotLoggedIn[] = "not logged in \u2014 run `orvanta-cli auth login`";

// env_ is declared after tmp_, so it is destroyed before the temp folder is removed.
class TokenStoreTest : public ::testing::Test {
 protected:
  // home() does not exist yet, so SaveTokens has to create both it and the state folder.
  void SetUp() override { env_.Set("HOME", home()); }

  std::string home() const { return tmp_.path() + "/home"; }
  std::string dir() const { return home() + "/.orvanta-cli"; }
  std::string file() const { return dir() + "/tokens.json"; }

  // The sentinel turns a missing file into a visible mismatch instead of an exception.
  std::string ReadFile() const { return support::ReadFile(file()).value_or("(unreadable)"); }
  void WriteFile(const std::string& content) const {
    ASSERT_TRUE(support::WriteFile(file(), content));
  }
  // Yields 0 for a missing path, which never equals an expected mode.
  static unsigned Mode(const std::string& path) { return support::FileMode(path).value_or(0); }
  // Everything in the state folder but the token file itself.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    // directory_iterator throws if dir() is absent, so this is called only where the folder
    // exists.
    for (const auto& entry : fs::directory_iterator(dir())) {
      if (entry.path().filename() != "tokens.json") names.push_back(entry.path().filename());
    }
    return names;
  }

  support::TempDir tmp_;
  ScopedEnv env_;
};

TEST_F(TokenStoreTest, SaveWritesExactBytesAndCreatesFolders) {
  ASSERT_TRUE(auth::SaveTokens({"a", "r"}).ok());
  // The expected layout uses a two-space indent, a space after each colon and no trailing newline:
  // 2 + 23 + 23 + 1 bytes.
  const std::string want = "{\n  \"access_token\": \"a\",\n  \"refresh_token\": \"r\"\n}";
  // Guards the literal itself, so a slip in the escapes cannot change both sides of the
  // comparison.
  EXPECT_EQ(want.size(), 49u);
  EXPECT_EQ(ReadFile(), want);
  EXPECT_EQ(Mode(home()), 0700u);  // missing parents are created too
  EXPECT_EQ(Mode(dir()), 0700u);
  EXPECT_EQ(Mode(file()), 0600u);
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(TokenStoreTest, SaveEscapesHtmlCharacters) {
  ASSERT_TRUE(auth::SaveTokens({"<a&b>", "\"q\""}).ok());
  EXPECT_EQ(ReadFile(),
            "{\n  \"access_token\": \"\\u003ca\\u0026b\\u003e\",\n"
            "  \"refresh_token\": \"\\\"q\\\"\"\n}");
  auto loaded = auth::LoadTokens();
  ASSERT_TRUE(loaded.ok()) << loaded.error().Message();
  EXPECT_EQ(loaded->AccessToken, "<a&b>");
  EXPECT_EQ(loaded->RefreshToken, "\"q\"");
}

TEST_F(TokenStoreTest, SaveOverExistingFileResetsModeAndKeepsFolderMode) {
  // The old content is longer than the new one, so any leftover bytes would show in the
  // comparison.
  WriteFile("old content that is longer than the new one");
  ASSERT_EQ(::chmod(file().c_str(), 0644), 0);
  ASSERT_EQ(::chmod(dir().c_str(), 0755), 0);
  ASSERT_TRUE(auth::SaveTokens({"x", "y"}).ok());
  EXPECT_EQ(ReadFile(), "{\n  \"access_token\": \"x\",\n  \"refresh_token\": \"y\"\n}");
  EXPECT_EQ(Mode(file()), 0600u);
  // An existing folder keeps its 0755 mode; only a newly created one gets 0700.
  EXPECT_EQ(Mode(dir()), 0755u);
}

TEST_F(TokenStoreTest, SaveThenLoadRoundTrips) {
  ASSERT_TRUE(auth::SaveTokens({"header.payload.sig", "refresh-1"}).ok());
  auto loaded = auth::LoadTokens();
  ASSERT_TRUE(loaded.ok()) << loaded.error().Message();
  EXPECT_EQ(loaded->AccessToken, "header.payload.sig");
  EXPECT_EQ(loaded->RefreshToken, "refresh-1");
}

// An empty pair is still written, but loading treats an empty access token as not logged in.
TEST_F(TokenStoreTest, SavedEmptyPairLoadsAsNotLoggedIn) {
  ASSERT_TRUE(auth::SaveTokens({"", ""}).ok());
  EXPECT_EQ(ReadFile(), "{\n  \"access_token\": \"\",\n  \"refresh_token\": \"\"\n}");
  auto loaded = auth::LoadTokens();
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error().Message(), kNotLoggedIn);
}

TEST_F(TokenStoreTest, LoadOutcomes) {
  const struct {
    const char* content;
    const char* access;   // expected on success
    const char* refresh;  // expected on success
    // A null error means success, and a prefix ending in ": " must be followed by the parser's
    // detail.
    const char* error;    // expected message, or its prefix when it ends in ": "
  } cases[] = {
      {R"({"access_token":"a","refresh_token":"r"})", "a", "r", nullptr},
      {R"({"access_token":"a"})", "a", "", nullptr},
      {R"({"access_token":"a","refresh_token":null})", "a", "", nullptr},
      {R"({"extra":[1,2],"access_token":"a","refresh_token":"r","more":{}})", "a", "r", nullptr},
      {" {\"access_token\":\"a\"}\n\n", "a", "", nullptr},
      {"{}", nullptr, nullptr, kNotLoggedIn},
      {"null", nullptr, nullptr, kNotLoggedIn},
      {R"({"access_token":null,"refresh_token":"r"})", nullptr, nullptr, kNotLoggedIn},
      {R"({"access_token":""})", nullptr, nullptr, kNotLoggedIn},
      {"", nullptr, nullptr, "corrupt token file: "},
      {R"({"access_token":"a")", nullptr, nullptr, "corrupt token file: "},
      {R"({"access_token":"a"}x)", nullptr, nullptr, "corrupt token file: "},
      {R"({"access_token":"a"}{})", nullptr, nullptr, "corrupt token file: "},
      {R"({"access_token":1})", nullptr, nullptr, "corrupt token file: "},
      {R"({"access_token":"a","refresh_token":true})", nullptr, nullptr, "corrupt token file: "},
      {R"({"access_token":["a"]})", nullptr, nullptr, "corrupt token file: "},
      {R"({"access_token":{}})", nullptr, nullptr, "corrupt token file: "},
      {"[]", nullptr, nullptr, "corrupt token file: "},
      {"\"a\"", nullptr, nullptr, "corrupt token file: "},
  };
  for (const auto& c : cases) {
    // Each case overwrites the file before loading it again.
    WriteFile(c.content);
    auto loaded = auth::LoadTokens();
    if (c.error == nullptr) {
      ASSERT_TRUE(loaded.ok()) << c.content << ": " << loaded.error().Message();
      EXPECT_EQ(loaded->AccessToken, c.access) << c.content;
      EXPECT_EQ(loaded->RefreshToken, c.refresh) << c.content;
      continue;
    }
    ASSERT_FALSE(loaded.ok()) << c.content;
    const std::string message = loaded.error().Message();
    const std::string want = c.error;
    if (want.ends_with(": ")) {
      EXPECT_TRUE(message.starts_with(want) && message.size() > want.size())
          << c.content << " -> " << message;
    } else {
      EXPECT_EQ(message, want) << c.content;
    }
  }
}

// Both a missing file and a folder in its place report not logged in, not a read error.
TEST_F(TokenStoreTest, UnreadableFileIsNotLoggedIn) {
  // No file at all, then a folder in its place.
  for (bool as_folder : {false, true}) {
    if (as_folder) fs::create_directories(file());
    auto loaded = auth::LoadTokens();
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().Message(), kNotLoggedIn);
  }
}

TEST_F(TokenStoreTest, ClearRemovesFileAndReportsMissingOne) {
  ASSERT_TRUE(auth::SaveTokens({"a", "r"}).ok());
  ASSERT_TRUE(auth::ClearTokens().ok());
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_TRUE(fs::is_directory(dir()));
  auto again = auth::ClearTokens();
  ASSERT_FALSE(again.ok());
  // The second clear fails and reports the path with the lowercase system error text.
  EXPECT_EQ(again.error().Message(), "remove " + file() + ": no such file or directory");
}

// A regular file occupies the state folder's path, so the folder cannot be created.
TEST_F(TokenStoreTest, StateFolderThatIsAFileFailsCreation) {
  fs::create_directories(home());
  ASSERT_TRUE(support::WriteFile(dir(), "not a folder"));
  auto status = auth::SaveTokens({"a", "r"});
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().Message(), "creating config dir: mkdir " + dir() + ": not a directory");
}

TEST_F(TokenStoreTest, FailedRenameKeepsNoTemporaryFile) {
  // A non-empty folder named tokens.json cannot be replaced by a file.
  fs::create_directories(file() + "/inner");
  auto status = auth::SaveTokens({"a", "r"});
  ASSERT_FALSE(status.ok());
  const std::string message = status.error().Message();
  // The message names both the temporary source and the target.
  EXPECT_TRUE(message.starts_with("rename " + file() + ".tmp")) << message;
  EXPECT_TRUE(message.ends_with(" " + file() + ": is a directory")) << message;
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(TokenStoreTest, FailedWriteLeavesOldPairIntact) {
  ASSERT_TRUE(auth::SaveTokens({"old-access", "old-refresh"}).ok());
  const std::string before = ReadFile();

  // A child whose file-size limit is below the new file's size: the write
  // fails the way it does on a full disk.
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  // The limit is set only in a forked child, so the test process keeps its normal file-size limit.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Ignoring SIGXFSZ makes the oversized write fail with EFBIG instead of killing the child.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {
      10, 10
    };
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The 200-byte access token alone exceeds the 10-byte limit.
    auto status = auth::SaveTokens({std::string(200, 'n'), "new-refresh"});
    std::string message = status.ok() ? "ok" : status.error().Message();
    (void)!::write(pipe_fds[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string message;
  char buffer[512];
  // Reads until the child exits and its write end closes.
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, n);
  ::close(pipe_fds[0]);
  int wstatus = 0;
  ::waitpid(child, &wstatus, 0);

  // The failure happens on the .tmp file, which is why the original file stays byte for byte
  // unchanged and no temporary file remains.
  EXPECT_TRUE(message.starts_with("write " + file() + ".tmp")) << message;
  EXPECT_TRUE(message.ends_with(": file too large")) << message;
  EXPECT_EQ(ReadFile(), before);
  EXPECT_TRUE(Leftovers().empty());
}

}  // namespace
