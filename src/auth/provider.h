// The valid-token provider: the stored access token, renewed first when it is
// about to expire.
#pragma once

#include <string>

#include "config/config.h"
#include "errors/error.h"

namespace auth {

errors::Result<std::string> GetValidToken(const config::Config& cfg);

}  // namespace auth
