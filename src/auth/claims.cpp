/*
 * Reads a token's claims. The token is split at its dots, the middle segment is base64url-decoded,
 * and the resulting JSON object is decoded into JWTClaims. IsTokenExpired builds on that parse:
 * any failure to parse counts as expired, and otherwise Exp is compared with the time given,
 * allowing a 30-second margin.
 */
#include "auth/claims.h"

#include <array>
#include <ctime>
#include <limits>
#include <vector>

#include "auth/base64url.h"
#include "json/decode.h"

namespace auth {
namespace {

constexpr std::int64_t kExpiryMarginSeconds = 30;

// Cuts at every '.', keeping empty pieces: n dots give n + 1 segments.
std::vector<std::string_view> splitJWT(std::string_view token) {
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = token.find('.', start);
    if (dot == std::string_view::npos) {
      segments.push_back(token.substr(start));
      return segments;
    }
    segments.push_back(token.substr(start, dot - start));
    start = dot + 1;
  }
}

}  // namespace

errors::Result<JWTClaims> ParseClaims(std::string_view token) {
  std::vector<std::string_view> segments = splitJWT(token);
  // Exactly three segments are required, and only the middle one is read; "a..b.c" gives four
  // segments and fails.
  if (segments.size() != 3) return errors::Error("invalid JWT format");
  auto payload = DecodeBase64URL(segments[1]);
  if (!payload.ok()) return errors::Error::Wrap("decoding JWT payload", payload.error());

  JWTClaims claims;
  const std::array<json::Field, 7> fields{{
      {"user_id", &claims.UserID},
      {"email", &claims.Email},
      {"role", &claims.Role},
      {"project_id", &claims.ProjectID},
      {"project_role", &claims.ProjectRole},
      {"exp", &claims.Exp},
      {"iat", &claims.Iat},
  }};
  if (auto status = json::DecodeObject(*payload, fields); !status) {
    return errors::Error::Wrap("parsing JWT claims", status.error());
  }
  return claims;
}

bool IsTokenExpired(std::string_view token, std::int64_t now) {
  auto claims = ParseClaims(token);
  if (!claims.ok()) return true;
  // Exp - 30 < now, without overflowing for an Exp near the lowest value.
  constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
  // Below this bound, Exp - 30 would overflow, so such tokens count as expired.
  if (claims->Exp < kLowest + kExpiryMarginSeconds) return true;
  // For example, with now 1000: Exp 1029 gives 999 < 1000, so the token is expired; Exp 1030 gives
  // 1000, so it is still valid.
  return claims->Exp - kExpiryMarginSeconds < now;
}

bool IsTokenExpired(std::string_view token) {
  // Uses the wall clock, in whole seconds.
  return IsTokenExpired(token, static_cast<std::int64_t>(std::time(nullptr)));
}

}  // namespace auth
