// The error every service client reports for an answer whose status is not
// 200: "API error (<status>): <body as received>".
#pragma once

#include <string>
#include <string_view>

#include "errors/error.h"

namespace http {

inline errors::Error APIError(long status, std::string_view body) {
  return errors::Error("API error (" + std::to_string(status) + "): " + std::string(body));
}

}  // namespace http
