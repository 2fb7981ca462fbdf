// GetValidToken with the wait for another process's renewal made explicit.
#pragma once

#include <chrono>
#include <string>

#include "config/config.h"
#include "errors/error.h"

namespace auth {

// As long as the auth client's own time limit: a renewal in another process
// either finishes or fails within it.
inline constexpr std::chrono::milliseconds kTokenLockWait{30000};

errors::Result<std::string> GetValidToken(const config::Config& cfg,
                                          std::chrono::milliseconds lock_wait);

}  // namespace auth
