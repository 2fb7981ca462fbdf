// Decoding of UTF-8 text one code point at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace command {

inline constexpr char32_t kRuneError = 0xFFFD;

struct DecodedRune {
  char32_t rune;      // kRuneError for a byte that starts no valid sequence
  std::size_t width;  // bytes consumed: 1 for an invalid byte
};

// Decodes the code point at the start of `text` (which must not be empty).
// Overlong forms, surrogates and values above U+10FFFF count as invalid.
DecodedRune DecodeRune(std::string_view text);

// Appends the UTF-8 encoding of `rune`.
void AppendRune(std::string& out, char32_t rune);

}  // namespace command
