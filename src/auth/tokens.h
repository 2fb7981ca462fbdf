// The token file: the stored access and refresh token pair.
#pragma once

#include <string>

#include "errors/error.h"

namespace auth {

struct StoredTokens {
  std::string AccessToken;
  std::string RefreshToken;
};

// Writes the pair to tokens.json in the state folder (atomically, mode 0600).
errors::Status SaveTokens(const StoredTokens& tokens);
// Reads the pair; fails with "not logged in — run `orvanta-cli auth login`"
// when there is no usable access token, "corrupt token file: ..." when the
// file does not decode.
errors::Result<StoredTokens> LoadTokens();
// Removes tokens.json.
errors::Status ClearTokens();

}  // namespace auth
