#include "http/call.h"

#include <utility>

#include "http/api_error.h"
#include "json/reindent.h"
#include "json/stream_validator.h"

namespace http {
namespace {

errors::Result<std::string> CallObserved(const Client& client, const Request& request,
                                         std::string_view failure_context,
                                         const BodyObserver& on_body_chunk) {
  errors::Result<Response> sent = client.Do(request, on_body_chunk);
  if (!sent) return errors::Error::Wrap(std::string(failure_context), sent.error());
  Response& response = *sent;
  if (response.status != 200) return APIError(response.status, response.body);
  if (response.body_error) return *response.body_error;
  // Moved out: answers can be very large and must not be copied.
  return std::move(response.body);
}

}  // namespace

errors::Result<std::string> Call(const Client& client, const Request& request,
                                 std::string_view failure_context) {
  return CallObserved(client, request, failure_context, nullptr);
}

errors::Result<RawJSON> CallForRawJSON(const Client& client, const Request& request,
                                       std::string_view failure_context) {
  json::StreamValidator validator;
  std::size_t observed = 0;
  errors::Result<std::string> body =
      CallObserved(client, request, failure_context, [&](std::string_view chunk) {
        validator.Feed(chunk);
        observed += chunk.size();
      });
  if (!body) return body.error();
  RawJSON result{std::move(*body), false};
  // The verdict covers the body only if the validator saw every byte of it;
  // otherwise the body is judged whole.
  result.valid = observed == result.body.size() ? validator.Finish() : json::Valid(result.body);
  return result;
}

}  // namespace http
