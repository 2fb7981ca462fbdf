// A scripted HTTP(S) server on 127.0.0.1 with an ephemeral port. Tests
// register a reply per method and path; every request that arrives is
// recorded exactly as it came (raw request target, headers, body bytes).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace support {

struct RecordedRequest {
  std::string method;
  // Request-line target as sent: neither decoded nor normalised, so doubled
  // slashes and percent-escapes survive.
  std::string target;
  std::string path;  // `target` without its query
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int local_port = 0;  // the port the request arrived on

  // First value of a header, names compared without regard to case.
  std::optional<std::string> Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const { return Header(name).has_value(); }
};

struct Reply {
  enum class Transfer {
    kContentLength,  // the whole body with its length
    kChunked,        // chunked transfer encoding, `chunk_size` bytes at a time
    kCutShort,       // announces twice the body's length, sends the body, then
                     // drops the connection
  };

  Reply() = default;
  explicit Reply(int status_code, std::string body_text = "")
      : status(status_code), body(std::move(body_text)) {}

  // Chainable settings, e.g. Reply(200, "{}").Header("X", "1").Delay(2s).
  Reply& Header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  Reply& ContentType(std::string type) {
    content_type = std::move(type);
    return *this;
  }
  Reply& Delay(std::chrono::milliseconds d) {
    delay = d;
    return *this;
  }
  Reply& Send(Transfer how, size_t chunk_bytes = 16384,
              std::chrono::milliseconds between_chunks = std::chrono::milliseconds(0)) {
    transfer = how;
    chunk_size = chunk_bytes;
    chunk_delay = between_chunks;
    return *this;
  }

  int status = 200;
  std::string body;
  std::string content_type = "application/json";  // empty: no Content-Type
  std::vector<std::pair<std::string, std::string>> headers;
  Transfer transfer = Transfer::kContentLength;
  std::chrono::milliseconds delay{0};        // wait before answering
  size_t chunk_size = 16384;                 // for kChunked and kCutShort
  std::chrono::milliseconds chunk_delay{0};  // wait before each further chunk
};

using Handler = std::function<Reply(const RecordedRequest&)>;

class LoopbackServer {
 public:
  enum class Scheme { kHttp, kHttps };

  // Starts serving at once; check ok(). An HTTPS server makes its own CA and
  // certificate for 127.0.0.1 and localhost.
  explicit LoopbackServer(Scheme scheme = Scheme::kHttp);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool ok() const;

  // `method` or `path` "*" matches anything; `path` is compared with the raw
  // path (target without query). The latest matching registration wins;
  // anything unmatched gets 404 with an empty body.
  void On(std::string method, std::string path, Handler handler);
  void On(std::string method, std::string path, Reply reply);

  int port() const;
  // "http://127.0.0.1:PORT" (or https).
  std::string url() const;
  // Same server under another host name, e.g. "localhost".
  std::string url_for_host(std::string_view host) const;
  // HTTPS only: a PEM file holding the CA that signed the server certificate.
  std::string ca_cert_path() const;

  std::vector<RecordedRequest> requests() const;
  size_t request_count() const;
  void ClearRequests();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace support
