// Base64url decoding of arbitrary bytes: never crashes, and whatever decodes
// has the length the input's characters allow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "auth/base64url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto decoded = auth::DecodeBase64URL(text);
  if (decoded.ok() && decoded->size() != text.size() * 6 / 8) std::abort();
  return 0;
}
