// Client of the authentication service.
#pragma once

#include <string>
#include <string_view>

#include "config/config.h"
#include "errors/error.h"
#include "http/client.h"

namespace auth {

struct LoginResponse {
  std::string AccessToken;
  std::string RefreshToken;
  std::string UserID;
  std::string Email;
  std::string Role;
  std::string ProjectRole;
  std::string ProjectID;
  std::string ProjectOwnerID;
};

// Field order is the key order of `auth me`'s JSON output.
struct UserProfile {
  std::string ID;
  std::string Email;
  std::string FullName;
  std::string Company;
  std::string Country;
  std::string PhoneNumber;
  std::string Role;
  std::string BusinessNumber;
  std::string Address;
};

// The service demands a second sign-in step. Recognised on the outermost error
// only: `err.As<ErrMFARequired>()`; its message is "MFA verification required".
struct ErrMFARequired : errors::Detail {
  explicit ErrMFARequired(std::string token) : MFAToken(std::move(token)) {}
  std::string MFAToken;
};
errors::Error MakeMFARequiredError(std::string mfa_token);

class Client {
 public:
  explicit Client(std::string base_url);

  errors::Result<LoginResponse> Login(std::string_view email, std::string_view password) const;
  errors::Result<LoginResponse> MFAVerify(std::string_view mfa_token, std::string_view code) const;
  errors::Result<LoginResponse> Refresh(std::string_view refresh_token) const;
  errors::Result<UserProfile> GetProfile(std::string_view access_token) const;
  errors::Status Logout(std::string_view access_token) const;

 private:
  std::string baseURL;
  http::Client httpClient;  // 30-second overall limit per request
};

// An auth client for cfg.AuthURL with the 30-second limit.
Client NewClient(const config::Config& cfg);

}  // namespace auth
