// URL checks made with libcurl's own parser, so that what is accepted here
// is exactly what libcurl will send.
#pragma once

#include <string>

#include "errors/error.h"
#include "http/curl_library.h"

namespace http {

struct URLParts {
  std::string host;  // lower case
  std::string port;  // explicit, or the scheme's default
};

// Parses an absolute URL; the error is libcurl's reason (e.g. "Malformed
// input to a URL function").
errors::Result<URLParts> ParseURL(const CurlApi& api, const std::string& url);

}  // namespace http
