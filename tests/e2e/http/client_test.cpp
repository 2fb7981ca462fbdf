// http::Client against real loopback servers.
#include "http/client.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "support/loopback_server.h"

namespace {

using namespace std::chrono_literals;
using support::LoopbackServer;
using support::RecordedRequest;
using support::Reply;

// A `nullopt` body means the request has no body at all. The POST "/empty" case relies on this
// being different from an empty string.
http::Request Req(std::string method, std::string url,
                  std::vector<std::pair<std::string, std::string>> headers = {},
                  std::optional<std::string> body = std::nullopt) {
  return http::Request{std::move(method), std::move(url), std::move(headers), std::move(body)};
}

// Sets an environment variable for the length of a scope.
class ScopedEnv {
 public:
  // Saves any previous value before changing it. A null `value` unsets the variable instead of
  // setting it.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  // Restores the saved value, or unsets the variable if there was none before the scope.
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Only the pointer is kept, so `name` must stay valid for the whole scope; the tests pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

// A loopback port on which nothing listens.
int ClosedPort() {
  // Binds to port 0 (sin_port stays zero from `addr{}`), so the kernel picks a free loopback port.
  // After the socket is closed, nothing listens on that port.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

TEST(HttpClientTest, SendsExactlyWhatItIsGiven) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  server.On("*", "*", Reply(418, "teapot body"));
  http::Client client;
  // Large enough that libcurl would otherwise send Expect: 100-continue.
  std::string big_body(2 << 20, 'b');
  // An embedded NUL byte checks that the body is sent as raw bytes and not as a C string.
  big_body[5] = '\0';
  struct Case {
    http::Request request;
    std::optional<std::string> content_type;  // expected on arrival
  };
  // Cases without a Content-Type header, including the PUT that has a body, expect none on
  // arrival. The client adds no default type.
  Case cases[] = {
      {Req("GET", server.url() + "/me", {{"Authorization", "Bearer t"}}), std::nullopt},
      {Req("DELETE", server.url() + "/logout", {{"Authorization", "Bearer t"}}), std::nullopt},
      {Req("POST", server.url() + "/login", {{"Content-Type", "application/json"}}, big_body),
       "application/json"},
      {Req("POST", server.url() + "/empty"), std::nullopt},
      {Req("PUT", server.url() + "/put", {}, "x=1"), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.method + " " + c.request.url);
    server.ClearRequests();
    auto result = client.Do(c.request);
    ASSERT_TRUE(result.ok()) << result.error().Message();
    EXPECT_EQ(result->status, 418);
    EXPECT_EQ(result->body, "teapot body");
    EXPECT_FALSE(result->body_error);
    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, c.request.method);
    // A missing body is compared as "", since the server records an absent body as empty.
    EXPECT_EQ(reqs[0].body, c.request.body.value_or(""));
    EXPECT_EQ(reqs[0].Header("Content-Type"), c.content_type);
    EXPECT_FALSE(reqs[0].HasHeader("Expect"));
    for (const auto& [name, value] : c.request.headers)
      EXPECT_EQ(reqs[0].Header(name), value);
    // The body is sent with an explicit length, for example 2097152 for the 2 MiB body, which fits
    // with the ban on Expect above.
    if (c.request.body) {
      EXPECT_EQ(reqs[0].Header("Content-Length"), std::to_string(c.request.body->size()));
    }
  }
}

// The double slash, the encoded %2F, the ".." segment and %20 must all arrive byte for byte, with
// no normalizing or decoding.
TEST(HttpClientTest, PathGoesOutUntouched) {
  LoopbackServer server;
  http::Client client;
  const std::string path = "//internal/transactions/a%2Fb/../c%20d";
  ASSERT_TRUE(client.Do(Req("GET", server.url() + path)).ok());
  ASSERT_EQ(server.request_count(), 1u);
  EXPECT_EQ(server.requests()[0].target, path);
}

TEST(HttpClientTest, LargeBodiesArriveWholeAndDecoded) {
  LoopbackServer server;
  // Builds JSON just over 1 MiB. Each id is the string's length at the moment it is appended,
  // which keeps the elements different from each other.
  std::string json = "[";
  while (json.size() < (1 << 20))
    json += "{\"id\":" + std::to_string(json.size()) + "},";
  json += "0]";
  server.On("GET", "/fixed", Reply(200, json));
  server.On("GET", "/chunked", Reply(200, json).Send(Reply::Transfer::kChunked, 10000));
  server.On("GET", "/binary", Reply(200, std::string(1 << 20, '\xff')).ContentType(""));
  std::string observed;
  // With a zero time limit these transfers still complete. The callback gets each body piece as it
  // arrives, so the joined pieces must equal the final body.
  http::Client client(http::Options{0ms, [&](std::string_view chunk) { observed += chunk; }});
  for (std::string path : {"/fixed", "/chunked", "/binary"}) {
    SCOPED_TRACE(path);
    observed.clear();
    auto result = client.Do(Req("GET", server.url() + path));
    ASSERT_TRUE(result.ok()) << result.error().Message();
    std::string want = path == "/binary" ? std::string(1 << 20, '\xff') : json;
    EXPECT_EQ(result->body.size(), want.size());
    // `EXPECT_TRUE` on `==` avoids printing megabyte-sized strings when the check fails.
    EXPECT_TRUE(result->body == want);
    EXPECT_TRUE(observed == want);
    EXPECT_FALSE(result->body_error);
  }
  // The client offers compressed encodings (the server then gzips JSON).
  EXPECT_NE(server.requests()[0].Header("Accept-Encoding").value_or("").find("gzip"),
            std::string::npos);
}

// A 300 ms limit against a 3 s server delay must give up well before the reply arrives. The error
// starts with the method in capitalized form ("Get") and the quoted URL, then mentions "timed
// out".
TEST(HttpClientTest, TimeLimitBeforeAnswerIsATransportFailure) {
  LoopbackServer server;
  server.On("GET", "/slow", Reply(200, "late").Delay(3s));
  http::Client client(http::Options{300ms, nullptr});
  auto start = std::chrono::steady_clock::now();
  auto result = client.Do(Req("GET", server.url() + "/slow"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  ASSERT_FALSE(result.ok());
  std::string message = result.error().Message();
  EXPECT_TRUE(StartsWith(message, "Get \"" + server.url() + "/slow\": ")) << message;
  EXPECT_NE(message.find("timed out"), std::string::npos) << message;
}

TEST(HttpClientTest, FailureWhileReadingBodyKeepsStatusAndPartialBody) {
  LoopbackServer server;
  std::string body(50000, 'p');
  // Announces more than it sends, then drops the connection.
  server.On("GET", "/cut", Reply(200, body).Send(Reply::Transfer::kCutShort, 10000));
  // Outlives the time limit while sending the body (not compressible, so the
  // first chunk arrives at once).
  server.On("GET", "/dribble",
            Reply(503, body)
                .ContentType("application/octet-stream")
                .Send(Reply::Transfer::kChunked, 10000, std::chrono::seconds(1)));
  // Case table: "/cut" delivers all 50000 bytes before the connection drops. "/dribble" waits 1 s
  // between chunks, so the 500 ms limit leaves only the first 10000 bytes.
  http::Client limited(http::Options{500ms, nullptr});
  struct Case {
    std::string path;
    long status;
    size_t received;
  };
  for (const Case& c : {Case{"/cut", 200, body.size()}, Case{"/dribble", 503, 10000}}) {
    SCOPED_TRACE(c.path);
    auto result = limited.Do(Req("GET", server.url() + c.path));
    ASSERT_TRUE(result.ok()) << result.error().Message();
    EXPECT_EQ(result->status, c.status);
    // A failure after the headers does not make the whole result fail. The status and the partial
    // body stay available, and the error is attached as `body_error`.
    ASSERT_TRUE(result->body_error);
    EXPECT_TRUE(
        StartsWith(result->body_error->Message(), "Get \"" + server.url() + c.path + "\": "))
        << result->body_error->Message();
    EXPECT_EQ(result->body, body.substr(0, c.received));
  }
}

TEST(HttpClientTest, RedirectsChangeMethodAsCommonClientsDo) {
  struct Case {
    int status;
    std::string method;
    std::string followed_with;
    bool body_kept;
  };
  // The expected rules: 301, 302 and 303 turn POST into GET, and 303 also turns DELETE into GET;
  // all of these drop the body and Content-Type. 307 and 308 keep the method and the body. 302
  // leaves DELETE unchanged.
  const Case cases[] = {
      {301, "POST", "GET", false},      {302, "POST", "GET", false}, {303, "POST", "GET", false},
      {303, "DELETE", "GET", false},    {307, "POST", "POST", true}, {308, "POST", "POST", true},
      {302, "DELETE", "DELETE", false}, {308, "PUT", "PUT", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.method);
    // A fresh server for each case, so the request log holds only this case's two hops.
    LoopbackServer server;
    server.On("*", "/from", Reply(c.status, "moved").Header("Location", "/to?q=1"));
    server.On("*", "/to", Reply(200, "arrived"));
    http::Client client;
    std::optional<std::string> body;
    // DELETE is sent without a body, so `*body` is only read in cases that keep a body.
    if (c.method != "DELETE") body = R"({"k":"v"})";
    auto result = client.Do(Req(c.method, server.url() + "/from",
                                {{"Content-Type", "application/json"}, {"X-Keep", "1"}}, body));
    ASSERT_TRUE(result.ok()) << result.error().Message();
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "arrived");
    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[1].method, c.followed_with);
    // The query string in the relative Location must survive the hop.
    EXPECT_EQ(reqs[1].target, "/to?q=1");
    // Custom headers are carried onto the next hop whatever happens to the method.
    EXPECT_EQ(reqs[1].Header("X-Keep"), "1");
    if (c.body_kept) {
      EXPECT_EQ(reqs[1].body, *body);
      EXPECT_EQ(reqs[1].Header("Content-Type"), "application/json");
    } else {
      EXPECT_EQ(reqs[1].body, "");
      EXPECT_FALSE(reqs[1].HasHeader("Content-Type"));
    }
  }
}

TEST(HttpClientTest, AuthorizationNeverReachesAnotherHost) {
  LoopbackServer origin;
  LoopbackServer other;
  other.On("*", "*", Reply(200, "other"));
  origin.On("GET", "/final", Reply(200, "same"));
  struct Case {
    std::string location;
    bool auth_expected;
  };
  const Case cases[] = {
      {"/final", true},
      {origin.url() + "/final", true},
      {origin.url_for_host("localhost") + "/final", false},  // other host name
      {other.url() + "/x", false},                           // other port
  };
  http::Client client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    // Registers /start again for each case, pointing it at this case's Location.
    origin.On("GET", "/start", Reply(302).Header("Location", c.location));
    origin.ClearRequests();
    other.ClearRequests();
    auto result =
        client.Do(Req("GET", origin.url() + "/start", {{"Authorization", "Bearer secret"}}));
    ASSERT_TRUE(result.ok()) << result.error().Message();
    auto arrived = origin.requests();
    auto at_other = other.requests();
    // Merges both servers' logs: the first entry is always /start at the origin, and the second is
    // wherever the redirect led.
    arrived.insert(arrived.end(), at_other.begin(), at_other.end());
    ASSERT_EQ(arrived.size(), 2u);
    EXPECT_EQ(arrived[0].Header("Authorization"), "Bearer secret");
    EXPECT_EQ(arrived[1].HasHeader("Authorization"), c.auth_expected);
  }
}

TEST(HttpClientTest, StopsAfterTenRedirects) {
  LoopbackServer server;
  server.On("GET", "/loop", Reply(302).Header("Location", "/loop"));
  // The counter is shared and atomic because the handler is a copied lambda that runs on the
  // server's side.
  auto hops = std::make_shared<std::atomic<int>>(0);
  server.On("GET", "/ten", [hops](const RecordedRequest&) {
    return ++*hops <= 10 ? Reply(301).Header("Location", "/ten") : Reply(200, "done");
  });
  http::Client client;
  auto looped = client.Do(Req("GET", server.url() + "/loop"));
  ASSERT_FALSE(looped.ok());
  EXPECT_EQ(looped.error().Message(),
            "Get \"" + server.url() + "/loop\": stopped after 10 redirects");
  // One original request plus 10 followed redirects gives 11, then the client gives up with the
  // stated message.
  EXPECT_EQ(server.request_count(), 11u);

  // Exactly 10 redirects followed by a 200 is still allowed; "/ten" redirects for hops 1 to 10 and
  // answers on the 11th request.
  auto ten = client.Do(Req("GET", server.url() + "/ten"));
  ASSERT_TRUE(ten.ok()) << ten.error().Message();
  EXPECT_EQ(ten->body, "done");
}

// Each 250 ms hop fits the 600 ms limit on its own, but three hops take 750 ms. The limit
// therefore applies to the whole chain, and the error names the hop in progress, "/c".
TEST(HttpClientTest, TimeLimitCoversAllRedirectHops) {
  LoopbackServer server;
  server.On("GET", "/a", Reply(302).Header("Location", "/b").Delay(250ms));
  server.On("GET", "/b", Reply(302).Header("Location", "/c").Delay(250ms));
  server.On("GET", "/c", Reply(200, "c").Delay(250ms));
  http::Client client(http::Options{600ms, nullptr});
  auto result = client.Do(Req("GET", server.url() + "/a"));
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(StartsWith(result.error().Message(), "Get \"" + server.url() + "/c\": "))
      << result.error().Message();
}

TEST(HttpClientTest, BadRequestsFailBeforeAnythingIsSent) {
  LoopbackServer server;
  struct Case {
    http::Request request;
    std::string message_start;  // followed by a reason
  };
  // Covers a space in the host, a space in the path, text that is not a URL, a CR/LF injected into
  // a header value, and a method that contains a space. For that last one, only the first letter
  // of the method is changed in the message ("Get /x").
  const Case cases[] = {
      {Req("POST", "http://bad host/login"), "Post \"http://bad host/login\": "},
      {Req("GET", server.url() + "/a b"), "Get \"" + server.url() + "/a b\": "},
      {Req("GET", "not a url"), "Get \"not a url\": "},
      {Req("GET", server.url() + "/me", {{"Authorization", "Bearer a\r\nX-Evil: 1"}}),
       "Get \"" + server.url() + "/me\": invalid header field value for \"Authorization\""},
      {Req("GET /x", server.url() + "/me"), "Get /x \""},
  };
  http::Client client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.url);
    auto result = client.Do(c.request);
    ASSERT_FALSE(result.ok());
    std::string message = result.error().Message();
    EXPECT_TRUE(StartsWith(message, c.message_start)) << message;
    // Every message must go on past the prefix with a reason.
    EXPECT_NE(message.back(), ' ') << "the reason is missing";
  }
  // No invalid request may reach the server.
  EXPECT_EQ(server.request_count(), 0u);
}

TEST(HttpClientTest, ConnectionRefusedNamesMethodUrlAndReason) {
  std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/logout";
  auto result = http::Client().Do(Req("DELETE", url));
  ASSERT_FALSE(result.ok());
  std::string message = result.error().Message();
  EXPECT_TRUE(StartsWith(message, "Delete \"" + url + "\": ")) << message;
  // "onnect" matches both "Connect" and "connect" in the reason text.
  EXPECT_NE(message.find("onnect"), std::string::npos) << message;
}

TEST(HttpClientTest, HttpsTrustsOnlyTheConfiguredStore) {
  LoopbackServer server(LoopbackServer::Scheme::kHttps);
  ASSERT_TRUE(server.ok());
  server.On("GET", "/me", Reply(200, "secure"));
  const std::string url = server.url() + "/me";
  {
    // Trust comes only from the server's CA file. SSL_CERT_DIR points at a path that does not
    // exist, so no other store can help.
    ScopedEnv file("SSL_CERT_FILE", server.ca_cert_path().c_str());
    ScopedEnv dir("SSL_CERT_DIR", "/nonexistent");
    auto result = http::Client().Do(Req("GET", url));
    ASSERT_TRUE(result.ok()) << result.error().Message();
    EXPECT_EQ(result->body, "secure");
  }
  for (const char* store : std::initializer_list<const char*>{"", nullptr}) {  // "" = unset
    ScopedEnv file("SSL_CERT_FILE", store);
    auto result = http::Client().Do(Req("GET", url));
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(StartsWith(result.error().Message(), "Get \"" + url + "\": "))
        << result.error().Message();
  }
  // Only the trusted attempt counts as a request; the failed TLS handshakes record nothing.
  EXPECT_EQ(server.request_count(), 1u);
}

TEST(HttpClientTest, LibcurlIsLoadedOnlyBySendingARequest) {
  // A fresh process, so nothing earlier in this one has loaded libcurl yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit codes tell the stages apart: 2 means libcurl was already loaded, 3 means constructing the
  // Client loaded it, 4 means the request failed, and 5 means sending did not load it.
  EXPECT_EXIT(
      {
        auto loaded = [] {
          // RTLD_NOLOAD only checks whether the library is already present and never loads it. The
          // handle is closed again to drop the extra reference.
          void* handle = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
          if (handle) ::dlclose(handle);
          return handle != nullptr;
        };
        if (loaded()) std::_Exit(2);
        LoopbackServer server;
        http::Client client;
        if (loaded()) std::_Exit(3);
        if (!client.Do(Req("GET", server.url() + "/")).ok()) std::_Exit(4);
        std::_Exit(loaded() ? 0 : 5);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
