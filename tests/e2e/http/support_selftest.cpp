// Checks of the shared test helpers themselves: if these fail, every other
// end-to-end test would report nonsense.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "support/jwt.h"
#include "support/loopback_server.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using support::LoopbackServer;
using support::Reply;

// Sends `raw` bytes to the port and returns everything read until close.
std::string RawExchange(int port, const std::string& raw) {
  // Connects to loopback and writes the whole request in one call. On a connect failure or a short
  // write the result is an empty string. The read loop ends when the server closes, which the
  // "Connection: close" in the requests ensures.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::write(fd, raw.data(), raw.size()) == static_cast<ssize_t>(raw.size())) {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
      answer.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return answer;
}

TEST(LoopbackServerTest, RecordsRawTargetHeadersAndBody) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  server.On("POST", "//a%2Fb", Reply(201, "made"));
  // Five bytes with an embedded NUL and a newline, to check the body is recorded as raw bytes.
  const std::string body("a\0b\nc", 5);
  std::string answer = RawExchange(server.port(),
                                   "POST //a%2Fb?x=%20 HTTP/1.1\r\nHost: h\r\nX-Thing: One\r\n"
                                   "Content-Length: 5\r\nConnection: close\r\n\r\n" +
                                       body);
  EXPECT_NE(answer.find("HTTP/1.1 201"), std::string::npos) << answer;
  EXPECT_NE(answer.find("made"), std::string::npos);
  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].method, "POST");
  // The target keeps the query and its %20 encoding, the path stops before "?", and the leading
  // "//" and %2F stay undecoded.
  EXPECT_EQ(reqs[0].target, "//a%2Fb?x=%20");
  EXPECT_EQ(reqs[0].path, "//a%2Fb");
  // Header lookup ignores case.
  EXPECT_EQ(reqs[0].Header("x-thing"), "One");
  // Only headers that came off the wire are recorded, with no extra entries added.
  EXPECT_FALSE(reqs[0].HasHeader("REMOTE_ADDR"));
  EXPECT_EQ(reqs[0].body, body);
}

TEST(LoopbackServerTest, RoutesLatestMatchAndAnswers404Otherwise) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  // The catch-all is registered first, so the later exact route for GET /x takes precedence, while
  // DELETE /y still falls back to the catch-all.
  server.On("*", "*", Reply(200, "any"));
  server.On("GET", "/x", Reply(200, "exact"));
  httplib::Client client(server.url());
  EXPECT_EQ(client.Get("/x")->body, "exact");
  EXPECT_EQ(client.Delete("/y")->body, "any");

  LoopbackServer empty;
  httplib::Client other(empty.url());
  // A server with no routes answers 404 but still records the request.
  EXPECT_EQ(other.Get("/x")->status, 404);
  EXPECT_EQ(empty.request_count(), 1u);
}

TEST(LoopbackServerTest, ChunkedAndCutShortTransfers) {
  LoopbackServer server;
  std::string big(100000, 'z');
  // 100000 bytes in 7000-byte chunks means the last chunk is shorter.
  server.On("GET", "/chunked", Reply(200, big).Send(Reply::Transfer::kChunked, 7000));
  server.On("GET", "/cut", Reply(200, big).Send(Reply::Transfer::kCutShort));
  httplib::Client client(server.url());
  auto chunked = client.Get("/chunked");
  ASSERT_TRUE(chunked);
  EXPECT_EQ(chunked->get_header_value("Transfer-Encoding"), "chunked");
  EXPECT_EQ(chunked->body, big);
  EXPECT_FALSE(client.Get("/cut"));  // the announced length never arrives
}

TEST(LoopbackServerTest, HttpsServerIsTrustedThroughItsCa) {
  LoopbackServer server(LoopbackServer::Scheme::kHttps);
  ASSERT_TRUE(server.ok());
  server.On("GET", "/secure", Reply(200, "ok"));
  // The certificate must verify for both the IP address and the host name.
  for (std::string host : {"127.0.0.1", "localhost"}) {
    httplib::Client client(server.url_for_host(host));
    client.set_ca_cert_path(server.ca_cert_path().c_str());
    client.enable_server_certificate_verification(true);
    auto res = client.Get("/secure");
    ASSERT_TRUE(res) << host << ": " << httplib::to_string(res.error());
    EXPECT_EQ(res->body, "ok");
  }
  // Verification against a CA file that does not exist must fail.
  httplib::Client untrusting(server.url());
  untrusting.enable_server_certificate_verification(true);
  untrusting.set_ca_cert_path("/nonexistent/ca.pem");
  EXPECT_FALSE(untrusting.Get("/secure"));
}

TEST(LoopbackServerTest, SlowReplyDoesNotHoldUpShutdown) {
  auto start = std::chrono::steady_clock::now();
  {
    LoopbackServer server;
    // The client thread is detached so leaving the scope does not wait for it. The loop before
    // that makes sure the 30 s reply is already pending when the server is destroyed, and shutdown
    // must still finish within 10 s.
    server.On("GET", "/slow", Reply(200).Delay(std::chrono::seconds(30)));
    std::thread client([&] { httplib::Client(server.url()).Get("/slow"); });
    while (server.request_count() == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    client.detach();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(ProcessTest, CapturesOutputsStatusAndUsesControlledEnvironment) {
  support::Launch launch;
  launch.program = "/bin/sh";
  launch.args = {"-c", "cat; echo \"[$HOME][${TERM-unset}]\"; echo oops >&2; exit 3"};
  launch.env = {{"HOME", "/h"}};
  // This input is bigger than a pipe buffer, so the child's input and output have to be moved at
  // the same time or the run would stall.
  launch.stdin_data = std::string(300000, 'i');  // larger than a pipe buffer
  ::setenv("TERM", "leaked", 1);
  auto r = support::Run(launch);
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.out, std::string(300000, 'i') + "[/h][unset]\n");
  EXPECT_EQ(r.err, "oops\n");

  // Nothing of this process's environment leaks through but PATH, and that
  // can be removed too.
  launch.program = "/usr/bin/env";
  launch.args.clear();
  launch.stdin_data.clear();
  // A `nullopt` value removes PATH, leaving only HOME for `env` to print.
  launch.env = {{"HOME", "/h"}, {"PATH", std::nullopt}};
  EXPECT_EQ(support::Run(launch).out, "HOME=/h\n");
}

TEST(ProcessTest, KillsChildThatOutlivesItsTimeout) {
  support::Launch launch;
  launch.program = "/bin/sleep";
  launch.args = {"30"};
  // `sleep 30` outlives the 200 ms limit and must be killed with SIGKILL, which is reported as
  // exit code -1.
  launch.timeout = std::chrono::milliseconds(200);
  auto r = support::Run(launch);
  EXPECT_TRUE(r.timed_out);
  EXPECT_EQ(r.term_signal, SIGKILL);
  EXPECT_EQ(r.exit_code, -1);
}

TEST(ProcessTest, RunAllRunsChildrenAtTheSameTime) {
  // Each child waits until all three have announced themselves, which only
  // happens if they run together.
  support::TempDir dir;
  std::string file = dir.Join("arrivals");
  support::Launch launch;
  launch.program = "/bin/sh";
  launch.args = {"-c", "echo x >> \"$F\"; while [ $(wc -l < \"$F\") -lt 3 ]; do sleep 0.01; done"};
  launch.env = {{"F", file}};
  launch.timeout = std::chrono::seconds(10);
  auto results = support::RunAll({launch, launch, launch});
  ASSERT_EQ(results.size(), 3u);
  for (const auto& r : results) {
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0);
  }
}

TEST(ProcessTest, ReportsProgramThatCannotStart) {
  support::Launch launch;
  launch.program = "/nonexistent/program";
  auto r = support::Run(launch);
  // Only rules out "started and exited 0", so the helper may report the failure either way.
  EXPECT_FALSE(r.started && r.exit_code == 0);
}

TEST(TempDirTest, FilesModesAndCleanup) {
  std::string path;
  {
    support::TempDir dir;
    path = dir.path();
    std::string file = dir.Join("a/b/file");
    ASSERT_TRUE(support::WriteFile(file, "data", 0640));
    EXPECT_EQ(support::ReadFile(file), "data");
    EXPECT_EQ(support::FileMode(file), 0640u);
    EXPECT_EQ(support::FileMode(dir.Join("a")), 0700u);
    EXPECT_EQ(support::ReadFile(dir.Join("missing")), std::nullopt);
    ::chmod(dir.Join("a/b").c_str(), 0);
  }
  EXPECT_FALSE(support::PathExists(path));
}

TEST(JwtTest, Base64URLWithoutPadding) {
  // Cases run from empty input to lengths with one and two leftover bytes, none padded with "=".
  // The last case checks the URL-safe characters '-' and '_'.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},        {"f", "Zg"},        {"fo", "Zm8"},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg"}, {"\xfb\xff", "-_8"},
  };
  for (const auto& [in, want] : cases)
    EXPECT_EQ(support::Base64URL(in), want) << in;
  std::string jwt = support::MakeJWT(R"({"exp":1})");
  // Takes the text between the first and the last dot, which is the encoded payload of the token.
  EXPECT_EQ(jwt.substr(jwt.find('.') + 1, jwt.rfind('.') - jwt.find('.') - 1),
            support::Base64URL(R"({"exp":1})"));
}

}  // namespace
