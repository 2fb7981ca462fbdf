// Reading claims from arbitrary tokens: never crashes, and the expiry test
// agrees with the parse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "auth/claims.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view token(reinterpret_cast<const char*>(data), size);
  auto claims = auth::ParseClaims(token);
  constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
  const bool expired_at_lowest = auth::IsTokenExpired(token, kLowest);
  // Nothing that fails to parse is ever valid; nothing that parses is expired
  // at the lowest time unless its own Exp is among the lowest 30 values.
  if (!claims.ok() && !expired_at_lowest) std::abort();
  if (claims.ok() && expired_at_lowest != (claims->Exp < kLowest + 30)) std::abort();
  return 0;
}
