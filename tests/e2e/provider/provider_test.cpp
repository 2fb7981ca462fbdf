// The valid-token provider against a real auth service on loopback: in this
// process for single renewals, and as separate processes for renewals that
// race each other.
#include "auth/provider.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "auth/provider_internal.h"
#include "e2e/service_fixture.h"
#include "json/decode.h"
#include "support/loopback_server.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "unit/config/scoped_env.h"

namespace {

using e2e::Answer;
using e2e::ExpiringToken;
using e2e::FreshToken;

// Exercises auth::GetValidToken against a LoopbackServer, with HOME pointed at a temporary
// directory so the token file lives there. Covered cases: a stored token used as is, renewal
// through POST /refresh and the saved result, failures that leave the file untouched, and waiting
// on the renewal lock. Each test writes a pair with Store, scripts routes with server.On, then
// checks the returned value, the recorded requests and the bytes on disk. Cases that need their
// own process launch VALID_TOKEN_HELPER_PATH through Helper. LockHolder stands in for another
// process by taking flock on tokens.lock.
constexpr char kSessionExpired[] = "session expired \u2014 run `orvanta-cli auth login`";

// The exact bytes expected in tokens.json: two-space indentation and no trailing newline. Stored()
// is compared to this byte for byte, so the layout written after renewal must match it.
std::string TokenFile(const std::string& access, const std::string& refresh) {
  return "{\n  \"access_token\": \"" + access + "\",\n  \"refresh_token\": \"" + refresh + "\"\n}";
}

// A successful /refresh body: the new pair sits under "data", and user_id and email ride along
// beside it.
std::string RefreshAnswer(const std::string& access, const std::string& refresh) {
  return R"({"message":"Token refreshed","data":{"access_token":")" + access +
         R"(","refresh_token":")" + refresh + R"(","user_id":"u1","email":"ann@example.com"}})";
}

class ProviderTest : public ::testing::Test {
 protected:
  // Asserting on the server first stops a test whose bind failed before it sends anything. HOME
  // makes the provider use the temporary token file, and AuthURL sends renewals to the loopback
  // server.
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    env.Set("HOME", home.path());
    cfg.AuthURL = server.url();
  }

  std::string StateDir() const { return home.Join(".orvanta-cli"); }
  std::string TokensPath() const { return home.Join(".orvanta-cli/tokens.json"); }
  void Store(const std::string& access, const std::string& refresh) {
    ASSERT_TRUE(support::WriteFile(TokensPath(), TokenFile(access, refresh)));
  }
  // An unreadable file yields "(missing)", so a mismatch shows a readable value instead of an
  // empty string.
  std::string Stored() const { return support::ReadFile(TokensPath()).value_or("(missing)"); }

  // The child cannot see cfg, so it gets HOME and the auth URL through its environment.
  support::Launch Helper() const {
    support::Launch launch;
    launch.program = VALID_TOKEN_HELPER_PATH;
    launch.env["HOME"] = home.path();
    launch.env["ORVANTA_AUTH_URL"] = server.url();
    return launch;
  }

  support::TempDir home;
  ScopedEnv env;
  support::LoopbackServer server;
  config::Config cfg;
};

TEST_F(ProviderTest, ValidTokenIsReturnedWithoutRequest) {
  const std::string token = FreshToken();
  Store(token, "refresh-1");
  auto got = auth::GetValidToken(cfg);
  ASSERT_TRUE(got.ok()) << got.error().Message();
  EXPECT_EQ(*got, token);
  // A token valid for an hour needs no renewal, so the server sees no request at all.
  EXPECT_EQ(server.request_count(), 0u);
}

// A missing file and a truncated one both fail in the store, before any renewal is tried.
TEST_F(ProviderTest, StoreErrorsPassThroughWithoutRequest) {
  auto missing = auth::GetValidToken(cfg);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().Message(), "not logged in \u2014 run `orvanta-cli auth login`");

  ASSERT_TRUE(support::WriteFile(TokensPath(), "{\"access_token\":"));
  auto corrupt = auth::GetValidToken(cfg);
  ASSERT_FALSE(corrupt.ok());
  EXPECT_TRUE(corrupt.error().Message().starts_with("corrupt token file: "))
      << corrupt.error().Message();
  EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(ProviderTest, ExpiredOrUnreadableTokenIsRenewedAndSaved) {
  const std::string renewed = FreshToken();
  const struct {
    std::string stored_access;
    std::string stored_refresh;
    std::string answer_refresh;
  } cases[] = {
      {ExpiringToken(), "refresh-1", "refresh-2"},
      {support::MakeJWT(R"({"email":"no exp"})"), "refresh-1", "refresh-2"},
      {"not-a-jwt", "refresh-1", "refresh-2"},
      // An empty refresh token is sent, and an empty one is stored as it came.
      {ExpiringToken(), "", ""},
  };
  for (const auto& c : cases) {
    // Clearing the requests makes size() count only this case. The route from the newest On wins,
    // because Find scans routes from the last one added.
    server.ClearRequests();
    server.On("POST", "/refresh", Answer(RefreshAnswer(renewed, c.answer_refresh)));
    Store(c.stored_access, c.stored_refresh);

    auto got = auth::GetValidToken(cfg);
    ASSERT_TRUE(got.ok()) << c.stored_access << ": " << got.error().Message();
    EXPECT_EQ(*got, renewed);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u) << c.stored_access;
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/refresh");
    // The stored refresh token is sent exactly as it was, the empty string included.
    EXPECT_EQ(requests[0].body, R"({"refresh_token":")" + c.stored_refresh + R"("})");
    EXPECT_EQ(Stored(), TokenFile(renewed, c.answer_refresh));
    // The renewed file keeps owner-only permissions.
    EXPECT_EQ(support::FileMode(TokensPath()), 0600u);
  }
}

TEST_F(ProviderTest, FailedRenewalLeavesFileUnchanged) {
  const struct {
    support::Reply reply;
    std::string error;  // whole message, or a prefix ending in ": "
  } cases[] = {
      {Answer(R"({"message":"invalid refresh token"})", 401), kSessionExpired},
      {Answer("oops", 500), kSessionExpired},
      {Answer("<html>busy</html>"), "decoding response: "},
      {Answer(R"({"message":"ok"})"), "decoding refresh data: "},
  };
  // Stored once, before the loop: every case fails, so the same file must survive each one and is
  // checked against `before`.
  Store(ExpiringToken(), "refresh-1");
  const std::string before = Stored();
  for (const auto& c : cases) {
    server.On("POST", "/refresh", c.reply);
    auto got = auth::GetValidToken(cfg);
    ASSERT_FALSE(got.ok());
    const std::string message = got.error().Message();
    // An expected text ending in ": " is a prefix; the rest comes from the decoder.
    if (c.error.ends_with(": ")) {
      EXPECT_TRUE(message.starts_with(c.error)) << message;
    } else {
      EXPECT_EQ(message, c.error);
    }
    EXPECT_EQ(Stored(), before) << message;
  }

  // No answer at all: the auth service is not listening.
  config::Config unreachable;
  // Nothing listens on port 1 of loopback, so the request fails in transport.
  unreachable.AuthURL = "http://127.0.0.1:1";
  auto got = auth::GetValidToken(unreachable);
  ASSERT_FALSE(got.ok());
  EXPECT_TRUE(got.error().Message().starts_with("refresh request failed: "))
      << got.error().Message();
  EXPECT_EQ(Stored(), before);
}

TEST_F(ProviderTest, UnwritableStateAfterRenewalIsReportedAndOldPairKept) {
  server.On("POST", "/refresh", Answer(RefreshAnswer(FreshToken(), "refresh-2")));
  Store(ExpiringToken(), "refresh-1");
  const std::string before = Stored();

  // A file-size limit of zero: no new byte can be written anywhere, as on a
  // full or read-only disk, and independent of the user's privileges.
  support::Launch launch = Helper();
  launch.program = "/bin/sh";
  // sh ignores SIGXFSZ, so an oversized write fails with EFBIG ("file too large") instead of
  // killing the process. It sets the size limit to zero and execs "$0", which is the helper path
  // given as the third argument.
  launch.args = {"-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\"", VALID_TOKEN_HELPER_PATH};
  const auto r = support::Run(launch);

  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  // The new pair goes to tokens.json.tmp first; failing there leaves tokens.json itself untouched.
  EXPECT_TRUE(r.err.starts_with("saving refreshed tokens: write " + TokensPath() + ".tmp"))
      << r.err;
  EXPECT_TRUE(r.err.ends_with(": file too large\n")) << r.err;
  // The renewal did reach the service, yet the old pair stays on disk.
  EXPECT_EQ(server.request_count(), 1u);
  EXPECT_EQ(Stored(), before);
}

// Holds the renewal lock the way another process would.
class LockHolder {
 public:
  // O_CREAT makes the lock file exist even before the provider has made it. LOCK_EX blocks until
  // the lock is held, and closing the descriptor in the destructor releases it.
  explicit LockHolder(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600)) {
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  ~LockHolder() { ::close(fd_); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

 private:
  int fd_;
};

TEST_F(ProviderTest, WaitsForRenewalInProgressAndUsesItsResult) {
  server.On("POST", "/refresh", Answer(RefreshAnswer(FreshToken(), "from-this-process")));
  Store(ExpiringToken(), "refresh-1");
  const std::string renewed_elsewhere = FreshToken();
  std::thread other_process;
  {
    // The lock is taken before GetValidToken starts, so the provider has to wait for it.
    auto lock = std::make_unique<LockHolder>(StateDir() + "/tokens.lock");
    // The thread owns the holder. After 300 ms it writes a fresh pair, then releases the lock by
    // resetting the holder.
    other_process = std::thread([&, held = std::move(lock)]() mutable {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      Store(renewed_elsewhere, "refresh-2");
      held.reset();
    });
  }
  // The 10 s bound is far above the 300 ms hold, so the wait ends by release, not by timeout.
  auto got = auth::GetValidToken(cfg, std::chrono::seconds(10));
  other_process.join();
  ASSERT_TRUE(got.ok()) << got.error().Message();
  EXPECT_EQ(*got, renewed_elsewhere);
  // Once it gets the lock, the provider rereads the file and finds a fresh token, so it sends no
  // request.
  EXPECT_EQ(server.request_count(), 0u);
  EXPECT_EQ(Stored(), TokenFile(renewed_elsewhere, "refresh-2"));
}

TEST_F(ProviderTest, GivesUpWhenLockIsHeldTooLong) {
  server.On("POST", "/refresh", Answer(RefreshAnswer(FreshToken(), "refresh-2")));
  Store(ExpiringToken(), "refresh-1");
  const std::string before = Stored();
  LockHolder held(StateDir() + "/tokens.lock");
  const auto start = std::chrono::steady_clock::now();
  auto got = auth::GetValidToken(cfg, std::chrono::milliseconds(300));
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(got.ok());
  // The 300 ms bound appears in the message as "0.3s".
  EXPECT_EQ(got.error().Message(), "waiting for token lock " + StateDir() +
                                       "/tokens.lock: another orvanta-cli process is renewing "
                                       "the session and held the lock longer than 0.3s");
  // The provider waited the full bound before giving up.
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  EXPECT_EQ(server.request_count(), 0u);
  EXPECT_EQ(Stored(), before);
}

TEST_F(ProviderTest, ConcurrentProcessesRenewOnce) {
  // A service that rotates refresh tokens and refuses one that was used.
  std::mutex mu;
  std::string current_refresh = "refresh-0";
  int generation = 0;
  // Rotates the refresh token on each use. Any token but the current one gets 401, so a second
  // renewal with refresh-0 would fail.
  server.On("POST", "/refresh", [&](const support::RecordedRequest& request) {
    std::string sent;
    const json::Field fields[] = {{"refresh_token", &sent}};
    EXPECT_TRUE(json::DecodeObject(request.body, fields).ok()) << request.body;
    std::lock_guard<std::mutex> guard(mu);
    if (sent != current_refresh) return Answer(R"({"message":"refresh token reused"})", 401);
    ++generation;
    current_refresh = "refresh-" + std::to_string(generation);
    support::Reply reply = Answer(RefreshAnswer(
        support::MakeJWT(R"({"exp":4102444800,"gen":)" + std::to_string(generation) + "}"),
        current_refresh));
    // Slow enough that every process finds the token expired before it lands.
    reply.delay = std::chrono::milliseconds(300);
    return reply;
  });
  Store(ExpiringToken(), "refresh-0");

  // Eight identical helper processes, all seeing the same expiring token.
  const std::vector<support::Launch> launches(8, Helper());
  const auto results = support::RunAll(launches);

  std::set<std::string> tokens;
  for (const auto& r : results) {
    EXPECT_EQ(r.exit_code, 0) << r.err;
    tokens.insert(r.out);
  }
  // Only one renewal reached the service. All eight printed the generation-1 token with a newline,
  // and that pair is what ended up on disk.
  EXPECT_EQ(server.request_count(), 1u);
  const std::string renewed = support::MakeJWT(R"({"exp":4102444800,"gen":1})");
  EXPECT_EQ(tokens, std::set<std::string>{renewed + "\n"});
  EXPECT_EQ(Stored(), TokenFile(renewed, "refresh-1"));
}

}  // namespace
