// Results of the session commands: the JSON records and the plain-text lines.
#pragma once

#include <cstdint>
#include <string>

#include "auth/claims.h"
#include "auth/client.h"
#include "cli/output.h"
#include "errors/error.h"

namespace cli {

// Stores the pair of an accepted sign-in, then prints the sign-in result.
// Nothing is printed when the pair cannot be stored.
errors::Status saveAndPrintLogin(const auth::LoginResponse& resp);

// Printed by `login` when the account demands a second factor: always JSON.
void PrintMFAChallenge(const std::string& mfa_token);

// The one-line outcome of `logout` and `refresh`: `table_line` in the table
// form, {"status": "ok"} otherwise.
void PrintOK(std::string_view table_line);

// `status`: the record and the lines of a readable stored token.
JSONMap StatusRecord(const auth::JWTClaims& claims, bool expired);
std::string StatusLines(const auth::JWTClaims& claims, bool expired);

// `me`: the six lines of the table form.
std::string ProfileLines(const auth::UserProfile& profile);

// `unix_seconds` as RFC 3339 in the process's local time zone, without a
// fraction: "2024-05-01T14:03:09+02:00", or "...Z" when the offset is zero.
std::string LocalRFC3339(std::int64_t unix_seconds);

}  // namespace cli
