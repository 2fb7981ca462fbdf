/*
 * Takes a cross-process exclusive flock on tokens.lock by retrying a non-blocking flock every 20
 * ms until it succeeds or the wait runs out. The returned TokenLock owns the descriptor, and its
 * destructor closes it, so the lock lasts exactly as long as the object. A timeout is the only
 * error; setup failures give a lock that holds nothing.
 */
#include "auth/token_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

#include "config/config.h"
#include "config/fs.h"
#include "config/path.h"

namespace auth {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);

}  // namespace

errors::Result<TokenLock> TokenLock::Acquire(std::chrono::milliseconds wait) {
  const std::string dir = config::Dir();
  if (!config::MakeDirs(dir, 0700).ok()) return TokenLock(-1);
  const std::string path = config::JoinPath(dir, "tokens.lock");
  // Read-only is enough for flock, and works on an existing lock file even
  // when the folder itself is not writable.
  int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return TokenLock(-1);

  // The deadline is fixed before the first try, so a zero wait still makes one attempt and then
  // times out.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return TokenLock(fd);
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      ::close(fd);
      return TokenLock(-1);
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      // Example: a wait of 1500 ms gives 1.5 and the text "1.5s"; %g drops trailing zeros, so 2000
      // ms prints "2s".
      auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(wait).count();
      char limit[32];
      std::snprintf(limit, sizeof limit, "%gs", seconds);
      return errors::Error("waiting for token lock " + path +
                           ": another orvanta-cli process is renewing the session and held "
                           "the lock longer than " +
                           limit);
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

TokenLock::~TokenLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the flock
}

}  // namespace auth
