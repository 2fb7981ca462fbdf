// A signed-in user for the service commands: a temporary HOME holding a token
// file, and one loopback server standing in for the auth, transactions and
// consent services at once, so that the recorded requests keep their order.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "support/jwt.h"
#include "support/loopback_server.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace e2e {

inline std::string TokenExpiringIn(std::chrono::seconds from_now) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  return support::MakeJWT(R"({"email":"ann@example.com","exp":)" +
                          std::to_string(now + from_now.count()) + "}");
}

// Valid for an hour: used as is, no renewal.
inline std::string FreshToken() {
  return TokenExpiringIn(std::chrono::hours(1));
}
// Inside the 30-second margin: renewed before use.
inline std::string ExpiringToken() {
  return TokenExpiringIn(std::chrono::seconds(10));
}

// A scripted answer: `body` with `status`, sent with its Content-Length.
inline support::Reply Answer(std::string body, int status = 200) {
  support::Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.ok()); }

  std::string TokensPath() const { return home.Join(".orvanta-cli/tokens.json"); }

  void StoreTokens(const std::string& access, const std::string& refresh = "refresh-1") {
    ASSERT_TRUE(support::WriteFile(
        TokensPath(),
        "{\n  \"access_token\": \"" + access + "\",\n  \"refresh_token\": \"" + refresh + "\"\n}"));
  }

  // Runs the program with every service pointed at `base_url` (the loopback
  // server unless given).
  support::ProcessResult Run(std::vector<std::string> args, std::string base_url = "") {
    if (base_url.empty()) base_url = server.url();
    support::Launch launch;
    launch.args = std::move(args);
    launch.env["HOME"] = home.path();
    launch.env["ORVANTA_AUTH_URL"] = server.url();
    launch.env["ORVANTA_TRANSACTIONS_URL"] = base_url;
    launch.env["ORVANTA_CONSENT_URL"] = base_url;
    return support::Run(launch);
  }

  // The one request the command made; fails the test when there was not
  // exactly one.
  support::RecordedRequest OnlyRequest() const {
    const auto requests = server.requests();
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? support::RecordedRequest{} : requests.front();
  }

  support::TempDir home;
  support::LoopbackServer server;
};

// How a failed command must look: nothing on stdout, exit status 1, and the
// error reported on stderr as "Error: <message>" (a line that starts with
// `message` when `whole_line` is false).
inline void ExpectFailure(const support::ProcessResult& r, const std::string& message,
                          bool whole_line = true) {
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  const std::string line = "Error: " + message + (whole_line ? "\n" : "");
  EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
}

}  // namespace e2e
