#include "json/reindent.h"

#include <cstring>

#include "json/char_class.h"
#include "json/syntax.h"

namespace json {

namespace {

using internal::SkipSpace;

// Output goes through a 64 KiB buffer handed to the sink whenever it is full,
// so output of any size needs constant memory. The buffer keeps a slack area
// past its nominal end: while the cursor is below the limit, up to kSlack
// bytes may be stored at it with fixed-size copies, even past what is kept.
// The cursor lives in a local variable so it stays in a register; helpers take
// and return it.
constexpr std::size_t kSlack = 256;
constexpr std::size_t kChunk = 64 * 1024 - kSlack;

struct Output {
  const Sink& sink;
  char* const buffer;
  char* const limit;
};

[[gnu::noinline]] char* Flush(const Output& out, char* o) {
  if (o != out.buffer)
    out.sink(std::string_view(out.buffer, static_cast<std::size_t>(o - out.buffer)));
  return out.buffer;
}

inline char* Reserve(const Output& out, char* o) {
  return o < out.limit ? o : Flush(out, o);
}

// Appends bytes of any length; large runs go to the sink without a copy.
[[gnu::noinline]] char* PutLarge(const Output& out, char* o, const char* p, std::size_t n) {
  if (n <= static_cast<std::size_t>(out.limit + kSlack - o)) {
    std::memcpy(o, p, n);
    return o + n;
  }
  o = Flush(out, o);
  while (n >= kChunk) {
    out.sink(std::string_view(p, kChunk));
    p += kChunk;
    n -= kChunk;
  }
  std::memcpy(o, p, n);
  return o + n;
}

// A line break and two blanks per level; `o` has been reserved.
[[gnu::noinline]] char* DeepNewLine(const Output& out, char* o, std::size_t depth) {
  *o++ = '\n';
  for (std::size_t left = 2 * depth; left > 0;) {
    o = Reserve(out, o);
    const std::size_t n = left < kSlack ? left : kSlack;
    std::memset(o, ' ', n);
    o += n;
    left -= n;
  }
  return o;
}

inline char* NewLine(const Output& out, char* o, std::size_t depth) {
  static constexpr char kBlankLine[64] = {
      '\n', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ',  ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ',  ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ',  ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  if (depth < sizeof kBlankLine / 2) {
    std::memcpy(o, kBlankLine, sizeof kBlankLine);
    return o + 1 + 2 * depth;
  }
  return DeepNewLine(out, o, depth);
}

// Copies the string whose opening quote is at `p`; `o` has been reserved.
inline char* CopyString(const Output& out, char* o, const char*& p, const char* end) {
  const char* s = p + 1;
  *o++ = '"';
#if defined(__SSE2__)
  // Sixteen bytes at a time are stored unconditionally and then kept up to
  // the closing quote; a backslash keeps the escaped byte with it.
  while (end - s >= 16) {
    o = Reserve(out, o);
    const __m128i block = internal::Load16(s);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), block);
    const unsigned mask = internal::SpecialMask16<false>(block);
    if (mask == 0) {
      s += 16;
      o += 16;
      continue;
    }
    const auto at = static_cast<unsigned>(__builtin_ctz(mask));
    s += at;
    o += at;
    if (*s == '"') {
      *o++ = '"';
      p = s + 1;
      return o;
    }
    if (end - s < 2) break;
    o[0] = s[0];
    o[1] = s[1];
    s += 2;
    o += 2;
  }
#endif
  // The last bytes of the input.
  const char* q = s;
  for (;;) {
    q = internal::FindStringSpecial<false>(q, end);
    if (q == end) break;
    if (*q == '"') {
      ++q;
      break;
    }
    q = end - q > 2 ? q + 2 : end;
  }
  p = q;
  return PutLarge(out, o, s, static_cast<std::size_t>(q - s));
}

// Copies a number or literal; `o` has been reserved.
inline char* CopyScalar(const Output& out, char* o, const char*& p, const char* end) {
  constexpr std::size_t kBlock = 32;
  const char* q = internal::SkipScalar(p, end);
  const auto n = static_cast<std::size_t>(q - p);
  const char* from = p;
  p = q;
  if (n <= kBlock && static_cast<std::size_t>(end - from) >= kBlock) {
    std::memcpy(o, from, kBlock);
    return o + n;
  }
  return PutLarge(out, o, from, n);
}

}  // namespace

bool Valid(std::string_view text) {
  return internal::CheckWholeText(text).ok;
}

// Token by token: the layout depends only on the current depth, so no stack of
// container kinds is needed. Input that did not pass Valid gives unspecified
// output but is still read within its bounds.
void Reindent(std::string_view valid, const Sink& sink) {
  char buffer[kChunk + kSlack];
  const Output out{sink, buffer, buffer + kChunk};
  char* o = buffer;
  const char* p = valid.data();
  const char* const end = p + valid.size();
  std::size_t depth = 0;
  p = SkipSpace(p, end);
  while (p != end) {
    o = Reserve(out, o);
    switch (*p) {
      case '"':
        o = CopyString(out, o, p, end);
        break;
      case ',':
        *o++ = ',';
        o = NewLine(out, o, depth);
        p = SkipSpace(p + 1, end);
        continue;
      case ':':
        o[0] = ':';
        o[1] = ' ';
        o += 2;
        p = SkipSpace(p + 1, end);
        continue;
      case '{':
      case '[': {
        const char close = *p == '{' ? '}' : ']';
        *o++ = *p;
        const char* next = SkipSpace(p + 1, end);
        if (next != end && *next == close) {
          *o++ = close;
          p = next + 1;
          break;
        }
        o = NewLine(out, o, ++depth);
        p = next;
        continue;
      }
      case '}':
      case ']':
        if (depth > 0) --depth;
        o = NewLine(out, o, depth);
        o = Reserve(out, o);
        *o++ = *p++;
        break;
      default:
        o = CopyScalar(out, o, p, end);
        break;
    }
    if (depth == 0) break;  // the value is complete
    p = SkipSpace(p, end);
  }
  o = Reserve(out, o);
  o = PutLarge(out, o, p, static_cast<std::size_t>(end - p));  // trailing white space, unchanged
  Flush(out, o);
}

std::string Indent(std::string_view valid) {
  std::string result;
  result.reserve(valid.size() + valid.size() / 2);
  Reindent(valid, [&result](std::string_view chunk) { result.append(chunk); });
  return result;
}

}  // namespace json
