#include "http/transfer.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "http/body_buffer.h"
#include "http/redirect.h"

namespace http {
namespace {

// A Content-Length only sizes the buffer up front; past this the body grows
// as it arrives, so a lying header cannot demand a huge allocation.
constexpr size_t kMaxReserve = size_t{256} << 20;

// libcurl's receive buffer. Its default of 16 KiB costs a read and a callback
// for every 16 KiB of a large answer; the largest size it allows takes as
// many bytes per read as the socket has ready.
constexpr long kReceiveBuffer = 512L << 10;

struct HopState {
  HopResult* result;
  const std::function<void(std::string_view)>* on_body_chunk;
  long line_status = 0;  // status of the answer whose headers are being read
  bool has_location = false;
  bool out_of_memory = false;

  bool IsRedirect() const { return IsFollowedRedirect(line_status) && has_location; }
};

bool StartsWithNoCase(std::string_view line, std::string_view prefix) {
  return line.size() >= prefix.size() &&
         ::strncasecmp(line.data(), prefix.data(), prefix.size()) == 0;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* st = static_cast<HopState*>(user);
  std::string_view line(data, size * count);
  try {
    if (StartsWithNoCase(line, "HTTP/")) {
      // A new answer begins (an interim 1xx may come before the final one).
      size_t sp = line.find(' ');
      st->line_status = sp == std::string_view::npos ? 0 : std::atol(line.data() + sp + 1);
      st->has_location = false;
      st->result->headers_complete = false;
    } else if (Trim(line).empty()) {
      if (st->line_status >= 200) st->result->headers_complete = true;
    } else if (StartsWithNoCase(line, "location:")) {
      st->has_location = !Trim(line.substr(9)).empty();
    } else if (StartsWithNoCase(line, "content-length:") && st->line_status >= 200) {
      std::string value(Trim(line.substr(15)));
      char* end = nullptr;
      unsigned long long n = std::strtoull(value.c_str(), &end, 10);
      if (!value.empty() && *end == '\0') {
        ReserveBody(st->result->body,
                    static_cast<size_t>(std::min<unsigned long long>(n, kMaxReserve)));
      }
    }
  } catch (const std::bad_alloc&) {
    // Reserving is only a hint; the body still grows as it arrives.
  }
  return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* st = static_cast<HopState*>(user);
  size_t n = size * count;
  try {
    st->result->body.append(data, n);
  } catch (const std::bad_alloc&) {
    st->out_of_memory = true;
    return 0;  // aborts the transfer
  }
  if (st->IsRedirect()) {
    st->result->body_withheld = true;
  } else if (*st->on_body_chunk) {
    (*st->on_body_chunk)(std::string_view(data, n));
  }
  return n;
}

bool HasHeader(const Request& request, const char* name) {
  return std::any_of(request.headers.begin(), request.headers.end(),
                     [&](const auto& h) { return ::strcasecmp(h.first.c_str(), name) == 0; });
}

struct SlistFree {
  const CurlApi* api;
  void operator()(curl_slist* list) const { api->slist_free_all(list); }
};

// The header list; curl's own Expect (and, for a body sent without one,
// its form Content-Type) are switched off by naming them with no value.
curl_slist* BuildHeaders(const CurlApi& api, const Request& request, bool sends_body) {
  curl_slist* list = nullptr;
  auto add = [&](const std::string& line) {
    curl_slist* grown = api.slist_append(list, line.c_str());
    if (grown != nullptr) list = grown;
  };
  for (const auto& [name, value] : request.headers) {
    // "Name;" is libcurl's way of sending a header with an empty value.
    add(value.empty() ? name + ";" : name + ": " + value);
  }
  add("Expect:");
  if (sends_body && !HasHeader(request, "Content-Type")) add("Content-Type:");
  return list;
}

void SetMethodAndBody(const CurlApi& api, CURL* easy, const Request& request) {
  const std::string& method = request.method;
  if (method == "HEAD") {
    api.easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (request.body || method == "POST") {
    const std::string empty;
    const std::string& body = request.body ? *request.body : empty;
    api.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // Not copied: the request outlives the transfer.
    api.easy_setopt(easy, CURLOPT_POSTFIELDS, request.body ? request.body->data() : "");
    if (method != "POST") api.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (method == "GET") {
    api.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    api.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
}

void SetTrustStore(const CurlApi& api, CURL* easy) {
  // Honoured as OpenSSL-based tools do, for users behind a corporate CA.
  if (const char* file = std::getenv("SSL_CERT_FILE"); file != nullptr && *file != '\0') {
    api.easy_setopt(easy, CURLOPT_CAINFO, file);
  }
  if (const char* dir = std::getenv("SSL_CERT_DIR"); dir != nullptr && *dir != '\0') {
    api.easy_setopt(easy, CURLOPT_CAPATH, dir);
  }
}

}  // namespace

HopResult PerformHop(const CurlApi& api, CURL* easy, const Request& request,
                     std::chrono::milliseconds time_left,
                     const std::function<void(std::string_view)>& on_body_chunk) {
  HopResult result;
  HopState state{&result, &on_body_chunk};
  char error_text[CURL_ERROR_SIZE] = {0};
  bool sends_body = request.method != "HEAD" && (request.body || request.method == "POST");
  std::unique_ptr<curl_slist, SlistFree> headers(BuildHeaders(api, request, sends_body),
                                                 SlistFree{&api});

  api.easy_reset(easy);
  api.easy_setopt(easy, CURLOPT_ERRORBUFFER, error_text);
  api.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  api.easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  api.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // The path goes out exactly as given: no merging of "/../" segments.
  api.easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
  api.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  api.easy_setopt(easy, CURLOPT_USERAGENT, "orvanta-cli");
  api.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  api.easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBuffer);
  api.easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
  api.easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(time_left.count()));
  api.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  api.easy_setopt(easy, CURLOPT_HEADERDATA, &state);
  api.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  api.easy_setopt(easy, CURLOPT_WRITEDATA, &state);
  SetTrustStore(api, easy);
  SetMethodAndBody(api, easy, request);

  CURLcode rc = api.easy_perform(easy);
  api.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
  char* location = nullptr;
  if (api.easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
    result.redirect_url = location;
  }
  result.ok = rc == CURLE_OK;
  if (!result.ok) {
    result.reason = state.out_of_memory     ? "answer too large to hold in memory"
                    : error_text[0] != '\0' ? error_text
                                            : api.easy_strerror(rc);
  }
  return result;
}

}  // namespace http
