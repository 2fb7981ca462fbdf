/*
 * Sends a request through libcurl one hop at a time and follows redirects itself, so that one
 * deadline covers every hop. Do checks the request, loads libcurl, and parses the first URL to
 * remember its host and port. It then loops: each hop gets the time left, PerformHop carries it
 * out, and a redirect status with a target yields the next request from FollowRedirect. One easy
 * handle is reused for all hops.
 */
#include "http/client.h"

#include <memory>

#include "http/curl_library.h"
#include "http/redirect.h"
#include "http/request_check.h"
#include "http/transfer.h"
#include "http/transport_error.h"
#include "http/url.h"

namespace http {

errors::Result<Response> Client::Do(const Request& request,
                                    const BodyObserver& on_body_chunk) const {
  // A copy, because each hop replaces `current`, while the caller's `request` is still passed to
  // FollowRedirect as the original.
  Request current = request;
  if (current.method.empty()) current.method = "GET";
  auto fail = [](const Request& r, std::string_view reason) {
    return TransportError(r.method, r.url, reason);
  };
  if (auto problem = RequestProblem(current)) return fail(current, *problem);

  errors::Result<const CurlApi*> loaded = Curl();
  if (!loaded) return fail(current, loaded.error().Message());
  const CurlApi& api = **loaded;
  // A URL that does not parse fails here, before anything is sent.
  errors::Result<URLParts> origin = ParseURL(api, current.url);
  if (!origin) return fail(current, origin.error().Message());

  auto cleanup = [&api](CURL* e) { api.easy_cleanup(e); };
  std::unique_ptr<CURL, decltype(cleanup)> easy(api.easy_init(), cleanup);
  if (!easy) return fail(current, "cannot create a libcurl handle");

  using Clock = std::chrono::steady_clock;
  const bool limited = options_.timeout.count() > 0;
  // Computed even without a limit; it is read only when `limited`.
  const Clock::time_point deadline = Clock::now() + options_.timeout;
  for (int redirects = 0;; ++redirects) {
    std::chrono::milliseconds time_left{0};
    if (limited) {
      // Rounded up, so 0.3 ms left becomes 1 ms; only a deadline already passed ends the loop.
      time_left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (time_left.count() <= 0) {
        return fail(current, "time limit of " + std::to_string(options_.timeout.count()) +
                                 " ms reached while following redirects");
      }
    }
    HopResult hop = PerformHop(api, easy.get(), current, time_left, on_body_chunk);
    // Without a status line there is no response to return, so this is a transport failure.
    if (!hop.headers_complete) return fail(current, hop.ok ? "no answer" : hop.reason);

    Response response;
    response.status = hop.status;
    response.body = std::move(hop.body);
    // The status arrived but the body failed: the partial body comes back with body_error set, and
    // Do itself succeeds.
    if (!hop.ok) {
      response.body_error = fail(current, hop.reason);
      return response;
    }
    if (!IsFollowedRedirect(hop.status) || hop.redirect_url.empty()) {
      if (hop.body_withheld && on_body_chunk) on_body_chunk(response.body);
      return response;
    }
    errors::Result<URLParts> target = ParseURL(api, hop.redirect_url);
    if (!target) {
      return fail(current,
                  "invalid redirect to \"" + hop.redirect_url + "\": " + target.error().Message());
    }
    // Host and port are compared with the first URL, not the previous hop.
    bool same_host = target->host == origin->host && target->port == origin->port;
    Request next = FollowRedirect(request, current, hop.status, hop.redirect_url, same_host);
    // next is built first so the error names the target not followed; reaching here with redirects
    // equal to kMaxRedirects means that many were already followed.
    if (redirects == kMaxRedirects) {
      return fail(next, "stopped after " + std::to_string(kMaxRedirects) + " redirects");
    }
    current = std::move(next);
  }
}

}  // namespace http
