// One exchange (a single hop, no redirect following) on a libcurl handle.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "http/client.h"
#include "http/curl_library.h"

namespace http {

struct HopResult {
  bool ok = false;                // the whole answer arrived
  std::string reason;             // libcurl's reason when !ok
  bool headers_complete = false;  // a final status and all its headers arrived
  long status = 0;
  std::string redirect_url;    // absolute target of a 3xx Location, or empty
  std::string body;            // decoded body, as much as arrived
  bool body_withheld = false;  // a redirect's body, not shown to the observer
};

// Sends `request` over `easy` (reset first; open connections are kept) and
// reads the answer. `time_left` of zero means no limit. Body bytes of
// anything but a redirect with a Location are passed to `on_body_chunk` as
// they arrive.
HopResult PerformHop(const CurlApi& api, CURL* easy, const Request& request,
                     std::chrono::milliseconds time_left,
                     const std::function<void(std::string_view)>& on_body_chunk);

}  // namespace http
