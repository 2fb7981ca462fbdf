// Base64url decoding without padding (RFC 4648, section 5).
#pragma once

#include <string>
#include <string_view>

#include "errors/error.h"

namespace auth {

// Decodes letters, digits, '-' and '_'. Any other byte ('=', '+', '/', white
// space included) or a length that leaves one character over fails with
// "illegal base64 data at input byte N". Unused low bits of the last
// character are not required to be zero.
errors::Result<std::string> DecodeBase64URL(std::string_view text);

}  // namespace auth
