/*
 * Implements the consent client. Each public method names a fixed path under the consent base URL
 * and delegates to get. get builds a GET carrying the bearer token and hands it to CallForRawJSON,
 * which checks for status 200 and judges whether the body is JSON.
 */
#include "consent/client.h"

#include <utility>

#include "http/call.h"

namespace consent {

Client::Client(std::string base_url) : baseURL(std::move(base_url)) {}

// Only the consent URL is taken from cfg; the token is passed on each call, not stored.
Client NewClient(const config::Config& cfg) {
  return Client(cfg.ConsentURL);
}

errors::Result<http::RawJSON> Client::CheckConsent(std::string_view token) const {
  return get(token, "/consent/my");
}

errors::Result<http::RawJSON> Client::ListConsents(std::string_view token) const {
  return get(token, "/consent/all");
}

errors::Result<http::RawJSON> Client::CheckStorageConsent(std::string_view token) const {
  return get(token, "/strg-consent/my");
}

errors::Result<http::RawJSON> Client::ListStorageConsents(std::string_view token) const {
  return get(token, "/strg-consent/all");
}

errors::Result<http::RawJSON> Client::get(std::string_view token, std::string_view path) const {
  http::Request request;
  request.method = "GET";
  // The path is appended to the base URL as text, with no cleaning.
  request.url = baseURL + std::string(path);
  // Authorization is the only header: no body, so no Content-Type either.
  request.headers = {{"Authorization", "Bearer " + std::string(token)}};
  return http::CallForRawJSON(httpClient, request);
}

}  // namespace consent
