#include "consent/client.h"

#include <utility>

#include "http/call.h"

namespace consent {

Client::Client(std::string base_url) : baseURL(std::move(base_url)) {}

Client NewClient(const config::Config& cfg) {
  return Client(cfg.ConsentURL);
}

errors::Result<std::string> Client::CheckConsent(std::string_view token) const {
  return get(token, "/consent/my");
}

errors::Result<std::string> Client::ListConsents(std::string_view token) const {
  return get(token, "/consent/all");
}

errors::Result<std::string> Client::CheckStorageConsent(std::string_view token) const {
  return get(token, "/strg-consent/my");
}

errors::Result<std::string> Client::ListStorageConsents(std::string_view token) const {
  return get(token, "/strg-consent/all");
}

errors::Result<std::string> Client::get(std::string_view token, std::string_view path) const {
  http::Request request;
  request.method = "GET";
  request.url = baseURL + std::string(path);
  // Authorization is the only header: no body, so no Content-Type either.
  request.headers = {{"Authorization", "Bearer " + std::string(token)}};
  return http::Call(httpClient, request);
}

}  // namespace consent
