// Building unsigned-looking JWTs for tests: the program reads only the
// payload segment.
#pragma once

#include <string>
#include <string_view>

namespace support {

// Base64url (RFC 4648 section 5) without padding.
std::string Base64URL(std::string_view bytes);

// "header.payload.signature" with `payload_json` as the payload, each
// segment base64url-encoded without padding.
std::string MakeJWT(std::string_view payload_json);

}  // namespace support
