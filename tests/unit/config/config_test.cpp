/*
 * Checks config path cleaning, the state folder derived from HOME, and config::Load, which fills
 * each URL from its environment variable, else from config.json in the state folder, else from a
 * built-in default. LoadTest points HOME at a temporary folder and clears the three URL variables
 * before each test so the host environment cannot affect results.
 */
#include "config/config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "config/path.h"
#include "support/temp_dir.h"
#include "unit/config/scoped_env.h"

namespace {

// Cleaning is purely textual: .. removes the previous name, is dropped at the root and kept at the
// start of a relative path; an empty result becomes a dot.
TEST(CleanPath, LexicalRules) {
  const struct {
    const char* in;
    const char* want;
  } cases[] = {
      {"", "."},
      {"/", "/"},
      {"a//b///c", "a/b/c"},
      {"a/./b/.", "a/b"},
      {"a/b/../c", "a/c"},
      {"a/..", "."},
      {"../../a", "../../a"},
      {"/../a", "/a"},
      {"a/../../b", "../b"},
      {"/a/b/", "/a/b"},
      {"./", "."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(config::CleanPath(c.in), c.want) << c.in;
}

// An empty or unset HOME gives a relative folder, so the state is then looked up in the working
// folder.
TEST(Dir, CleansHomeJoinedWithStateFolder) {
  const struct {
    std::optional<std::string> home;
    const char* want;
  } cases[] = {
      {"/home/u", "/home/u/.orvanta-cli"},
      {"/home/u/", "/home/u/.orvanta-cli"},
      {"//home//u/./", "/home/u/.orvanta-cli"},
      {"/home/u/../v", "/home/v/.orvanta-cli"},
      {"/", "/.orvanta-cli"},
      {"/..", "/.orvanta-cli"},
      {"rel/dir", "rel/dir/.orvanta-cli"},
      {"../up", "../up/.orvanta-cli"},
      {".", ".orvanta-cli"},
      {"", ".orvanta-cli"},
      {std::nullopt, ".orvanta-cli"},
  };
  for (const auto& c : cases) {
    ScopedEnv env;
    env.Set("HOME", c.home);
    EXPECT_EQ(config::Dir(), c.want) << (c.home ? *c.home : "(unset)");
  }
}

// Defaults that Load falls back to for each URL.
constexpr char kDefaultAuth[] = "https://api.orvanta.io/api-auth";
constexpr char kDefaultTx[] = "https://api.orvanta.io/api-transactions";
constexpr char kDefaultConsent[] = "https://api.orvanta.io/api-consent";

// Each env field left empty unsets its variable for that case.
struct LoadCase {
  const char* name;
  std::optional<std::string> file;  // config.json content; none = no file
  std::optional<std::string> auth_env, tx_env, consent_env;
  config::Config want;
};

class LoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.Set("HOME", home_.path());
    for (const char* name :
         {"ORVANTA_AUTH_URL", "ORVANTA_TRANSACTIONS_URL", "ORVANTA_CONSENT_URL"}) {
      env_.Set(name, std::nullopt);
    }
  }
  void WriteConfig(const std::string& content) {
    ASSERT_TRUE(support::WriteFile(state_dir() + "/config.json", content));
  }
  std::string state_dir() const { return home_.path() + "/.orvanta-cli"; }

  support::TempDir home_;
  ScopedEnv env_;
};

void ExpectConfig(const config::Config& got, const config::Config& want, const char* name) {
  EXPECT_EQ(got.AuthURL, want.AuthURL) << name;
  EXPECT_EQ(got.TransactionsURL, want.TransactionsURL) << name;
  EXPECT_EQ(got.ConsentURL, want.ConsentURL) << name;
}

// Each URL is chosen on its own; environment values are used exactly as given, but an empty one
// counts as unset. A known key holding anything but a string or null discards the whole file, as
// does malformed JSON or a non-object; an empty string or null in the file leaves the field to the
// default. Keys match regardless of case, the last match wins, and unknown keys are skipped
// whatever their value.
TEST_F(LoadTest, EnvironmentThenFileThenDefaults) {
  const config::Config defaults{kDefaultAuth, kDefaultTx, kDefaultConsent};
  const LoadCase cases[] = {
      {"no file, no env", std::nullopt, {}, {}, {}, defaults},
      {"env only, values unchanged",
       std::nullopt,
       " http://a/ ",
       "x",
       "ftp:y",
       {" http://a/ ", "x", "ftp:y"}},
      {"empty env yields to file",
       R"({"auth_url":"http://file-auth"})",
       "",
       {},
       {},
       {"http://file-auth", kDefaultTx, kDefaultConsent}},
      {"env beats file, file fills the rest",
       R"({"auth_url":"http://file-auth","transactions_url":"http://file-tx"})",
       "http://env-auth",
       {},
       {},
       {"http://env-auth", "http://file-tx", kDefaultConsent}},
      {"wrong type anywhere ignores whole file",
       R"({"auth_url":1,"consent_url":"http://file-consent"})",
       {},
       {},
       {},
       defaults},
      {"boolean value ignores whole file",
       R"({"consent_url":"c","auth_url":true})",
       {},
       {},
       {},
       defaults},
      {"object value ignores whole file",
       R"({"consent_url":"c","auth_url":{}})",
       {},
       {},
       {},
       defaults},
      {"empty string overrides nothing",
       R"({"consent_url":"","auth_url":"a"})",
       {},
       {},
       "http://env-consent",
       {"a", kDefaultTx, "http://env-consent"}},
      {"null value overrides nothing", R"({"consent_url":null})", {}, {}, {}, defaults},
      {"top-level null", "null", {}, {}, {}, defaults},
      {"array", R"(["auth_url"])", {}, {}, {}, defaults},
      {"string", R"("x")", {}, {}, {}, defaults},
      {"number", "1", {}, {}, {}, defaults},
      {"empty file", "", {}, {}, {}, defaults},
      {"cut off", R"({"auth_url":"http://a)", {}, {}, {}, defaults},
      {"trailing text", R"({"auth_url":"a"} x)", {}, {}, {}, defaults},
      {"white space around is fine",
       " \n{\"auth_url\":\"a\"}\n ",
       {},
       {},
       {},
       {"a", kDefaultTx, kDefaultConsent}},
      {"case-insensitive key",
       R"({"Auth_URL":"a"})",
       {},
       {},
       {},
       {"a", kDefaultTx, kDefaultConsent}},
      {"last occurrence wins, any case",
       R"({"auth_url":"first","AUTH_URL":"second"})",
       {},
       {},
       {},
       {"second", kDefaultTx, kDefaultConsent}},
      {"unknown keys skipped whatever their value",
       R"({"other":[1,{"a":null}],"consent_url":"c"})",
       {},
       {},
       {},
       {kDefaultAuth, kDefaultTx, "c"}},
  };
  // Removing the state folder first stops a previous case's file from being read when this case
  // has none.
  for (const LoadCase& c : cases) {
    std::filesystem::remove_all(state_dir());
    if (c.file) WriteConfig(*c.file);
    env_.Set("ORVANTA_AUTH_URL", c.auth_env);
    env_.Set("ORVANTA_TRANSACTIONS_URL", c.tx_env);
    env_.Set("ORVANTA_CONSENT_URL", c.consent_env);
    ExpectConfig(config::Load(), c.want, c.name);
  }
}

TEST_F(LoadTest, UnreadableConfigIsIgnored) {
  // A folder where the file should be cannot be read as a file.
  std::filesystem::create_directories(state_dir() + "/config.json");
  // Load still returns all defaults instead of failing.
  ExpectConfig(config::Load(), {kDefaultAuth, kDefaultTx, kDefaultConsent}, "folder");
}

// WriteConfig uses home_.path() directly, so the file lands under the temporary folder even though
// HOME is unset afterwards. The working folder is put back right after Load so later tests run
// where they started.
TEST_F(LoadTest, UnsetHomeReadsStateFolderInWorkingFolder) {
  WriteConfig(R"({"consent_url":"http://relative"})");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(home_.path());
  env_.Set("HOME", std::nullopt);
  config::Config got = config::Load();
  std::filesystem::current_path(previous);
  ExpectConfig(got, {kDefaultAuth, kDefaultTx, "http://relative"}, "HOME unset");
}

}  // namespace
