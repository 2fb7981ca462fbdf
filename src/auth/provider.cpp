#include "auth/provider.h"

#include "auth/claims.h"
#include "auth/client.h"
#include "auth/provider_internal.h"
#include "auth/token_lock.h"
#include "auth/tokens.h"

namespace auth {

errors::Result<std::string> GetValidToken(const config::Config& cfg,
                                          std::chrono::milliseconds lock_wait) {
  auto stored = LoadTokens();
  if (!stored.ok()) return stored.error();
  if (!IsTokenExpired(stored->AccessToken)) return stored->AccessToken;

  // Renew under the lock. Another process may have renewed while this one
  // waited: read the file again and use its token when that is now valid, so
  // that a refresh token the service rotates is sent only once.
  auto lock = TokenLock::Acquire(lock_wait);
  if (!lock.ok()) return lock.error();
  if (lock->held()) {
    stored = LoadTokens();
    if (!stored.ok()) return stored.error();
    if (!IsTokenExpired(stored->AccessToken)) return stored->AccessToken;
  }

  auto renewed = NewClient(cfg).Refresh(stored->RefreshToken);
  if (!renewed.ok()) return renewed.error();
  StoredTokens fresh{.AccessToken = renewed->AccessToken, .RefreshToken = renewed->RefreshToken};
  if (auto status = SaveTokens(fresh); !status) {
    return errors::Error::Wrap("saving refreshed tokens", status.error());
  }
  return fresh.AccessToken;
}

errors::Result<std::string> GetValidToken(const config::Config& cfg) {
  return GetValidToken(cfg, kTokenLockWait);
}

}  // namespace auth
