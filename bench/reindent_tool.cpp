// Whole-process measurement of printing a large answer:
//   reindent_tool FILE > /dev/null
// Reads FILE with one read into a buffer of its size, then prints it the way
// the transaction commands print a service's answer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "cli/output.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: reindent_tool FILE\n");
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0) {
    std::fprintf(stderr, "reindent_tool: %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  const std::unique_ptr<char[]> buffer(new char[size]);
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t n = read(fd, buffer.get() + filled, size - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    filled += static_cast<std::size_t>(n);
  }
  close(fd);
  cli::PrintRawJSON(std::string_view(buffer.get(), filled));
  return 0;
}
