/*
 * Tests the login and mfa-verify commands end to end. Each test runs the program as a child
 * process against a scripted loopback service. The tests check what is printed in JSON or table
 * form, the exact requests sent, and the bytes and permissions of the token file written under the
 * temporary home. An MFA challenge or a failure must leave any stored pair untouched. The last
 * test checks that HTTPS works only once SSL_CERT_FILE names the server's certificate.
 */
#include <gtest/gtest.h>

#include "auth_fixture.h"

namespace auth_e2e {
namespace {

using support::Reply;

// A full sign-in answer. The JSON printout keeps only email, role, project_id and project_role
// plus a status, in sorted key order, and never the tokens.
constexpr char kLoginData[] =
    R"({"access_token":"ACC","refresh_token":"REF","user_id":"u-1","email":"a@b.co",)"
    R"("role":"admin","project_role":"owner","project_id":"p-9","project_owner_id":"o-1"})";

constexpr char kMFAChallenge[] =
    "{\n"
    "  \"message\": \"MFA required. Re-run with --mfa-code \\u003ccode\\u003e\",\n"
    "  \"mfa_token\": \"mfa-tok\",\n"
    "  \"status\": \"mfa_required\"\n"
    "}\n";

using LoginTest = AuthE2E;

TEST_F(LoginTest, SendsCredentialsAndStoresThePair) {
  server.On("POST", "/login", Reply(200, Envelope(kLoginData)));
  // The password holds <, >, " and &, so the request body shows how each is escaped.
  auto r = Run({"auth", "login", "--email", "a@b.co", "--password", "p<w>\"d&"});

  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "{\n"
            "  \"email\": \"a@b.co\",\n"
            "  \"project_id\": \"p-9\",\n"
            "  \"project_role\": \"owner\",\n"
            "  \"role\": \"admin\",\n"
            "  \"status\": \"ok\"\n"
            "}\n");
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/login");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
  // Login is sent without a bearer header, since there is no session yet.
  EXPECT_FALSE(requests[0].HasHeader("Authorization"));
  EXPECT_EQ(requests[0].body, R"({"email":"a@b.co","password":"p\u003cw\u003e\"d\u0026"})");
  EXPECT_EQ(TokenFileBytes(), TokenFile("ACC", "REF"));
  // The token file is readable by its owner only, and the state folder is created with 0700.
  EXPECT_EQ(support::FileMode(TokensPath()), 0600u);
  EXPECT_EQ(support::FileMode(StateDir()), 0700u);
}

// The Project line appears only when project_id is non-empty; a project_role on its own is not
// shown.
TEST_F(LoginTest, TableFormShowsTheProjectOnlyWhenThereIsOne) {
  struct Case {
    const char* data;
    const char* want;
  };
  const Case cases[] = {
      {kLoginData, "Login successful!\nEmail: a@b.co\nRole: admin\nProject: p-9 (owner)\n"},
      {R"({"access_token":"A","email":"e@x","role":"r","project_role":"lost","project_id":""})",
       "Login successful!\nEmail: e@x\nRole: r\n"},
  };
  for (const Case& c : cases) {
    server.On("POST", "/login", Reply(200, Envelope(c.data)));
    auto r = Run({"auth", "login", "--email", "e", "--password", "p", "--format", "table"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, c.want);
  }
}

TEST_F(LoginTest, NoProjectMeansNoProjectKeysInJSON) {
  server.On("POST", "/login",
            Reply(200, Envelope(R"({"access_token":"A","email":"e@x","role":"r",)"
                                R"("project_role":"lost"})")));
  // Only the exact word "table" selects the table form.
  auto r = Run({"auth", "login", "--email", "e", "--password", "p", "--format", "TABLE"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "{\n  \"email\": \"e@x\",\n  \"role\": \"r\",\n  \"status\": \"ok\"\n}\n");
  // No refresh token in the answer: the stored one is empty, not carried over.
  EXPECT_EQ(TokenFileBytes(), TokenFile("A", ""));
}

// The challenge is printed as JSON even when the table form is asked for. Exactly one request is
// sent, and the old pair stays on disk.
TEST_F(LoginTest, MFAChallengeIsJSONEvenInTableFormAndLeavesTokensAlone) {
  StoreTokens("OLD-A", "OLD-R");
  server.On("POST", "/login",
            Reply(200, Envelope(R"({"mfa_token":"mfa-tok","message":"enter code"})",
                                "MFA verification required")));
  auto r = Run({"auth", "login", "--email", "e", "--password", "p", "--format", "table"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kMFAChallenge);
  EXPECT_EQ(server.request_count(), 1u);
  EXPECT_EQ(TokenFileBytes(), TokenFile("OLD-A", "OLD-R"));
}

TEST_F(LoginTest, MFAMessageMustMatchExactly) {
  // Anything but the exact text is an ordinary sign-in.
  for (const char* message :
       {"MFA verification required.", "mfa verification required", " MFA verification required"}) {
    // Each variant is treated as an ordinary sign-in and prints the table form.
    server.On("POST", "/login", Reply(200, Envelope(kLoginData, message)));
    auto r = Run({"auth", "login", "--email", "e", "--password", "p", "--format", "table"});
    EXPECT_EQ(r.exit_code, 0) << message << r.err;
    EXPECT_EQ(r.out.rfind("Login successful!\n", 0), 0u) << message;
  }
}

TEST_F(LoginTest, MFAChallengeWithoutTokenGivesAnEmptyOne) {
  // The challenge data is an empty object, so the printed mfa_token is an empty string.
  server.On("POST", "/login", Reply(200, Envelope("{}", "MFA verification required")));
  auto r = Run({"auth", "login", "--email", "e", "--password", "p"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("\"mfa_token\": \"\",\n"), std::string::npos) << r.out;
}

TEST_F(LoginTest, MFACodeCompletesTheSignInWithTheSameService) {
  server.On("POST", "/login",
            Reply(200, Envelope(R"({"mfa_token":"mfa-tok"})", "MFA verification required")));
  // A verification answer with the MFA message is still a success.
  server.On("POST", "/mfa/verify", Reply(200, Envelope(kLoginData, "MFA verification required")));
  // With --mfa-code, the token from the challenge and the code are posted to /mfa/verify on the
  // same base URL, still without a bearer header.
  auto r = Run({"auth", "login", "--email", "e", "--password", "p", "--mfa-code", "123456",
                "--format", "table"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "Login successful!\nEmail: a@b.co\nRole: admin\nProject: p-9 (owner)\n");
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].target, "/mfa/verify");
  EXPECT_EQ(requests[1].Header("Content-Type"), "application/json");
  EXPECT_FALSE(requests[1].HasHeader("Authorization"));
  EXPECT_EQ(requests[1].body, R"({"mfa_token":"mfa-tok","code":"123456"})");
  EXPECT_EQ(TokenFileBytes(), TokenFile("ACC", "REF"));
}

// When the first answer is already a full sign-in, the code is never sent and only one request is
// made.
TEST_F(LoginTest, MFACodeIsIgnoredWhenNoSecondStepIsAsked) {
  server.On("POST", "/login", Reply(200, Envelope(kLoginData)));
  auto r = Run({"auth", "login", "--email", "e", "--password", "p", "--mfa-code", "123456"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(server.request_count(), 1u);
  EXPECT_EQ(TokenFileBytes(), TokenFile("ACC", "REF"));
}

TEST_F(LoginTest, WrongMFACodeFailsAndSavesNothing) {
  server.On("POST", "/login",
            Reply(200, Envelope(R"({"mfa_token":"mfa-tok"})", "MFA verification required")));
  // A 401 from verification produces the full failure report, with usage text, and no token file.
  server.On("POST", "/mfa/verify", Reply(401, R"({"message":"invalid code"})"));
  auto r = Run({"auth", "login", "--email", "e", "--password", "p", "--mfa-code", "000000"});
  ExpectFailure(r, R"(API error (401): {"message":"invalid code"})");
  EXPECT_FALSE(support::PathExists(TokensPath()));
}

TEST_F(LoginTest, MissingFlagsAreRefusedBeforeAnyRequest) {
  // Both required flags are named in one message, and the service is never contacted.
  auto r = Run({"auth", "login"});
  ExpectFailure(r, R"(required flag(s) "email", "password" not set)");
  EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(LoginTest, MFAVerifyCommandStoresThePair) {
  server.On("POST", "/mfa/verify", Reply(200, Envelope(kLoginData)));
  // The standalone command posts the token and code exactly as given and stores the pair it
  // receives.
  auto r = Run({"auth", "mfa-verify", "--mfa-token", "mt", "--code", "42"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\n  \"email\": \"a@b.co\",\n  \"project_id\": \"p-9\",\n"
            "  \"project_role\": \"owner\",\n  \"role\": \"admin\",\n  \"status\": \"ok\"\n}\n");
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body, R"({"mfa_token":"mt","code":"42"})");
  EXPECT_EQ(TokenFileBytes(), TokenFile("ACC", "REF"));
}

TEST_F(LoginTest, MFAVerifyRefusedLeavesTokensAlone) {
  StoreTokens("OLD-A", "OLD-R");
  // A refusal yields the full failure report even in table form, and the old pair survives.
  server.On("POST", "/mfa/verify", Reply(400, "expired challenge"));
  auto r = Run({"auth", "mfa-verify", "--mfa-token", "mt", "--code", "42", "--format", "table"});
  ExpectFailure(r, "API error (400): expired challenge");
  EXPECT_EQ(TokenFileBytes(), TokenFile("OLD-A", "OLD-R"));
}

TEST_F(LoginTest, UnwritableStateFolderFailsWithoutOutput) {
  // A plain file where the state folder should be.
  ASSERT_TRUE(support::WriteFile(StateDir(), "not a folder"));
  server.On("POST", "/login", Reply(200, Envelope(kLoginData)));
  // The service answers successfully, but saving the pair fails, so nothing reaches stdout and the
  // last stderr line names the folder step.
  auto r = Run({"auth", "login", "--email", "e", "--password", "p"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(LastErrorLine(r).rfind("creating config dir: ", 0), 0u) << r.err;
}

// This test builds its own home and HTTPS server instead of using the fixture, and sets no TZ.
TEST(LoginOverHTTPS, TrustsTheCertificateNamedBySSLCertFile) {
  support::TempDir home;
  support::LoopbackServer server(support::LoopbackServer::Scheme::kHttps);
  ASSERT_TRUE(server.ok());
  server.On("POST", "/login", Reply(200, Envelope(kLoginData)));
  support::Launch launch;
  launch.args = {"auth", "login", "--email", "e", "--password", "p", "--format", "table"};
  launch.env = {{"HOME", home.path()}, {"ORVANTA_AUTH_URL", server.url()}};

  // Without SSL_CERT_FILE the server's certificate is not trusted, so the run fails with the login
  // transport message that names the URL.
  auto untrusted = support::Run(launch);
  EXPECT_EQ(untrusted.exit_code, 1);
  EXPECT_NE(
      untrusted.err.find("Error: login request failed: Post \"" + server.url() + "/login\": "),
      std::string::npos)
      << untrusted.err;

  // Pointing SSL_CERT_FILE at the server's CA makes the same run succeed and store the pair.
  launch.env["SSL_CERT_FILE"] = server.ca_cert_path();
  auto trusted = support::Run(launch);
  EXPECT_EQ(trusted.exit_code, 0) << trusted.err;
  EXPECT_EQ(trusted.out, "Login successful!\nEmail: a@b.co\nRole: admin\nProject: p-9 (owner)\n");
  EXPECT_EQ(support::ReadFile(home.Join(".orvanta-cli/tokens.json")), TokenFile("ACC", "REF"));
}

}  // namespace
}  // namespace auth_e2e
