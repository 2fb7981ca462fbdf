// Shared set-up of the session-command tests: a temporary HOME, a scripted
// auth service on loopback, and helpers for the token file and the reports.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/jwt.h"
#include "support/loopback_server.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace auth_e2e {

inline constexpr char kNotLoggedIn[] = "not logged in — run `orvanta-cli auth login`";
inline constexpr char kSessionExpired[] = "session expired — run `orvanta-cli auth login`";

// The bytes the token store writes for a pair.
inline std::string TokenFile(const std::string& access, const std::string& refresh) {
  return "{\n  \"access_token\": \"" + access + "\",\n  \"refresh_token\": \"" + refresh + "\"\n}";
}

// A success envelope around `data_json`.
inline std::string Envelope(const std::string& data_json, const std::string& message = "ok") {
  return R"({"message":")" + message + R"(","data":)" + data_json + "}";
}

inline std::int64_t Now() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

// An access token whose payload holds these claims and `exp`.
inline std::string TokenExpiringAt(
    std::int64_t exp, const std::string& extra_claims = R"("user_id":"u-1","email":"a@b.co")") {
  return support::MakeJWT("{" + extra_claims + R"(,"exp":)" + std::to_string(exp) + "}");
}

class AuthE2E : public ::testing::Test {
 public:
  support::TempDir home;
  support::LoopbackServer server;

  std::string StateDir() const { return home.Join(".orvanta-cli"); }
  std::string TokensPath() const { return home.Join(".orvanta-cli/tokens.json"); }
  std::optional<std::string> TokenFileBytes() const { return support::ReadFile(TokensPath()); }
  void StoreTokens(const std::string& access, const std::string& refresh) {
    ASSERT_TRUE(support::WriteFile(TokensPath(), TokenFile(access, refresh)));
  }

  // Runs orvanta-cli with this HOME, the loopback service as the auth URL and
  // UTC as the local zone unless `env` says otherwise.
  support::ProcessResult Run(std::vector<std::string> args,
                             std::map<std::string, std::optional<std::string>> env = {}) {
    support::Launch launch;
    launch.args = std::move(args);
    launch.env = {{"HOME", home.path()}, {"ORVANTA_AUTH_URL", server.url()}, {"TZ", "UTC0"}};
    for (auto& [key, value] : env)
      launch.env[key] = value;
    launch.timeout = std::chrono::seconds(60);
    return support::Run(launch);
  }

  // Checks a whole failure report: the "Error:" line, some usage text, and
  // the message once more from the entry point; nothing on stdout.
  static void ExpectFailure(const support::ProcessResult& r, const std::string& message) {
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("Error: " + message + "\nUsage:\n", 0), 0u) << r.err;
    const std::string tail = "\n\n" + message + "\n";
    EXPECT_TRUE(r.err.size() > tail.size() &&
                r.err.compare(r.err.size() - tail.size(), tail.size(), tail) == 0)
        << r.err;
  }

  // The message that the entry point repeats as the last line of stderr.
  static std::string LastErrorLine(const support::ProcessResult& r) {
    std::string err = r.err;
    if (!err.empty() && err.back() == '\n') err.pop_back();
    return err.substr(err.rfind('\n') + 1);
  }
};

}  // namespace auth_e2e
