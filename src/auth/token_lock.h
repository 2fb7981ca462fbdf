// An exclusive lock that serialises token renewal across processes sharing
// one state folder, so that a rotated refresh token is used only once.
#pragma once

#include <chrono>
#include <string>

#include "errors/error.h"

namespace auth {

class TokenLock {
 public:
  // Takes an exclusive flock on tokens.lock in the state folder, waiting at
  // most `wait`; fails only when another process holds it that long. When no
  // lock file can be used (the folder cannot be created or written, the file
  // system refuses locks) the result holds no lock and the caller proceeds
  // uncoordinated, as a lone process would.
  static errors::Result<TokenLock> Acquire(std::chrono::milliseconds wait);

  TokenLock(TokenLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  TokenLock& operator=(TokenLock&&) = delete;
  TokenLock(const TokenLock&) = delete;
  TokenLock& operator=(const TokenLock&) = delete;
  ~TokenLock();

  bool held() const { return fd_ >= 0; }

 private:
  explicit TokenLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace auth
