// How each auth operation treats unusual answers and failed exchanges.
#include <gtest/gtest.h>

#include <chrono>

#include "auth_fixture.h"

namespace auth_e2e {
namespace {

using support::Reply;

// `want` is the whole message, or only its start when `prefix` is set (the
// cause after the prefix is the decoder's or the transport's own wording).
struct Outcome {
  std::string want;
  bool prefix = false;
};

// Every failure here must exit with status 1 and print nothing on stdout. The message checked is
// the last stderr line, which the entry point repeats.
void ExpectMessage(const support::ProcessResult& r, const Outcome& o, const std::string& label) {
  EXPECT_EQ(r.exit_code, 1) << label;
  EXPECT_EQ(r.out, "") << label;
  const std::string message = AuthE2E::LastErrorLine(r);
  if (o.prefix) {
    // rfind from position 0 works as a starts-with test. The next check then demands text after
    // the prefix, so a bare "decoding response: " with no cause fails.
    EXPECT_EQ(message.rfind(o.want, 0), 0u) << label << ": " << r.err;
    EXPECT_GT(message.size(), o.want.size()) << label << ": the cause is missing";
  } else {
    EXPECT_EQ(message, o.want) << label << ": " << r.err;
  }
}

struct AnswerCase {
  int status;
  std::string body;
  Outcome outcome;
};

using AnswersTest = AuthE2E;

TEST_F(AnswersTest, LoginFailures) {
  // Any status but 200, including 201, is an API error that quotes the body verbatim. A 200 whose
  // envelope does not decode fails at "decoding response". A 200 whose data or MFA data has the
  // wrong shape fails at the later step that names it.
  const AnswerCase cases[] = {
      {201, R"({"message":"ok","data":{}})", {R"(API error (201): {"message":"ok","data":{}})"}},
      {500, "", {"API error (500): "}},
      {200, "", {"decoding response: ", true}},
      {200, "<html><body>Bad gateway</body></html>", {"decoding response: ", true}},
      {200, R"({"message":42,"data":{}})", {"decoding response: ", true}},
      {200, R"({"message":"ok"})", {"decoding login data: ", true}},
      {200, R"({"message":"ok","data":{"access_token":7}})", {"decoding login data: ", true}},
      {200, R"({"message":"ok","data":"text"})", {"decoding login data: ", true}},
      {200, R"({"message":"MFA verification required"})", {"decoding MFA data: ", true}},
      {200,
       R"({"message":"MFA verification required","data":{"mfa_token":1}})",
       {"decoding MFA data: ", true}},
  };
  for (const AnswerCase& c : cases) {
    // Each case scripts its own reply before its run.
    server.On("POST", "/login", Reply(c.status, c.body));
    auto r = Run({"auth", "login", "--email", "e", "--password", "p"});
    ExpectMessage(r, c.outcome, std::to_string(c.status) + " " + c.body);
    // No failing login may create the token file.
    EXPECT_FALSE(support::PathExists(TokensPath()));
  }
}

TEST_F(AnswersTest, NullDataIsAnEmptyRecordAndTrailingTextIsIgnored) {
  // A null data field decodes like an empty object: email and role come out empty, and the stored
  // pair is two empty tokens.
  server.On("POST", "/login", Reply(200, R"({"message":"ok","data":null})"));
  auto r = Run({"auth", "login", "--email", "e", "--password", "p"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "{\n  \"email\": \"\",\n  \"role\": \"\",\n  \"status\": \"ok\"\n}\n");
  EXPECT_EQ(TokenFileBytes(), TokenFile("", ""));

  // Text after the envelope's closing brace, and an HTML content type, do not stop the decoding.
  server.On("POST", "/login",
            Reply(200, Envelope(R"({"access_token":"A","email":"e@x","role":"r"})") + "<html>junk{")
                .ContentType("text/html"));
  r = Run({"auth", "login", "--email", "e", "--password", "p", "--format", "table"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "Login successful!\nEmail: e@x\nRole: r\n");
  EXPECT_EQ(TokenFileBytes(), TokenFile("A", ""));
}

TEST_F(AnswersTest, ABodyCutShortFailsAtTheStepThatWasReading) {
  // The connection drops halfway through the announced length.
  server.On("POST", "/login",
            Reply(200, R"({"message":"ok","data":{"access_tok)").Send(Reply::Transfer::kCutShort));
  auto r = Run({"auth", "login", "--email", "e", "--password", "p"});
  // A 200 body cut short fails in decoding, because the envelope never closes.
  ExpectMessage(r, {"decoding response: ", true}, "200 cut short");

  server.On("POST", "/login", Reply(502, "upstream fa").Send(Reply::Transfer::kCutShort));
  r = Run({"auth", "login", "--email", "e", "--password", "p"});
  // An error answer cut short still reports the bytes that did arrive.
  ExpectMessage(r, {"API error (502): upstream fa"}, "502 cut short");
  EXPECT_FALSE(support::PathExists(TokensPath()));
}

TEST_F(AnswersTest, RefreshFailuresKeepTheStoredPair) {
  // A refusal, a server error and a 201 all read as an expired session. A 200 that does not decode
  // keeps its own decoding message instead.
  const AnswerCase cases[] = {
      {401, R"({"message":"refresh token revoked"})", {kSessionExpired}},
      {500, "internal", {kSessionExpired}},
      {201, Envelope(R"({"access_token":"A"})"), {kSessionExpired}},
      {200, "", {"decoding response: ", true}},
      {200, R"({"message":"ok","data":[]})", {"decoding refresh data: ", true}},
      {200, R"({"message":"ok"})", {"decoding refresh data: ", true}},
  };
  const std::string access = TokenExpiringAt(Now() + 3600);
  for (const AnswerCase& c : cases) {
    // The pair is written again before each case, so every run is compared against the same bytes
    // afterwards.
    StoreTokens(access, "R-1");
    server.On("POST", "/refresh", Reply(c.status, c.body));
    auto r = Run({"auth", "refresh"});
    ExpectMessage(r, c.outcome, std::to_string(c.status) + " " + c.body);
    EXPECT_EQ(TokenFileBytes(), TokenFile(access, "R-1"));
  }
}

TEST_F(AnswersTest, ProfileFailures) {
  const AnswerCase cases[] = {
      {500, "boom", {"API error (500): boom"}},
      {204, "", {"API error (204): "}},
      {200, "nope", {"decoding response: ", true}},
      {200, R"({"message":"ok"})", {"decoding profile: ", true}},
      {200, R"({"message":"ok","data":{"email":5}})", {"decoding profile: ", true}},
  };
  StoreTokens(TokenExpiringAt(Now() + 3600), "R-1");
  for (const AnswerCase& c : cases) {
    server.On("GET", "/me", Reply(c.status, c.body));
    auto r = Run({"auth", "me"});
    ExpectMessage(r, c.outcome, std::to_string(c.status) + " " + c.body);
  }
}

TEST_F(AnswersTest, UnusableBaseURLGivesEachOperationsTransportMessage) {
  const std::string access = TokenExpiringAt(Now() + 3600);
  StoreTokens(access, "R-1");
  struct Case {
    std::vector<std::string> args;
    std::string prefix;
  };
  // Each operation puts its own words in front of the transport failure.
  const Case cases[] = {
      {{"auth", "login", "--email", "e", "--password", "p"}, "login request failed: "},
      {{"auth", "mfa-verify", "--mfa-token", "t", "--code", "1"}, "MFA verify request failed: "},
      {{"auth", "refresh"}, "refresh request failed: "},
      {{"auth", "me"}, "profile request failed: "},
  };
  // A host with a blank does not parse; port 1 on loopback refuses.
  for (const std::string& base :
       {std::string("http://bad host"), std::string("http://127.0.0.1:1")}) {
    for (const Case& c : cases) {
      auto r = Run(c.args, {{"ORVANTA_AUTH_URL", base}});
      ExpectMessage(r, {c.prefix, true}, base + " " + c.args[1]);
    }
  }
  // The eight failed runs leave the stored pair byte for byte as it was.
  EXPECT_EQ(TokenFileBytes(), TokenFile(access, "R-1"));
}

TEST_F(AnswersTest, BaseURLIsJoinedWithoutTrimmingSlashes) {
  // The wildcard route answers whatever path arrives, so the doubled slash shows up in the
  // recorded target instead of being refused.
  server.On("*", "*", Reply(200, Envelope(R"({"access_token":"A"})")));
  auto r = Run({"auth", "login", "--email", "e", "--password", "p"},
               {{"ORVANTA_AUTH_URL", server.url() + "/"}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  // A base ending in "/" joined with "/login" gives the target "//login".
  EXPECT_EQ(requests[0].target, "//login");
}

// Waits out the real 30-second limit once.
TEST_F(AnswersTest, AServiceThatNeverAnswersIsGivenUpAfterThirtySeconds) {
  // The reply is held for 50 seconds, well past the 30-second limit.
  server.On("POST", "/login",
            Reply(200, Envelope(R"({"access_token":"A"})")).Delay(std::chrono::seconds(50)));
  const auto start = std::chrono::steady_clock::now();
  auto r = Run({"auth", "login", "--email", "e", "--password", "p"});
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // The transport message names the method and the full URL before the cause.
  ExpectMessage(r, {"login request failed: Post \"" + server.url() + "/login\": ", true},
                "silent service");
  // The bounds of 29 and 40 seconds leave room for start-up and timer slack on either side of the
  // limit.
  EXPECT_GE(elapsed, std::chrono::seconds(29));
  EXPECT_LT(elapsed, std::chrono::seconds(40));
  EXPECT_FALSE(support::PathExists(TokensPath()));
}

}  // namespace
}  // namespace auth_e2e
