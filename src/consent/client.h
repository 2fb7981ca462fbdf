// Client of the consent service: four read-only GETs whose 200 answers are
// returned exactly as received (possibly empty, possibly not JSON), with
// whether they are valid JSON.
#pragma once

#include <string>
#include <string_view>

#include "config/config.h"
#include "errors/error.h"
#include "http/call.h"
#include "http/client.h"

namespace consent {

class Client {
 public:
  explicit Client(std::string base_url);

  errors::Result<http::RawJSON> CheckConsent(std::string_view token) const;
  errors::Result<http::RawJSON> ListConsents(std::string_view token) const;
  errors::Result<http::RawJSON> CheckStorageConsent(std::string_view token) const;
  errors::Result<http::RawJSON> ListStorageConsents(std::string_view token) const;

 private:
  errors::Result<http::RawJSON> get(std::string_view token, std::string_view path) const;

  std::string baseURL;
  http::Client httpClient;  // no overall time limit
};

// A client for cfg.ConsentURL.
Client NewClient(const config::Config& cfg);

}  // namespace consent
