// One request to a platform service with the rules every service client shares:
// success is status 200 exactly, anything else is the API error.
#pragma once

#include <string>
#include <string_view>

#include "errors/error.h"
#include "http/client.h"

namespace http {

// Sends `request` once and returns the body of a 200 answer as received.
//   - no response at all: "<failure_context>: <transport error>";
//   - 200 whose body could not be read completely: that read error, unchanged;
//   - any other status: APIError(status, whatever body was read).
errors::Result<std::string> Call(const Client& client, const Request& request,
                                 std::string_view failure_context = "request failed");

// The body of a 200 answer exactly as received, and whether it is one valid
// JSON value. The check runs on the bytes while they arrive, so a large answer
// is not read a second time just to learn whether it can be re-indented.
struct RawJSON {
  std::string body;
  bool valid = false;
};

// Call, for services that answer with JSON text that is passed on unparsed.
errors::Result<RawJSON> CallForRawJSON(const Client& client, const Request& request,
                                       std::string_view failure_context = "request failed");

}  // namespace http
