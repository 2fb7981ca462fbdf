// How the transactions leaves fail: service answers other than 200, transport
// failures, token problems and command-line mistakes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../service_fixture.h"

namespace e2e {
namespace {

using TxTest = ServiceTest;

// Covers how the tx commands fail, each run as its own process through ServiceTest::Run. Any
// status other than 200 is reported as an API error carrying the status and the raw body. Other
// cases: renewal of an expiring token before the call, and no service request without a usable
// token. Also covered: transport errors wrapped with method and URL, a 200 body cut short, and
// argument mistakes caught before anything is sent. StatusCase feeds the parameterized test, and
// PrintTo names each case by its status.
struct StatusCase {
  int status;
  std::string body;
};

// Names the case in failure reports instead of dumping its bytes.
void PrintTo(const StatusCase& c, std::ostream* os) {
  *os << std::to_string(c.status);
}

class TxStatusTest : public ServiceTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(TxStatusTest, AnythingButStatus200IsAnAPIError) {
  StoreTokens(FreshToken());
  // Every method and path gets the same answer, so both leaves below meet the scripted status.
  server.On("*", "*", Answer(GetParam().body, GetParam().status));

  for (const auto& args : std::vector<std::vector<std::string>>{{"tx", "list", "--project-id", "P"},
                                                                {"tx", "get", "id"}}) {
    const auto r = Run(args);
    // The raw body follows the status unchanged. For 204 the body is empty, so the message ends in
    // ": ".
    ExpectFailure(r, "API error (" + std::to_string(GetParam().status) + "): " + GetParam().body);
  }
}

// 201 and 204 are failures too: only 200 counts as success.
INSTANTIATE_TEST_SUITE_P(Statuses, TxStatusTest,
                         ::testing::Values(StatusCase{201, R"({"id":"new"})"}, StatusCase{204, ""},
                                           StatusCase{404, "not found"},
                                           StatusCase{500, "<html>oops</html>"}));

// The renewal must come first. The service call then carries the renewed access token, and the new
// pair is saved.
TEST_F(TxTest, RenewsExpiringTokenBeforeTheCall) {
  StoreTokens(ExpiringToken(), "old-refresh");
  const std::string renewed = FreshToken();
  server.On("POST", "/refresh",
            Answer(R"({"message":"ok","data":{"access_token":")" + renewed +
                   R"(","refresh_token":"new-refresh"}})"));
  server.On("POST", "/internal/transactions/sessions", Answer("[]"));

  const auto r = Run({"tx", "sessions", "--project-id", "P"});

  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "[]\n");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/refresh");
  EXPECT_EQ(requests[0].body, R"({"refresh_token":"old-refresh"})");
  EXPECT_EQ(requests[1].path, "/internal/transactions/sessions");
  EXPECT_EQ(requests[1].Header("Authorization"), "Bearer " + renewed);
  const auto stored = support::ReadFile(TokensPath());
  ASSERT_TRUE(stored);
  EXPECT_NE(stored->find(renewed), std::string::npos);
  EXPECT_NE(stored->find("new-refresh"), std::string::npos);
}

// Neither a missing file nor a refused renewal lets the command reach the transactions service.
// Only the /refresh attempt is recorded.
TEST_F(TxTest, NoServiceRequestWithoutAUsableToken) {
  server.On("*", "*", Answer("{}"));
  const auto missing = Run({"tx", "get", "id"});
  ExpectFailure(missing, "not logged in — run `orvanta-cli auth login`");
  EXPECT_EQ(server.request_count(), 0u);

  StoreTokens(ExpiringToken());
  server.On("POST", "/refresh", Answer("expired", 401));
  const auto refused = Run({"tx", "list", "--project-id", "P"});
  ExpectFailure(refused, "session expired — run `orvanta-cli auth login`");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/refresh");
}

TEST_F(TxTest, TransportFailureIsWrapped) {
  StoreTokens(FreshToken());
  // The server is created and destroyed inside the scope, leaving a port that was bound and has
  // nothing listening once the destructor has run.
  int closed_port = 0;
  {
    support::LoopbackServer gone;
    closed_port = gone.port();
  }
  const std::string base = "http://127.0.0.1:" + std::to_string(closed_port);

  const auto r = Run({"tx", "list", "--project-id", "P"}, base);

  // whole_line is false: the text after the URL comes from the transport and is matched only as a
  // prefix.
  ExpectFailure(r, "request failed: Post \"" + base + "/internal/transactions\": ", false);
}

TEST_F(TxTest, BodyCutShortOn200IsReportedUnwrapped) {
  StoreTokens(FreshToken());
  support::Reply cut = Answer(std::string(50000, ' '));
  // kCutShort announces a Content-Length of twice the body plus one, then drops the connection
  // after the body. The read therefore fails partway through a status-200 answer.
  cut.transfer = support::Reply::Transfer::kCutShort;
  server.On("GET", "*", cut);

  const auto r = Run({"tx", "get", "id"});

  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  // A cut-short 200 is reported as neither a wrapped transport error nor an API error.
  EXPECT_EQ(r.err.find("Error: request failed"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Error: API error"), std::string::npos) << r.err;
}

struct UsageCase {
  std::vector<std::string> args;
  std::string message;
};

// Every mistake is rejected during argument parsing. Zero requests across all six cases shows
// nothing was sent.
TEST_F(TxTest, CommandLineMistakesSendNothing) {
  StoreTokens(FreshToken());
  const UsageCase cases[] = {
      {{"tx", "get"}, "accepts 1 arg(s), received 0"},
      {{"tx", "get", "a", "b"}, "accepts 1 arg(s), received 2"},
      {{"tx", "list"}, "required flag(s) \"project-id\" not set"},
      {{"tx", "count", "--project-id", "P", "--flagged"}, "unknown flag: --flagged"},
      {{"tx", "list", "--project-id", "P", "--status", "1"}, "unknown flag: --status"},
      {{"tx", "search", "--project-id", "P", "--page"}, "flag needs an argument: --page"},
  };
  for (const auto& c : cases) {
    ExpectFailure(Run(c.args), c.message);
  }
  EXPECT_EQ(server.request_count(), 0u);
}

}  // namespace
}  // namespace e2e
