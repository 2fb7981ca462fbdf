#include "support/loopback_server.h"

#include <httplib.h>
#include <strings.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/temp_dir.h"
#include "support/test_certificates.h"

namespace support {

// Header names compare case-insensitively and must match in length. The first match among
// duplicates is returned.
std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key.size() == name.size() && ::strncasecmp(key.data(), name.data(), name.size()) == 0) {
      return value;
    }
  }
  return std::nullopt;
}

struct LoopbackServer::Impl {
  struct Route {
    std::string method;
    std::string path;
    Handler handler;
  };

  Scheme scheme;
  TempDir dir;  // holds the certificate files of an HTTPS server
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = -1;
  std::string ca_path;

  mutable std::mutex mu;
  std::condition_variable stopping_cv;
  bool stopping = false;
  std::vector<Route> routes;
  std::vector<RecordedRequest> records;

  // Sleeps, but returns early (false) when the server is shutting down so
  // that a slow reply never holds up the end of a test.
  bool Wait(std::chrono::milliseconds d) {
    // A zero or negative delay returns at once without taking the lock.
    if (d.count() <= 0) return true;
    std::unique_lock lock(mu);
    // wait_for returns true when stopping became set, so the result is false exactly on shutdown.
    return !stopping_cv.wait_for(lock, d, [&] { return stopping; });
  }

  Handler Find(const RecordedRequest& req) {
    std::lock_guard lock(mu);
    // The scan runs newest first, so a later On for the same method and path overrides an earlier
    // one. "*" matches anything, and no match yields nullptr.
    for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
      bool method_ok = it->method == "*" || it->method == req.method;
      bool path_ok = it->path == "*" || it->path == req.path;
      if (method_ok && path_ok) return it->handler;
    }
    return nullptr;
  }

  void Serve(const httplib::Request& in, httplib::Response& out) {
    RecordedRequest req;
    req.method = in.method;
    req.target = in.target;
    // path drops the query string, while target keeps it.
    req.path = in.target.substr(0, in.target.find('?'));
    for (const auto& [k, v] : in.headers) {
      // httplib adds these itself; they never come from the client.
      if (k == "REMOTE_ADDR" || k == "REMOTE_PORT" || k == "LOCAL_ADDR" || k == "LOCAL_PORT") {
        continue;
      }
      req.headers.emplace_back(k, v);
    }
    req.body = in.body;
    req.local_port = in.local_port;
    // httplib prefers brotli when offered, at a setting that compresses well
    // under 1 MB/s; large test answers would take seconds. gzip stays on.
    // The request object is this connection's own, so rewriting it is safe.
    auto& headers = const_cast<httplib::Headers&>(in.headers);
    // Every "br" inside an Accept-Encoding value becomes "x-none", which leaves httplib without
    // brotli to choose.
    auto [first, last] = headers.equal_range("Accept-Encoding");
    for (auto it = first; it != last; ++it) {
      std::string& value = it->second;
      for (size_t at; (at = value.find("br")) != std::string::npos;)
        value.replace(at, 2, "x-none");
    }
    {
      // Recorded before routing, so unmatched and delayed requests are counted too.
      std::lock_guard lock(mu);
      records.push_back(req);
    }
    Handler handler = Find(req);
    Reply reply;
    if (handler) {
      reply = handler(req);
    } else {
      // An unmatched request gets 404 with no Content-Type.
      reply.status = 404;
      reply.content_type.clear();
    }
    // On shutdown during the delay, the reply is never sent.
    if (!Wait(reply.delay)) return;
    Send(std::move(reply), out);
  }

  void Send(Reply reply, httplib::Response& out) {
    out.status = reply.status;
    for (const auto& [k, v] : reply.headers)
      out.set_header(k, v);
    auto body = std::make_shared<std::string>(std::move(reply.body));
    const std::string type = reply.content_type;
    // A chunk size of at least 1 makes every call advance. A 60000-byte body in 997-byte chunks
    // gives 60 full pieces and a last one of 180 bytes.
    size_t chunk = std::max<size_t>(reply.chunk_size, 1);
    auto delay = reply.chunk_delay;
    switch (reply.transfer) {
      case Reply::Transfer::kContentLength:
        out.body = std::move(*body);
        if (!type.empty()) out.set_header("Content-Type", type);
        break;
      case Reply::Transfer::kChunked:
        out.set_chunked_content_provider(
            type, [this, body, chunk, delay](size_t offset, httplib::DataSink& sink) {
              // The pause comes only between pieces, never before the first.
              if (offset > 0 && !Wait(delay)) return false;
              if (offset >= body->size()) {
                sink.done();
                return true;
              }
              size_t n = std::min(chunk, body->size() - offset);
              return sink.write(body->data() + offset, n);
            });
        break;
      case Reply::Transfer::kCutShort:
        // The declared length is 2n+1, but only n bytes follow; returning false at the end drops
        // the connection.
        out.set_content_provider(
            body->size() * 2 + 1, type,
            [this, body, chunk, delay](size_t offset, size_t, httplib::DataSink& sink) {
              if (offset > 0 && !Wait(delay)) return false;
              if (offset >= body->size()) return false;  // drop the connection
              size_t n = std::min(chunk, body->size() - offset);
              return sink.write(body->data() + offset, n);
            });
        break;
    }
  }
};

LoopbackServer::LoopbackServer(Scheme scheme) : impl_(std::make_unique<Impl>()) {
  impl_->scheme = scheme;
  if (scheme == Scheme::kHttps) {
    auto certs = MakeTestCertificates();
    // On any certificate or file failure the constructor returns with port -1, so ok() is false.
    if (!certs) return;
    impl_->ca_path = impl_->dir.Join("ca.pem");
    std::string cert_path = impl_->dir.Join("server.pem");
    std::string key_path = impl_->dir.Join("server.key");
    if (!WriteFile(impl_->ca_path, certs->ca_pem, 0644) ||
        !WriteFile(cert_path, certs->server_cert_pem, 0644) ||
        !WriteFile(key_path, certs->server_key_pem, 0600)) {
      return;
    }
    impl_->server = std::make_unique<httplib::SSLServer>(cert_path.c_str(), key_path.c_str());
  } else {
    impl_->server = std::make_unique<httplib::Server>();
  }
  httplib::Server& s = *impl_->server;
  if (!s.is_valid()) return;
  // The raw Impl pointer stays valid for the server's lifetime, since impl_ is held until
  // destruction.
  auto serve = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) {
    impl->Serve(req, res);
  };
  const std::string any = ".*";
  s.Get(any, serve).Post(any, serve).Put(any, serve).Patch(any, serve).Delete(any, serve);
  s.Options(any, serve);
  // Binding first yields the port before listening starts in the thread.
  impl_->port = s.bind_to_any_port("127.0.0.1");
  if (impl_->port <= 0) return;
  impl_->thread = std::thread([&s] { s.listen_after_bind(); });
  // Spinning until running means requests sent right after construction are served.
  while (!s.is_running())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// stopping is set under the lock before notify_all, so no Wait can miss it. Then the server stops
// and the thread is joined.
LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(impl_->mu);
    impl_->stopping = true;
  }
  impl_->stopping_cv.notify_all();
  if (impl_->server) impl_->server->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

bool LoopbackServer::ok() const {
  // True only when a port was bound and the serving thread was started.
  return impl_->port > 0 && impl_->thread.joinable();
}

void LoopbackServer::On(std::string method, std::string path, Handler handler) {
  std::lock_guard lock(impl_->mu);
  impl_->routes.push_back({std::move(method), std::move(path), std::move(handler)});
}

void LoopbackServer::On(std::string method, std::string path, Reply reply) {
  // The Reply is copied into the lambda, and each request returns its own copy.
  On(std::move(method), std::move(path), [reply](const RecordedRequest&) { return reply; });
}

int LoopbackServer::port() const {
  return impl_->port;
}

std::string LoopbackServer::url() const {
  return url_for_host("127.0.0.1");
}

std::string LoopbackServer::url_for_host(std::string_view host) const {
  return std::string(impl_->scheme == Scheme::kHttps ? "https://" : "http://") + std::string(host) +
         ":" + std::to_string(impl_->port);
}

std::string LoopbackServer::ca_cert_path() const {
  return impl_->ca_path;
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
  std::lock_guard lock(impl_->mu);
  return impl_->records;
}

size_t LoopbackServer::request_count() const {
  std::lock_guard lock(impl_->mu);
  return impl_->records.size();
}

void LoopbackServer::ClearRequests() {
  std::lock_guard lock(impl_->mu);
  impl_->records.clear();
}

}  // namespace support
