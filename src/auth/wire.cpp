/*
 * Maps the auth service's request and answer records to and from JSON through the shared
 * ObjectBuilder and DecodeObject helpers. Each decoder is a fixed table that pairs a JSON key with
 * the member it fills. Answers are read in two steps: DecodeEnvelope keeps `data` as raw text, and
 * the matching record decoder then parses that text. The profile encoder writes the same keys its
 * decoder reads.
 */
#include "auth/wire.h"

#include <array>

#include "json/encode.h"

namespace auth::wire {

std::string EncodeLoginRequest(std::string_view email, std::string_view password) {
  return json::ObjectBuilder().AddString("email", email).AddString("password", password).Finish();
}

std::string EncodeMFAVerifyRequest(std::string_view mfa_token, std::string_view code) {
  return json::ObjectBuilder().AddString("mfa_token", mfa_token).AddString("code", code).Finish();
}

std::string EncodeRefreshRequest(std::string_view refresh_token) {
  return json::ObjectBuilder().AddString("refresh_token", refresh_token).Finish();
}

errors::Status DecodeEnvelope(std::string_view body, APIResponse& out) {
  const std::array<json::Field, 2> fields{{
      {"message", &out.Message},
      {"data", &out.Data},
  }};
  // Only the envelope passes Trailing::kIgnored, so text after its value is skipped; the record
  // decoders below use DecodeObject's default.
  return json::DecodeObject(body, fields, json::Trailing::kIgnored);
}

errors::Status DecodeMFAData(std::string_view raw, MFAData& out) {
  const std::array<json::Field, 2> fields{{
      {"mfa_token", &out.MFAToken},
      {"message", &out.Message},
  }};
  return json::DecodeObject(raw, fields);
}

errors::Status DecodeLoginResponse(std::string_view raw, LoginResponse& out) {
  // The array bound must equal the number of rows listed (eight here), and it has to change
  // whenever a row is added or removed.
  const std::array<json::Field, 8> fields{{
      {"access_token", &out.AccessToken},
      {"refresh_token", &out.RefreshToken},
      {"user_id", &out.UserID},
      {"email", &out.Email},
      {"role", &out.Role},
      {"project_role", &out.ProjectRole},
      {"project_id", &out.ProjectID},
      {"project_owner_id", &out.ProjectOwnerID},
  }};
  return json::DecodeObject(raw, fields);
}

errors::Status DecodeUserProfile(std::string_view raw, UserProfile& out) {
  const std::array<json::Field, 9> fields{{
      {"id", &out.ID},
      {"email", &out.Email},
      {"full_name", &out.FullName},
      {"company", &out.Company},
      {"country", &out.Country},
      {"phone_number", &out.PhoneNumber},
      {"role", &out.Role},
      {"business_number", &out.BusinessNumber},
      {"address", &out.Address},
  }};
  return json::DecodeObject(raw, fields);
}

// The keys and their order mirror DecodeUserProfile's table, so a profile is written with the
// names it was read under.
std::string EncodeUserProfile(const UserProfile& p) {
  return json::ObjectBuilder()
      .AddString("id", p.ID)
      .AddString("email", p.Email)
      .AddString("full_name", p.FullName)
      .AddString("company", p.Company)
      .AddString("country", p.Country)
      .AddString("phone_number", p.PhoneNumber)
      .AddString("role", p.Role)
      .AddString("business_number", p.BusinessNumber)
      .AddString("address", p.Address)
      .Finish();
}

}  // namespace auth::wire
