/*
 * Talks to the authentication service. Each operation builds a JSON POST or a bearer-token
 * request, then sends it through send, which wraps transport failures in the operation's context.
 * The operation then checks the status, decodes the envelope, and finally decodes the envelope's
 * Data text. Non-200 answers become API errors built from the status and body, with two
 * exceptions: Refresh reports an expired session, and Logout ignores the answer. Only Login looks
 * at the envelope's Message, turning the second-step demand into an error that carries the MFA
 * token.
 */
#include "auth/client.h"

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "auth/wire.h"
#include "http/api_error.h"

namespace auth {

namespace {

// Applied as the timeout of the one http client that each Client owns.
constexpr std::chrono::seconds kRequestLimit{30};
constexpr std::string_view kMFARequiredMessage = "MFA verification required";
// Returned by Refresh for every non-200 answer.
constexpr std::string_view kSessionExpired = "session expired — run `orvanta-cli auth login`";

http::Options limitedOptions() {
  http::Options options;
  options.timeout = kRequestLimit;
  return options;
}

http::Request JSONPost(const std::string& url, std::string body) {
  return http::Request{
      .method = "POST",
      .url = url,
      .headers = {{"Content-Type", "application/json"}},
      .body = std::move(body),
  };
}

// access_token is copied into the header string, so the request does not depend on the lifetime of
// the view.
http::Request BearerRequest(std::string method, const std::string& url,
                            std::string_view access_token) {
  return http::Request{
      .method = std::move(method),
      .url = url,
      .headers = {{"Authorization", "Bearer " + std::string(access_token)}},
      .body = std::nullopt,
  };
}

// The API error for an answer whose status is not 200. A failure while the
// body was read is not reported: whatever arrived is used.
errors::Error readError(const http::Response& resp) {
  return http::APIError(resp.status, resp.body);
}

errors::Result<http::Response> send(const http::Client& client, const http::Request& request,
                                    std::string_view transport_context) {
  errors::Result<http::Response> sent = client.Do(request);
  // The context string becomes the outer message, for example "login request failed" wrapped
  // around the transport error.
  if (!sent) return errors::Error::Wrap(std::string(transport_context), sent.error());
  return sent;
}

// Decodes the envelope of a 200 answer. When the body was cut short and what
// arrived does not decode, the read failure is the more useful cause.
errors::Result<wire::APIResponse> decodeEnvelope(const http::Response& resp) {
  wire::APIResponse envelope;
  errors::Status decoded = wire::DecodeEnvelope(resp.body, envelope);
  if (decoded.ok()) return envelope;
  // A set body_error means the body was cut short. That cause replaces the decoding error, which
  // would only describe the truncated text.
  const errors::Error& cause = resp.body_error ? *resp.body_error : decoded.error();
  return errors::Error::Wrap("decoding response", cause);
}

// Status check and envelope decoding shared by the operations that expect data.
errors::Result<wire::APIResponse> expectEnvelope(const http::Response& resp) {
  // Non-200 answers are never decoded as envelopes; their body goes into the API error instead.
  if (resp.status != 200) return readError(resp);
  return decodeEnvelope(resp);
}

errors::Result<LoginResponse> decodeLogin(const wire::APIResponse& envelope,
                                          std::string_view context) {
  LoginResponse out;
  // Data holds the raw JSON text of the envelope's data member, and it is decoded into
  // LoginResponse only here.
  errors::Status decoded = wire::DecodeLoginResponse(envelope.Data.text, out);
  if (!decoded) return errors::Error::Wrap(std::string(context), decoded.error());
  return out;
}

}  // namespace

// The message is the same constant that Login compares against, and the token travels as an
// ErrMFARequired detail.
errors::Error MakeMFARequiredError(std::string mfa_token) {
  return errors::Error(std::string(kMFARequiredMessage),
                       std::make_shared<const ErrMFARequired>(std::move(mfa_token)));
}

Client::Client(std::string base_url) : baseURL(std::move(base_url)), httpClient(limitedOptions()) {}

// Only AuthURL is taken from the configuration.
Client NewClient(const config::Config& cfg) {
  return Client(cfg.AuthURL);
}

errors::Result<LoginResponse> Client::Login(std::string_view email,
                                            std::string_view password) const {
  auto resp =
      send(httpClient, JSONPost(baseURL + "/login", wire::EncodeLoginRequest(email, password)),
           "login request failed");
  if (!resp) return resp.error();
  auto envelope = expectEnvelope(*resp);
  if (!envelope) return envelope.error();

  // The service signals the second step only through this exact message.
  if (envelope->Message == kMFARequiredMessage) {
    wire::MFAData mfa;
    // On this path the data carries the MFA token rather than login data. A decoding failure here
    // is returned instead of the MFA demand.
    errors::Status decoded = wire::DecodeMFAData(envelope->Data.text, mfa);
    if (!decoded) return errors::Error::Wrap("decoding MFA data", decoded.error());
    // Returned as an error, so a caller must test err.As<ErrMFARequired>() to go on to MFAVerify
    // with the token.
    return MakeMFARequiredError(std::move(mfa.MFAToken));
  }
  return decodeLogin(*envelope, "decoding login data");
}

errors::Result<LoginResponse> Client::MFAVerify(std::string_view mfa_token,
                                                std::string_view code) const {
  auto resp = send(httpClient,
                   JSONPost(baseURL + "/mfa/verify", wire::EncodeMFAVerifyRequest(mfa_token, code)),
                   "MFA verify request failed");
  if (!resp) return resp.error();
  auto envelope = expectEnvelope(*resp);
  if (!envelope) return envelope.error();
  // The verify answer carries full login data and goes through the same decodeLogin as a plain
  // login.
  return decodeLogin(*envelope, "decoding login data");
}

errors::Result<LoginResponse> Client::Refresh(std::string_view refresh_token) const {
  auto resp =
      send(httpClient, JSONPost(baseURL + "/refresh", wire::EncodeRefreshRequest(refresh_token)),
           "refresh request failed");
  if (!resp) return resp.error();
  // Any refusal means the session is over; the body does not matter.
  if (resp->status != 200) return errors::Error(std::string(kSessionExpired));
  // The status has already been checked above, so only the envelope is decoded here.
  auto envelope = decodeEnvelope(*resp);
  if (!envelope) return envelope.error();
  return decodeLogin(*envelope, "decoding refresh data");
}

errors::Result<UserProfile> Client::GetProfile(std::string_view access_token) const {
  auto resp = send(httpClient, BearerRequest("GET", baseURL + "/me", access_token),
                   "profile request failed");
  if (!resp) return resp.error();
  auto envelope = expectEnvelope(*resp);
  if (!envelope) return envelope.error();
  UserProfile profile;
  // The profile comes from the envelope's Data text, like the login data, but with its own decoder
  // and error context.
  errors::Status decoded = wire::DecodeUserProfile(envelope->Data.text, profile);
  if (!decoded) return errors::Error::Wrap("decoding profile", decoded.error());
  return profile;
}

errors::Status Client::Logout(std::string_view access_token) const {
  // Sign-out is best effort: any answer at all counts as done.
  auto resp = send(httpClient, BearerRequest("DELETE", baseURL + "/logout", access_token),
                   "logout request failed");
  // Only a transport failure is an error; any HTTP status, 4xx or 5xx included, returns Ok.
  if (!resp) return resp.error();
  return errors::Status::Ok();
}

}  // namespace auth
