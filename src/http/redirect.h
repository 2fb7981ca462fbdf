// Which answers are followed and what the follow-up request looks like, the
// way common HTTP clients do it.
#pragma once

#include <string>

#include "http/client.h"

namespace http {

inline constexpr int kMaxRedirects = 10;

// 301, 302, 303, 307 and 308.
bool IsFollowedRedirect(long status);

// The request sent after `current` was answered with redirect `status`
// pointing at the absolute URL `location`:
//   - 301 and 302 turn a POST into a GET, 303 turns anything but GET and HEAD
//     into a GET; the body and its Content-Type are then dropped;
//   - 307 and 308 keep method and body;
//   - headers are those of `original` (the caller's request), without
//     Authorization unless `same_host` (location has the original host and
//     port), so credentials never reach another server.
Request FollowRedirect(const Request& original, const Request& current, long status,
                       std::string location, bool same_host);

}  // namespace http
