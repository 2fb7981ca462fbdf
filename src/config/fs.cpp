/*
 * Wraps POSIX calls for reading a file and creating folders, and turns errno values into errors
 * that name the operation and the path. ReadWholeFile reads in fixed chunks until end of file,
 * retrying reads that a signal interrupted. MakeDirs recurses toward the root, so each parent
 * exists before its child is made.
 */
#include "config/fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <system_error>

namespace config {

errors::Error SystemError(std::string_view op, std::string_view path, int err) {
  std::string reason = std::error_code(err, std::generic_category()).message();
  // The C library capitalises its messages; ours start in lower case.
  if (!reason.empty()) {
    reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  }
  std::string text(op);
  text += ' ';
  text += path;
  text += ": ";
  text += reason;
  return errors::Error(std::move(text));
}

errors::Result<std::string> ReadWholeFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return SystemError("open", path, errno);
  std::string content;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // errno is saved first because close may overwrite it.
      int err = errno;
      ::close(fd);
      return SystemError("read", path, err);
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

namespace {

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

errors::Status MakeDirs(const std::string& path, mode_t mode) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    return SystemError("mkdir", path, ENOTDIR);
  }
  // Create the parent first; trailing slashes do not name a parent.
  std::size_t end = path.size();
  // Example: for "/a/b//" end stops at 4, the slash is found at 2, and "/a" is made first.
  while (end > 1 && path[end - 1] == '/')
    --end;
  std::size_t slash = path.rfind('/', end - 1);
  // A slash at 0 means the parent is the root, and npos means a single relative element; neither
  // case creates a parent.
  if (slash != std::string::npos && slash > 0) {
    std::size_t parent_end = slash;
    // Doubled slashes before the last element are skipped, so "a//b" recurses on "a", not "a/".
    while (parent_end > 1 && path[parent_end - 1] == '/')
      --parent_end;
    if (auto status = MakeDirs(path.substr(0, parent_end), mode); !status) return status;
  }
  if (::mkdir(path.c_str(), mode) != 0) {
    // errno is kept before IsDirectory, whose stat may change it.
    int err = errno;
    // Another process may have created it meanwhile.
    if (IsDirectory(path)) return {};
    return SystemError("mkdir", path, err);
  }
  return {};
}

}  // namespace config
