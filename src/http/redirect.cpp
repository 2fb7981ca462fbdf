/*
 * Decides which redirect statuses are followed and builds the next request: method and body come
 * from the current hop, possibly turned into a bodiless GET, while headers are copied from the
 * caller's original request and filtered.
 */
#include "http/redirect.h"

#include <strings.h>

#include <utility>

namespace http {
namespace {

bool NameIs(const std::string& name, const char* wanted) {
  return ::strcasecmp(name.c_str(), wanted) == 0;
}

}  // namespace

bool IsFollowedRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

Request FollowRedirect(const Request& original, const Request& current, long status,
                       std::string location, bool same_host) {
  Request next;
  next.url = std::move(location);
  next.method = current.method;
  next.body = current.body;
  // A 302 answering a PUT keeps the PUT and its body; the same PUT answered by a 303 becomes a
  // GET.
  bool to_get = ((status == 301 || status == 302) && current.method == "POST") ||
                (status == 303 && current.method != "GET" && current.method != "HEAD");
  if (to_get) {
    next.method = "GET";
    next.body.reset();
  }
  for (const auto& header : original.headers) {
    if (!same_host && NameIs(header.first, "Authorization")) continue;
    if (!next.body && NameIs(header.first, "Content-Type")) continue;
    next.headers.push_back(header);
  }
  return next;
}

}  // namespace http
