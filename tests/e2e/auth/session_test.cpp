// logout, refresh, status and me.
#include <gtest/gtest.h>

#include "auth_fixture.h"

namespace auth_e2e {
namespace {

using support::Reply;

constexpr char kStatusOK[] = "{\n  \"status\": \"ok\"\n}\n";
constexpr std::int64_t kYear2100 = 4102444800;  // 2100-01-01T00:00:00Z

using LogoutTest = AuthE2E;

// Logout is expected to send exactly one DELETE carrying the stored token as a bearer header, with
// no Content-Type and an empty body, and then to delete the token file while leaving the state
// directory in place.
TEST_F(LogoutTest, SignsOutWithTheStoredTokenAsIsAndRemovesTheFile) {
  // Expired, yet sent unrenewed; the service's refusal changes nothing.
  const std::string access = TokenExpiringAt(1000);
  StoreTokens(access, "R-1");
  server.On("DELETE", "/logout", Reply(500, "down"));
  auto r = Run({"auth", "logout"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kStatusOK);
  auto requests = server.requests();
  // ASSERT rather than EXPECT because the checks below index requests[0], which would read out of
  // range if no request had been made.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "DELETE");
  EXPECT_EQ(requests[0].target, "/logout");
  EXPECT_EQ(requests[0].Header("Authorization"), "Bearer " + access);
  EXPECT_FALSE(requests[0].HasHeader("Content-Type"));
  EXPECT_EQ(requests[0].body, "");
  // Only the token file goes away; the state directory that holds it must survive logout.
  EXPECT_FALSE(support::PathExists(TokensPath()));
  EXPECT_TRUE(support::PathExists(StateDir()));
}

// Logout must exit 0 with the table message in three failing setups: no token file, a truncated
// JSON file, and a readable file whose service cannot be reached.
TEST_F(LogoutTest, AlwaysSucceeds) {
  struct Case {
    const char* name;
    std::optional<std::string> file;  // tokens.json content, nullopt for none
    std::string auth_url;             // empty: the loopback service
  };
  // The cases share one fixture and run in order. Each one ends by checking that the file is gone,
  // so the first case, which writes no file, starts without one.
  const Case cases[] = {
      {"no token file", std::nullopt, ""},
      {"corrupt token file", "{\"access_token\":", ""},
      {"unreachable service", TokenFile("A", "R"), "http://127.0.0.1:1"},
  };
  for (const Case& c : cases) {
    if (c.file) {
      ASSERT_TRUE(support::WriteFile(TokensPath(), *c.file));
    }
    std::map<std::string, std::optional<std::string>> env;
    // Only the unreachable case overrides the auth URL environment variable; the others talk to
    // the fixture's loopback server.
    if (!c.auth_url.empty()) env["ORVANTA_AUTH_URL"] = c.auth_url;
    // The table format selects the plain sentence instead of the JSON status object.
    auto r = Run({"auth", "logout", "--format", "table"}, env);
    EXPECT_EQ(r.exit_code, 0) << c.name << r.err;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(r.out, "Logged out successfully.\n") << c.name;
    EXPECT_FALSE(support::PathExists(TokensPath())) << c.name;
  }
  // Neither a missing nor a corrupt file gets a request.
  EXPECT_EQ(server.request_count(), 0u);
}

using RefreshTest = AuthE2E;

// Refresh calls the service even when the token only expires in 2100. It must post the refresh
// token as JSON with no Authorization header, then rewrite the file with the returned pair.
TEST_F(RefreshTest, AsksTheServiceEvenForAValidTokenAndStoresTheNewPair) {
  StoreTokens(TokenExpiringAt(kYear2100), "R-1");
  server.On("POST", "/refresh",
            Reply(200, Envelope(R"({"access_token":"A-2","refresh_token":"R-2"})")));
  auto r = Run({"auth", "refresh"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, kStatusOK);
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/refresh");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
  EXPECT_FALSE(requests[0].HasHeader("Authorization"));
  EXPECT_EQ(requests[0].body, R"({"refresh_token":"R-1"})");
  // The stored file must match the fixture's own serialization byte for byte, not just hold the
  // same values.
  EXPECT_EQ(TokenFileBytes(), TokenFile("A-2", "R-2"));

  // This second reply has no refresh_token. The file is then expected to hold an empty refresh
  // token rather than keep R-2.
  server.On("POST", "/refresh", Reply(200, Envelope(R"({"access_token":"A-3"})")));
  r = Run({"auth", "refresh", "--format", "table"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "Token refreshed successfully.\n");
  EXPECT_EQ(TokenFileBytes(), TokenFile("A-3", ""));
}

// With no token file, refresh fails with the not-logged-in message before making any network call.
TEST_F(RefreshTest, WithoutTokensSendsNothing) {
  auto r = Run({"auth", "refresh"});
  ExpectFailure(r, kNotLoggedIn);
  EXPECT_EQ(server.request_count(), 0u);
}

using StatusTest = AuthE2E;

// Three states count as logged out: no file, a file that is not JSON, and a file whose access
// token is empty. Each must print the logged-out form in both formats and exit 0. The later
// iterations overwrite the file written by the one before.
TEST_F(StatusTest, NotLoggedInIsNoFailure) {
  for (const std::optional<std::string>& file :
       {std::optional<std::string>(), std::optional<std::string>("garbage"),
        std::optional<std::string>(TokenFile("", "R"))}) {
    if (file) {
      ASSERT_TRUE(support::WriteFile(TokensPath(), *file));
    }
    auto table = Run({"auth", "status", "--format", "table"});
    EXPECT_EQ(table.exit_code, 0);
    EXPECT_EQ(table.out, "Not logged in.\n");
    EXPECT_EQ(table.err, "");
    auto json = Run({"auth", "status"});
    EXPECT_EQ(json.exit_code, 0);
    EXPECT_EQ(json.out, "{\n  \"status\": \"not_logged_in\"\n}\n");
  }
}

// Status decodes the stored token locally and prints the expiry in the zone set by TZ. For
// example, 1700000000 is 2023-11-14T22:13:20Z. IST-5:30 adds five and a half hours, giving
// 03:43:20+05:30 on the next day. The EST5EDT rule puts mid-November on -05:00, giving 17:13:20.
TEST_F(StatusTest, ShowsTheClaimsInTheLocalZone) {
  StoreTokens(TokenExpiringAt(1700000000, R"("user_id":"u-1","email":"a@b.co","role":"admin",)"
                                          R"("project_id":"p-9","project_role":"owner")"),
              "R-1");
  struct Case {
    const char* tz;
    const char* expires;
  };
  // UTC prints as a Z suffix, and the other zones print as a signed hour:minute offset.
  const Case cases[] = {
      {"UTC0", "2023-11-14T22:13:20Z"},
      {"IST-5:30", "2023-11-15T03:43:20+05:30"},
      {"EST5EDT,M3.2.0,M11.1.0", "2023-11-14T17:13:20-05:00"},
  };
  for (const Case& c : cases) {
    auto json = Run({"auth", "status"}, {{"TZ", c.tz}});
    EXPECT_EQ(json.exit_code, 0) << json.err;
    // JSON keys come out in alphabetical order, while the table below uses a fixed order of its
    // own.
    EXPECT_EQ(json.out, std::string("{\n"
                                    "  \"email\": \"a@b.co\",\n"
                                    "  \"expired\": true,\n"
                                    "  \"expires_at\": \"") +
                            c.expires +
                            "\",\n"
                            "  \"project_id\": \"p-9\",\n"
                            "  \"project_role\": \"owner\",\n"
                            "  \"role\": \"admin\",\n"
                            "  \"user_id\": \"u-1\"\n"
                            "}\n");
    // Stray positional words after status are accepted without an error.
    auto table = Run({"auth", "status", "extra", "words", "--format", "table"}, {{"TZ", c.tz}});
    EXPECT_EQ(table.exit_code, 0) << table.err;
    EXPECT_EQ(table.out, std::string("Email:        a@b.co\n"
                                     "Role:         admin\n"
                                     "User ID:      u-1\n"
                                     "Project ID:   p-9\n"
                                     "Project Role: owner\n"
                                     "Expires:      ") +
                             c.expires +
                             "\n"
                             "Status:       EXPIRED (will auto-refresh)\n");
  }
  // No status call in the loop may contact the service.
  EXPECT_EQ(server.request_count(), 0u);
}

// Without a project_id claim, both formats drop every project line. That includes project_role,
// even though the token carries it. A 2100 expiry reads as VALID and not expired.
TEST_F(StatusTest, ValidTokenWithoutProject) {
  StoreTokens(TokenExpiringAt(kYear2100, R"("user_id":"u-1","email":"a@b.co","role":"r",)"
                                         R"("project_role":"ghost")"),
              "R-1");
  auto table = Run({"auth", "status", "--format", "table"});
  EXPECT_EQ(table.out,
            "Email:        a@b.co\nRole:         r\nUser ID:      u-1\n"
            "Expires:      2100-01-01T00:00:00Z\nStatus:       VALID\n");
  auto json = Run({"auth", "status"});
  EXPECT_EQ(json.out,
            "{\n  \"email\": \"a@b.co\",\n  \"expired\": false,\n"
            "  \"expires_at\": \"2100-01-01T00:00:00Z\",\n  \"role\": \"r\",\n"
            "  \"user_id\": \"u-1\"\n}\n");
}

// Twenty seconds of life already reports as EXPIRED. A token with no exp claim is reported as
// expired at the epoch, 1970-01-01T00:00:00Z.
TEST_F(StatusTest, ExpiryMarginAndMissingExp) {
  // Twenty seconds left is already inside the renewal margin.
  StoreTokens(TokenExpiringAt(Now() + 20), "R");
  auto soon = Run({"auth", "status", "--format", "table"});
  EXPECT_EQ(soon.exit_code, 0);
  EXPECT_NE(soon.out.find("\nStatus:       EXPIRED (will auto-refresh)\n"), std::string::npos)
      << soon.out;

  StoreTokens(support::MakeJWT(R"({"email":"a@b.co"})"), "R");
  auto no_exp = Run({"auth", "status"});
  EXPECT_EQ(no_exp.exit_code, 0);
  EXPECT_NE(no_exp.out.find("  \"expired\": true,\n  \"expires_at\": \"1970-01-01T00:00:00Z\",\n"),
            std::string::npos)
      << no_exp.out;
  EXPECT_EQ(server.request_count(), 0u);
}

// A token with only two dot-separated parts cannot be decoded. Unlike the logged-out cases, this
// makes status fail.
TEST_F(StatusTest, UnreadableTokenIsAnError) {
  StoreTokens("header.payload", "R");
  auto r = Run({"auth", "status"});
  ExpectFailure(r, "invalid token: invalid JWT format");
}

using MeTest = AuthE2E;

// The keys are given in a shuffled order, and the company name contains <, > and &, so the tests
// can check both output ordering and escaping.
constexpr char kProfileData[] =
    R"({"address":"1 Road","business_number":"BN-7","role":"admin","phone_number":"+1 555",)"
    R"("country":"NZ","company":"A<B> & Co","full_name":"Ann Bee","email":"a@b.co","id":"u-1"})";

TEST_F(MeTest, PrintsTheProfileInFieldOrder) {
  const std::string access = TokenExpiringAt(kYear2100);
  StoreTokens(access, "R-1");
  server.On("GET", "/me", Reply(200, Envelope(kProfileData)));
  auto r = Run({"auth", "me"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\n"
            "  \"id\": \"u-1\",\n"
            "  \"email\": \"a@b.co\",\n"
            "  \"full_name\": \"Ann Bee\",\n"
            "  \"company\": \"A\\u003cB\\u003e \\u0026 Co\",\n"
            "  \"country\": \"NZ\",\n"
            "  \"phone_number\": \"+1 555\",\n"
            "  \"role\": \"admin\",\n"
            "  \"business_number\": \"BN-7\",\n"
            "  \"address\": \"1 Road\"\n"
            "}\n");
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/me");
  EXPECT_EQ(requests[0].Header("Authorization"), "Bearer " + access);
  EXPECT_FALSE(requests[0].HasHeader("Content-Type"));
  EXPECT_EQ(TokenFileBytes(), TokenFile(access, "R-1"));

  // The table prints the company name unescaped and shows only six fields, leaving out id,
  // business_number and address.
  auto table = Run({"auth", "me", "--format", "table"});
  EXPECT_EQ(table.exit_code, 0) << table.err;
  EXPECT_EQ(table.out,
            "Email:    a@b.co\nName:     Ann Bee\nCompany:  A<B> & Co\nCountry:  NZ\n"
            "Phone:    +1 555\nRole:     admin\n");
}

// Every absent profile field becomes an empty string in JSON, and unknown keys such as "extra" are
// dropped.
TEST_F(MeTest, MissingFieldsAreEmptyStrings) {
  StoreTokens(TokenExpiringAt(kYear2100), "R-1");
  server.On("GET", "/me", Reply(200, Envelope(R"({"email":"a@b.co","extra":[1,2]})")));
  auto r = Run({"auth", "me"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\n  \"id\": \"\",\n  \"email\": \"a@b.co\",\n  \"full_name\": \"\",\n"
            "  \"company\": \"\",\n  \"country\": \"\",\n  \"phone_number\": \"\",\n"
            "  \"role\": \"\",\n  \"business_number\": \"\",\n  \"address\": \"\"\n}\n");
}

// A token with twenty seconds left is renewed before the profile call. The stored refresh token is
// posted first, the new pair is saved, and /me is then sent with the renewed access token.
TEST_F(MeTest, RenewsAnExpiringTokenFirst) {
  StoreTokens(TokenExpiringAt(Now() + 20), "R-1");
  const std::string renewed = TokenExpiringAt(kYear2100);
  server.On("POST", "/refresh",
            Reply(200, Envelope(R"({"access_token":")" + renewed + R"(","refresh_token":"R-2"})")));
  server.On("GET", "/me", Reply(200, Envelope(kProfileData)));
  auto r = Run({"auth", "me", "--format", "table"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // rfind with position 0 returning 0 is a prefix test on the output.
  EXPECT_EQ(r.out.rfind("Email:    a@b.co\n", 0), 0u);
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/refresh");
  EXPECT_EQ(requests[0].body, R"({"refresh_token":"R-1"})");
  EXPECT_EQ(requests[1].target, "/me");
  EXPECT_EQ(requests[1].Header("Authorization"), "Bearer " + renewed);
  EXPECT_EQ(TokenFileBytes(), TokenFile(renewed, "R-2"));
}

// A handler failure prints nothing on standard output. Standard error holds the error line, the
// usage of me, a blank line and the message again, and exit is 1 with no request sent.
TEST_F(MeTest, NotLoggedInReportsWithUsage) {
  auto r = Run({"auth", "me"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "Error: not logged in — run `orvanta-cli auth login`\n"
            "Usage:\n"
            "  orvanta-cli auth me [flags]\n"
            "\n"
            "Flags:\n"
            "  -h, --help   help for me\n"
            "\n"
            "Global Flags:\n"
            "      --format string   Output format: json or table (default \"json\")\n"
            "\n"
            "not logged in — run `orvanta-cli auth login`\n");
  EXPECT_EQ(server.request_count(), 0u);
}

}  // namespace
}  // namespace auth_e2e
