// Checks made before anything is sent: a method or header that would break
// the request line or smuggle in another header is refused.
#pragma once

#include <optional>
#include <string>

#include "http/client.h"

namespace http {

// The reason `request` cannot be sent, or nullopt when it can. An empty
// method is allowed (it means GET).
std::optional<std::string> RequestProblem(const Request& request);

}  // namespace http
