// The consent leaves: one bare GET each, the answer printed re-indented.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../service_fixture.h"

namespace e2e {
namespace {

using ConsentTest = ServiceTest;

struct LeafCase {
  std::string name;
  std::vector<std::string> args;
  std::string target;
};

// Names the case in failure reports instead of dumping its bytes.
void PrintTo(const LeafCase& c, std::ostream* os) {
  *os << c.name;
}

class ConsentLeafTest : public ServiceTest, public ::testing::WithParamInterface<LeafCase> {};

TEST_P(ConsentLeafTest, SendsBareAuthorizedGet) {
  const std::string token = FreshToken();
  StoreTokens(token);
  // The catch-all route answers every method and path with the same body, so a wrong path still
  // gets a reply and the test fails on the target comparison instead of on routing.
  server.On("*", "*", Answer(R"({"granted":true,"scopes":[]})"));

  const auto r = Run(GetParam().args);

  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The compact reply `{"granted":true,"scopes":[]}` must come back re-indented with two spaces
  // per level, one member per line, and a final newline.
  EXPECT_EQ(r.out, "{\n  \"granted\": true,\n  \"scopes\": []\n}\n");
  // The test expects exactly one recorded request for each leaf, checked through the fixture's
  // single-request accessor.
  const auto req = OnlyRequest();
  EXPECT_EQ(req.method, "GET");
  EXPECT_EQ(req.target, GetParam().target);
  EXPECT_EQ(req.body, "");
  // The stored access token must arrive unchanged after the "Bearer " prefix.
  EXPECT_EQ(req.Header("Authorization"), "Bearer " + token);
  // A bare GET carries no body, so no Content-Type may be added.
  EXPECT_FALSE(req.HasHeader("Content-Type"));
}

// Each case runs the CLI words in `args` and expects exactly `target` on the wire. The last case
// shows that trailing words and `--format table` are accepted without changing the target or the
// JSON output.
INSTANTIATE_TEST_SUITE_P(
    Leaves, ConsentLeafTest,
    ::testing::Values(LeafCase{"Check", {"consent", "check"}, "/consent/my"},
                      LeafCase{"List", {"consent", "list"}, "/consent/all"},
                      LeafCase{"StorageCheck", {"consent", "storage", "check"}, "/strg-consent/my"},
                      LeafCase{"StorageList", {"consent", "storage", "list"}, "/strg-consent/all"},
                      LeafCase{"ExtraWordAndFormatIgnored",
                               {"consent", "check", "extra", "--format", "table"},
                               "/consent/my"}),
    [](const ::testing::TestParamInfo<LeafCase>& info) { return info.param.name; });

TEST_F(ConsentTest, BaseURLWithTrailingSlashDoublesTheSlash) {
  StoreTokens(FreshToken());
  server.On("*", "*", Answer("{}"));

  const auto r = Run({"consent", "storage", "list"}, server.url() + "/");

  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(OnlyRequest().target, "//strg-consent/all");
}

// An empty body prints as a lone "\n". A non-JSON body is printed unchanged plus one newline, so
// "plain text\n" becomes "plain text\n\n".
TEST_F(ConsentTest, EmptyAndNonJsonAnswersPrintedAsReceived) {
  StoreTokens(FreshToken());
  server.On("GET", "/consent/my", Answer(""));
  server.On("GET", "/consent/all", Answer("plain text\n"));

  const auto empty = Run({"consent", "check"});
  EXPECT_EQ(empty.exit_code, 0) << empty.err;
  EXPECT_EQ(empty.out, "\n");

  const auto text = Run({"consent", "list"});
  EXPECT_EQ(text.exit_code, 0) << text.err;
  EXPECT_EQ(text.out, "plain text\n\n");
}

// Only 200 counts as success; even 201 and 204 fail. The message has the form "API error (404): no
// consent", with the raw body appended unchanged.
TEST_F(ConsentTest, AnythingButStatus200IsAnAPIError) {
  StoreTokens(FreshToken());
  const struct {
    int status;
    std::string body;
  } cases[] = {{201, "{}"}, {204, ""}, {404, "no consent"}, {500, "<h1>down</h1>"}};
  for (const auto& c : cases) {
    // Each iteration registers the catch-all again with the next status and body before running
    // the command.
    server.On("*", "*", Answer(c.body, c.status));
    ExpectFailure(Run({"consent", "storage", "check"}),
                  "API error (" + std::to_string(c.status) + "): " + c.body);
  }
}

// An expiring stored token must be renewed through POST /refresh first. The service call then uses
// the renewed access token, so exactly two requests are made in that order.
TEST_F(ConsentTest, RenewsExpiringTokenBeforeTheCall) {
  StoreTokens(ExpiringToken());
  const std::string renewed = FreshToken();
  server.On("POST", "/refresh",
            Answer(R"({"message":"ok","data":{"access_token":")" + renewed +
                   R"(","refresh_token":"r2"}})"));
  server.On("GET", "/consent/all", Answer("[]"));

  const auto r = Run({"consent", "list"});

  EXPECT_EQ(r.exit_code, 0) << r.err;
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/refresh");
  EXPECT_EQ(requests[1].path, "/consent/all");
  EXPECT_EQ(requests[1].Header("Authorization"), "Bearer " + renewed);
}

// First phase: with no stored tokens the CLI stops before any network access. Second phase: a 401
// from /refresh is reported as an expired session, and /refresh is the only request made.
TEST_F(ConsentTest, NoServiceRequestWithoutAUsableToken) {
  server.On("*", "*", Answer("{}"));
  ExpectFailure(Run({"consent", "check"}), "not logged in — run `orvanta-cli auth login`");
  EXPECT_EQ(server.request_count(), 0u);

  StoreTokens(ExpiringToken());
  server.On("POST", "/refresh", Answer("", 401));
  ExpectFailure(Run({"consent", "check"}), "session expired — run `orvanta-cli auth login`");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/refresh");
}

TEST_F(ConsentTest, MalformedBaseURLSendsNothing) {
  StoreTokens(FreshToken());
  const auto r = Run({"consent", "check"}, "http://[::1");
  ExpectFailure(r, "request failed: Get \"http://[::1/consent/my\": ", false);
  EXPECT_EQ(server.request_count(), 0u);
}

}  // namespace
}  // namespace e2e
