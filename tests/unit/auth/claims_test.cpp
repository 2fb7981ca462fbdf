/*
 * Tests JWT claim parsing and the expiry check with tables of tokens built by support::MakeJWT or
 * by hand. Outcomes checks every error message, either exactly or as a prefix, and also requires
 * that IsTokenExpired treats each unreadable token as expired. MarginOfThirtySeconds pins the
 * 30-second margin at both ends of the int64 range, where exp minus 30 could overflow.
 */
#include "auth/claims.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>

#include "support/jwt.h"

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

using support::Base64URL;

// Wraps the payload into a three-segment token so the tables stay short.
std::string Token(std::string_view payload_json) {
  return support::MakeJWT(payload_json);
}

TEST(ParseClaims, ReadsEveryClaim) {
  auto claims = auth::ParseClaims(Token(
      R"({"user_id":"u1","email":"a@b.c","role":"admin","project_id":"p","project_role":"owner",)"
      R"("exp":1700000000,"iat":-5,"other":{"x":[1]}})"));
  ASSERT_TRUE(claims.ok()) << claims.error().Message();
  EXPECT_EQ(claims->UserID, "u1");
  EXPECT_EQ(claims->Email, "a@b.c");
  EXPECT_EQ(claims->Role, "admin");
  EXPECT_EQ(claims->ProjectID, "p");
  EXPECT_EQ(claims->ProjectRole, "owner");
  EXPECT_EQ(claims->Exp, 1700000000);
  EXPECT_EQ(claims->Iat, -5);
}

TEST(ParseClaims, Outcomes) {
  const struct {
    std::string token;
    // A prefix must be followed by further text, so the parser's own detail is required to exist
    // but is not pinned down.
    std::string error;  // "" for success; a prefix when it ends in ": "
    std::int64_t exp = 0;
  } cases[] = {
      // Segments: exactly three, empty header and signature allowed.
      {"", "invalid JWT format"},
      {"abc", "invalid JWT format"},
      {"h." + Base64URL(R"({"exp":1})"), "invalid JWT format"},
      {Token(R"({"exp":1})") + ".x", "invalid JWT format"},
      {"." + Base64URL(R"({"exp":7})") + ".", "", 7},
      {".e30.", ""},
      // Payload encoding.
      {"h.eyJleHAiOjF9.s", "", 1},
      {"h.eyJleHAiOjF9==.s", "decoding JWT payload: illegal base64 data at input byte 12"},
      {"h.eyJleHAiOjF9=.s", "decoding JWT payload: illegal base64 data at input byte 12"},
      {"h.eyJ+eHAiOjF9.s", "decoding JWT payload: illegal base64 data at input byte 3"},
      {"h.eyJ/eHAiOjF9.s", "decoding JWT payload: illegal base64 data at input byte 3"},
      {"h.eyJleHAiOjF9e.s", "decoding JWT payload: illegal base64 data at input byte 12"},
      // Payload JSON.
      {"h..s", "parsing JWT claims: "},
      {Token("not json"), "parsing JWT claims: "},
      {Token(R"({"exp":1} x)"), "parsing JWT claims: "},
      {Token("[1]"), "parsing JWT claims: "},
      {Token("null"), ""},
      {Token(R"({"exp":null,"email":null})"), ""},
      {Token(R"({"exp":1.5})"), "parsing JWT claims: "},
      {Token(R"({"exp":1.0})"), "parsing JWT claims: "},
      {Token(R"({"exp":1e9})"), "parsing JWT claims: "},
      {Token(R"({"exp":"1700000000"})"), "parsing JWT claims: "},
      {Token(R"({"exp":9223372036854775807})"), "", kMax},
      {Token(R"({"exp":-9223372036854775808})"), "", kMin},
      {Token(R"({"exp":9223372036854775808})"), "parsing JWT claims: "},
      {Token(R"({"exp":-9223372036854775809})"), "parsing JWT claims: "},
      {Token(R"({"iat":true})"), "parsing JWT claims: "},
      {Token(R"({"email":5})"), "parsing JWT claims: "},
      {Token(R"({"user_id":{"id":1}})"), "parsing JWT claims: "},
      {Token(R"({"EXP":42})"), "", 42},
  };
  // Successful cases check only Exp, which is the one claim that varies across the table.
  for (const auto& c : cases) {
    auto claims = auth::ParseClaims(c.token);
    if (c.error.empty()) {
      ASSERT_TRUE(claims.ok()) << c.token << ": " << claims.error().Message();
      EXPECT_EQ(claims->Exp, c.exp) << c.token;
      continue;
    }
    ASSERT_FALSE(claims.ok()) << c.token;
    const std::string message = claims.error().Message();
    if (c.error.ends_with(": ")) {
      EXPECT_TRUE(message.starts_with(c.error) && message.size() > c.error.size())
          << c.token << " -> " << message;
    } else {
      EXPECT_EQ(message, c.error) << c.token;
    }
    // Only failing cases reach this line, because successes continue above.
    EXPECT_TRUE(auth::IsTokenExpired(c.token)) << "unreadable counts as expired: " << c.token;
  }
}

// A token is expired when now > exp - 30: with exp 1000, now 970 is valid and 971 is expired. A
// missing exp reads as 0, which puts the limit at -30. Near kMin the table expects exp up to kMin
// + 29 to be expired at any time, while kMin + 30 is still valid at kMin.
TEST(IsTokenExpired, MarginOfThirtySeconds) {
  const struct {
    std::string token;
    std::int64_t now;
    bool expired;
  } cases[] = {
      {Token(R"({"exp":1000})"), 970, false},
      {Token(R"({"exp":1000})"), 971, true},
      {Token(R"({"exp":1000})"), kMin, false},
      {Token(R"({"email":"no exp"})"), -30, false},
      {Token(R"({"email":"no exp"})"), -29, true},
      {Token(R"({"exp":9223372036854775807})"), kMax - 30, false},
      {Token(R"({"exp":9223372036854775807})"), kMax - 29, true},
      // Exp - 30 would wrap around for these: they lie before any time.
      {Token(R"({"exp":-9223372036854775808})"), kMin, true},
      {Token(R"({"exp":-9223372036854775779})"), kMin, true},
      {Token(R"({"exp":-9223372036854775778})"), kMin, false},
      {"two.segments", kMin, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(auth::IsTokenExpired(c.token, c.now), c.expired) << c.token << " at " << c.now;
  }
}

// The single-argument form reads the wall clock. An exp an hour ahead is valid, while one 10 s
// ahead falls inside the margin and counts as expired.
TEST(IsTokenExpired, UsesWallClock) {
  const std::int64_t now = std::time(nullptr);
  EXPECT_FALSE(auth::IsTokenExpired(Token(R"({"exp":)" + std::to_string(now + 3600) + "}")));
  EXPECT_TRUE(auth::IsTokenExpired(Token(R"({"exp":)" + std::to_string(now + 10) + "}")));
}

}  // namespace
