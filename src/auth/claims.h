// Reading an access token's claims (never its signature) and its expiry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "errors/error.h"

namespace auth {

struct JWTClaims {
  std::string UserID;
  std::string Email;
  std::string Role;
  std::string ProjectID;
  std::string ProjectRole;
  std::int64_t Exp = 0;
  std::int64_t Iat = 0;
};

errors::Result<JWTClaims> ParseClaims(std::string_view token);

// True when the claims cannot be read or `Exp` - 30 lies before now.
bool IsTokenExpired(std::string_view token);
// The same test against `now`, seconds since the Unix epoch.
bool IsTokenExpired(std::string_view token, std::int64_t now);

}  // namespace auth
