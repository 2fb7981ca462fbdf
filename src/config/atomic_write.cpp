#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "config/fs.h"

namespace config {
namespace {

std::string ParentOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string RandomSuffix() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
  std::string suffix;
  for (int i = 0; i < 10; ++i)
    suffix += kAlphabet[pick(device)];
  return suffix;
}

// Opens a new file named `path` + ".tmp" + random letters, exclusively.
errors::Status CreateTemp(const std::string& path, mode_t mode, int& fd, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = path + ".tmp" + RandomSuffix();
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return {};
    if (errno != EEXIST) return SystemError("open", name, errno);
  }
  return SystemError("open", name, EEXIST);
}

errors::Status WriteAll(int fd, const std::string& name, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return SystemError("write", name, errno);
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

// Fills, flushes and closes the open temporary file; closes it on every path.
errors::Status FillTemp(int fd, const std::string& name, std::string_view data, mode_t mode) {
  errors::Status status;
  // The umask may have narrowed the creation mode; the result must be exact.
  if (::fchmod(fd, mode) != 0) {
    status = SystemError("chmod", name, errno);
  } else if (status = WriteAll(fd, name, data); !status) {
  } else if (::fsync(fd) != 0) {
    status = SystemError("sync", name, errno);
  }
  if (::close(fd) != 0 && status.ok()) status = SystemError("close", name, errno);
  return status;
}

}  // namespace

errors::Status WriteFileAtomic(const std::string& path, std::string_view data, mode_t mode) {
  int fd = -1;
  std::string temp;
  if (auto status = CreateTemp(path, mode, fd, temp); !status) return status;
  if (auto status = FillTemp(fd, temp, data, mode); !status) {
    ::unlink(temp.c_str());
    return status;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return SystemError("rename", temp + " " + path, err);
  }
  // Make the rename itself durable. The new content is already in place, so a
  // folder that cannot be synced (some file systems refuse) is not a failure.
  int dir = ::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace config
