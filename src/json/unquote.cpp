#include "json/unquote.h"

#include "json/utf8.h"

namespace json::internal {

namespace {

// Gives the value of one hex digit in either case, or -1 so that ReadU4 rejects the whole escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of "\uXXXX" at s[i..], or -1 when there is none there.
long ReadU4(std::string_view s, std::size_t i) {
  if (s.size() - i < 6 || s[i] != '\\' || s[i + 1] != 'u') return -1;
  long value = 0;
  for (std::size_t k = i + 2; k < i + 6; ++k) {
    const int digit = HexValue(s[k]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

bool IsSurrogate(long u) {
  return u >= 0xD800 && u < 0xE000;
}
bool IsHighSurrogate(long u) {
  return u >= 0xD800 && u < 0xDC00;
}
bool IsLowSurrogate(long u) {
  return u >= 0xDC00 && u < 0xE000;
}

char SimpleEscape(char c) {
  switch (c) {
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:
      return c;  // '"', '\\' and '/' stand for themselves
  }
}

}  // namespace

void AppendUnquoted(std::string& out, std::string_view body) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(body.data());
  const std::size_t n = body.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = bytes[i];
    if (c >= 0x80) {
      // A rejected byte is replaced on its own and the walk resumes at the next byte, so a bad
      // lead byte cannot swallow the valid text after it.
      const std::size_t len = MultiByteRuneLength(bytes + i, n - i);
      if (len == 0) {
        out += kReplacementUTF8;
        i += 1;
      } else {
        out.append(body.data() + i, len);
        i += len;
      }
      continue;
    }
    // A backslash that is the very last byte has no escape letter after it and is copied
    // unchanged.
    if (c != '\\' || i + 1 >= n) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    if (body[i + 1] != 'u') {
      out.push_back(SimpleEscape(body[i + 1]));
      i += 2;
      continue;
    }
    const long unit = ReadU4(body, i);
    if (unit < 0) {  // cannot happen in a valid body; keep the bytes
      out.push_back('\\');
      ++i;
      continue;
    }
    i += 6;
    if (!IsSurrogate(unit)) {
      AppendRune(out, static_cast<char32_t>(unit));
      continue;
    }
    // Only a high surrogate looks ahead for a partner. A low surrogate that comes first leaves low
    // at -1 and falls to the replacement branch.
    const long low = IsHighSurrogate(unit) ? ReadU4(body, i) : -1;
    if (IsLowSurrogate(low)) {
      AppendRune(out, static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
      i += 6;
    } else {
      out += kReplacementUTF8;  // the next escape, if any, is read on its own
    }
  }
}

}  // namespace json::internal
