// A small HTTP client over libcurl, which is loaded on first use so that
// commands that send no request never pay for it.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "errors/error.h"

namespace http {

struct Request {
  std::string method;  // "GET", "POST", "DELETE", ...
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> body;  // sent with its length known in advance
};

struct Response {
  long status = 0;
  std::string body;  // decoded body, as much as was read
  // Set when the status line arrived but reading the body failed afterwards
  // (a reset connection, the time limit); `body` then holds what was read.
  std::optional<errors::Error> body_error;
};

// Sees the bytes of an answer's body as they arrive, in order.
using BodyObserver = std::function<void(std::string_view)>;

struct Options {
  // Overall limit for the whole exchange, redirects and body included; zero
  // means no limit.
  std::chrono::milliseconds timeout{0};
  // Optional observer of the body as it arrives (for instance to validate a
  // large answer while it downloads).
  BodyObserver on_body_chunk;
};

class Client {
 public:
  explicit Client(Options options = {}) : options_(std::move(options)) {}

  // Sends the request. Fails only when no response was obtained; the error's
  // message names the method and the URL, then the reason, as in
  //   Post "https://host/login": Could not resolve host: host
  errors::Result<Response> Do(const Request& request) const {
    return Do(request, options_.on_body_chunk);
  }
  // The same, with `on_body_chunk` observing this answer's body in place of
  // the options' observer. Only the final answer's body is shown to it: the
  // body of a redirect that is followed is not.
  errors::Result<Response> Do(const Request& request, const BodyObserver& on_body_chunk) const;

 private:
  Options options_;
};

}  // namespace http
