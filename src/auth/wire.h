// JSON encoding and decoding of the auth service's request and answer records.
#pragma once

#include <string>
#include <string_view>

#include "auth/client.h"
#include "errors/error.h"
#include "json/decode.h"

namespace auth::wire {

// Compact request bodies, keys in field order, nothing omitted.
std::string EncodeLoginRequest(std::string_view email, std::string_view password);
std::string EncodeMFAVerifyRequest(std::string_view mfa_token, std::string_view code);
std::string EncodeRefreshRequest(std::string_view refresh_token);

// The envelope of every answer that carries data.
struct APIResponse {
  std::string Message;
  json::RawValue Data;  // decoded in a second step
};

// The `data` of a login answer that demands the second sign-in step.
struct MFAData {
  std::string MFAToken;
  std::string Message;
};

// One JSON value read from the start of `body`; what follows it is ignored.
errors::Status DecodeEnvelope(std::string_view body, APIResponse& out);

// Decoders of `data`'s raw text. An empty text (the key was absent) fails;
// a null leaves every field empty.
errors::Status DecodeMFAData(std::string_view raw, MFAData& out);
errors::Status DecodeLoginResponse(std::string_view raw, LoginResponse& out);
errors::Status DecodeUserProfile(std::string_view raw, UserProfile& out);

// The profile as a compact JSON object, all nine keys in field order.
std::string EncodeUserProfile(const UserProfile& profile);

}  // namespace auth::wire
