/*
 * Sends requests to the transactions service. The four listing operations POST the encoded
 * ListRequest to a fixed path, and GetByID issues a GET with the id escaped as a single path
 * segment. All of them go through send, which adds the bearer token and the JSON content type and
 * passes the request to the member HTTP client. The result carries the raw answer body or the
 * error from the call.
 */
#include "transactions/client.h"

#include <utility>

#include "http/call.h"
#include "transactions/path_segment.h"

namespace transactions {

Client::Client(std::string base_url) : baseURL(std::move(base_url)) {}

Client NewClient(const config::Config& cfg) {
  return Client(cfg.TransactionsURL);
}

errors::Result<http::RawJSON> Client::List(std::string_view token, const ListRequest& req) const {
  return postJSON(token, "/internal/transactions", req);
}

errors::Result<http::RawJSON> Client::Search(std::string_view token, const ListRequest& req) const {
  return postJSON(token, "/internal/transactions", req);
}

errors::Result<http::RawJSON> Client::Sessions(std::string_view token,
                                               const ListRequest& req) const {
  return postJSON(token, "/internal/transactions/sessions", req);
}

errors::Result<http::RawJSON> Client::Count(std::string_view token, const ListRequest& req) const {
  return postJSON(token, "/internal/count", req);
}

errors::Result<http::RawJSON> Client::GetByID(std::string_view token, std::string_view id) const {
  // Escaping keeps an id such as "a/b?c" inside one segment instead of letting it add path parts
  // or a query.
  return send(token, "GET", "/internal/transactions/" + EscapePathSegment(id), std::nullopt);
}

errors::Result<http::RawJSON> Client::postJSON(std::string_view token, std::string_view path,
                                               const ListRequest& payload) const {
  return send(token, "POST", path, EncodeListRequest(payload));
}

errors::Result<http::RawJSON> Client::send(std::string_view token, std::string method,
                                           std::string_view path,
                                           std::optional<std::string> body) const {
  http::Request request;
  request.method = std::move(method);
  request.url = baseURL + std::string(path);
  // The service expects the JSON content type even on the body-less GET.
  request.headers = {{"Authorization", "Bearer " + std::string(token)},
                     {"Content-Type", "application/json"}};
  request.body = std::move(body);
  return http::CallForRawJSON(httpClient, request);
}

}  // namespace transactions
