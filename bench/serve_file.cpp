// Loopback server for whole-process measurements: answers every GET and POST
// with the same file, sent with Content-Length.
//   serve_file FILE [PORT]   (PORT 0 or absent: any free port)
// Prints the port on the first line of standard output, then serves until
// killed.
#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: serve_file FILE [PORT]\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "serve_file: cannot read " << argv[1] << "\n";
    return 1;
  }
  // Loaded once; every answer streams from this buffer without copying it.
  const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  httplib::Server server;
  const auto serve = [&body](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(body.size(), "application/json",
                             [&body](size_t offset, size_t length, httplib::DataSink& sink) {
                               constexpr size_t kChunk = 1 << 20;
                               return sink.write(body.data() + offset, std::min(length, kChunk));
                             });
  };
  server.Get(".*", serve);
  server.Post(".*", serve);

  const int wanted = argc == 3 ? std::atoi(argv[2]) : 0;
  const int port = wanted > 0 ? (server.bind_to_port("127.0.0.1", wanted) ? wanted : -1)
                              : server.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    std::cerr << "serve_file: cannot listen\n";
    return 1;
  }
  std::cout << port << std::endl;
  return server.listen_after_bind() ? 0 : 1;
}
