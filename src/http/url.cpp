/*
 * Parses a URL with libcurl's URL handle and extracts its host and port, returning libcurl's own
 * error text from whichever step fails.
 */
#include "http/url.h"

#include <cctype>
#include <memory>

namespace http {

errors::Result<URLParts> ParseURL(const CurlApi& api, const std::string& url) {
  auto cleanup = [&api](CURLU* u) { api.url_cleanup(u); };
  // Owning the handle through unique_ptr cleans it up on every return path, the early error
  // returns included.
  std::unique_ptr<CURLU, decltype(cleanup)> handle(api.url(), cleanup);
  if (!handle) return errors::Error("out of memory");
  CURLUcode rc = api.url_set(handle.get(), CURLUPART_URL, url.c_str(), 0);
  if (rc != CURLUE_OK) return errors::Error(api.url_strerror(rc));
  auto part = [&](CURLUPart which, unsigned flags, std::string& out) {
    char* text = nullptr;
    CURLUcode got = api.url_get(handle.get(), which, &text, flags);
    if (got == CURLUE_OK && text != nullptr) out = text;
    // Whatever libcurl handed back is freed, whether or not the call reported an error.
    if (text != nullptr) api.free(text);
    return got;
  };
  URLParts parts;
  if ((rc = part(CURLUPART_HOST, 0, parts.host)) != CURLUE_OK) {
    return errors::Error(api.url_strerror(rc));
  }
  if ((rc = part(CURLUPART_PORT, CURLU_DEFAULT_PORT, parts.port)) != CURLUE_OK) {
    return errors::Error(api.url_strerror(rc));
  }
  for (char& c : parts.host)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return parts;
}

}  // namespace http
