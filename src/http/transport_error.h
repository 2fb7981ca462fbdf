// How a request that got no answer is described: the method written the way
// Go's HTTP client writes it, the URL in double quotes, then the reason, as in
//   Post "https://host/login": Could not resolve host: host
#pragma once

#include <string>
#include <string_view>

#include "errors/error.h"

namespace http {

// "GET" -> "Get", "DELETE" -> "Delete".
std::string MethodName(std::string_view method);

errors::Error TransportError(std::string_view method, std::string_view url,
                             std::string_view reason);

}  // namespace http
