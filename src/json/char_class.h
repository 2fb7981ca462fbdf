// Byte classes and fast scans shared by the validator, the re-indenter and
// the decoder.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace json::internal {

// JSON white space: blank, tab, line feed, carriage return.
inline bool IsSpace(unsigned char c) {
  return c <= ' ' && (c == ' ' || c == '\n' || c == '\r' || c == '\t');
}

// The characters that may follow a backslash in a string, but for 'u'.
inline bool IsShortEscape(unsigned char c) {
  switch (c) {
    case '"':
    case '\\':
    case '/':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
      return true;
    default:
      return false;
  }
}

inline const char* SkipSpace(const char* p, const char* end) {
  while (p != end && IsSpace(static_cast<unsigned char>(*p)))
    ++p;
  return p;
}

// Bytes that end a number or literal: white space and structural characters.
constexpr std::array<bool, 256> MakeDelimiterTable() {
  std::array<bool, 256> t{};
  t[' '] = t['\t'] = t['\n'] = t['\r'] = true;
  t[','] = t[':'] = t[']'] = t['}'] = t['['] = t['{'] = t['"'] = true;
  return t;
}
inline constexpr std::array<bool, 256> kDelimiter = MakeDelimiterTable();

#if defined(__SSE2__)
// Bit mask of the bytes among the 16 in `v` that are '"', '\' or, when
// `controls` is set, below 0x20.
template <bool controls>
inline unsigned SpecialMask16(__m128i v) {
  __m128i hits =
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
  if constexpr (controls) {
    // c <= 0x1F exactly when max(c, 0x1F) == 0x1F, compared unsigned.
    const __m128i limit = _mm_set1_epi8(0x1F);
    hits = _mm_or_si128(hits, _mm_cmpeq_epi8(_mm_max_epu8(v, limit), limit));
  }
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

inline __m128i Load16(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
#endif

// First byte in [p, end) that is '"' or '\' (and, with `controls`, any byte
// below 0x20); `end` when there is none. This is the inner loop of every
// string body, so it looks at 16 bytes per step where the CPU allows.
template <bool controls>
inline const char* FindStringSpecial(const char* p, const char* end) {
#if defined(__SSE2__)
  while (end - p >= 16) {
    const unsigned mask = SpecialMask16<controls>(Load16(p));
    if (mask != 0) return p + __builtin_ctz(mask);
    p += 16;
  }
#endif
  for (; p != end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\' || (controls && c < 0x20)) return p;
  }
  return end;
}

}  // namespace json::internal

namespace json::internal {

// Past the closing quote of the string whose opening quote is at `p`, in text
// that passed the syntax check (bounded by `end` all the same).
inline const char* SkipString(const char* p, const char* end) {
  const char* q = p + 1;
  for (;;) {
    q = FindStringSpecial<false>(q, end);
    if (q == end) return end;
    if (*q == '"') return q + 1;
    q = end - q > 2 ? q + 2 : end;  // a backslash and the byte it escapes
  }
}

// Past the number or literal that starts at `p`.
inline const char* SkipScalar(const char* p, const char* end) {
  const char* q = p + 1;
  while (q != end && !kDelimiter[static_cast<unsigned char>(*q)])
    ++q;
  return q;
}

}  // namespace json::internal
