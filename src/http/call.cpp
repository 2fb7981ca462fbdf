#include "http/call.h"

#include <utility>

#include "http/api_error.h"

namespace http {

errors::Result<std::string> Call(const Client& client, const Request& request,
                                 std::string_view failure_context) {
  errors::Result<Response> sent = client.Do(request);
  if (!sent) return errors::Error::Wrap(std::string(failure_context), sent.error());
  Response& response = *sent;
  if (response.status != 200) return APIError(response.status, response.body);
  if (response.body_error) return *response.body_error;
  // Moved out: answers can be very large and must not be copied.
  return std::move(response.body);
}

}  // namespace http
