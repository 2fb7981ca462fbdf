// UTF-8 sequence checks shared by the encoder and the string decoder.
#pragma once

#include <cstddef>
#include <string>

namespace json::internal {

// Length (2 to 4) of the well-formed multi-byte UTF-8 sequence at p[0..n), or
// 0 when p[0] does not start one: overlong forms, surrogates, code points past
// U+10FFFF and truncated sequences are all rejected, so each offending byte can
// be replaced on its own. `n` must be at least 1 and p[0] must be >= 0x80.
std::size_t MultiByteRuneLength(const unsigned char* p, std::size_t n);

// Appends the UTF-8 form of code point `r` (which must be valid and not a
// surrogate).
void AppendRune(std::string& out, char32_t r);

// U+FFFD, the replacement for bytes and escapes that name no valid character.
inline constexpr char kReplacementUTF8[] = "\xEF\xBF\xBD";

}  // namespace json::internal
