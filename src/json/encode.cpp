#include "json/encode.h"

#include <array>
#include <charconv>

#include "json/utf8.h"

namespace json {

namespace {

// Bytes copied as they are: printable ASCII other than the quote, the
// backslash and the three HTML-sensitive characters. Everything else needs a
// closer look (an escape, or a UTF-8 check for bytes >= 0x80).
constexpr std::array<bool, 256> MakeSafeTable() {
  std::array<bool, 256> safe{};
  for (int c = 0x20; c < 0x80; ++c)
    safe[c] = true;
  safe['"'] = safe['\\'] = safe['<'] = safe['>'] = safe['&'] = false;
  return safe;
}
constexpr std::array<bool, 256> kSafe = MakeSafeTable();

constexpr char kHex[] = "0123456789abcdef";

// Escape of an ASCII byte that is not copied: the short forms where JSON has
// one, "\u00xx" otherwise (control bytes and < > &).
void AppendEscaped(std::string& out, unsigned char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    default:
      break;
  }
  const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
  out.append(escape, sizeof escape);
}

}  // namespace

void AppendString(std::string& out, std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  out.reserve(out.size() + n + 2);
  out.push_back('"');
  std::size_t run_start = 0;
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (kSafe[c]) {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      const std::size_t len = internal::MultiByteRuneLength(p + i, n - i);
      // U+2028 and U+2029 are E2 80 A8 and E2 80 A9: valid JSON, but line
      // terminators for JavaScript, so they are escaped too.
      const bool line_separator =
          len == 3 && c == 0xE2 && p[i + 1] == 0x80 && (p[i + 2] == 0xA8 || p[i + 2] == 0xA9);
      if (len != 0 && !line_separator) {
        i += len;
        continue;
      }
      out.append(s.data() + run_start, i - run_start);
      if (line_separator) {
        out += p[i + 2] == 0xA8 ? "\\u2028" : "\\u2029";
        i += 3;
      } else {
        out += "\\ufffd";
        i += 1;
      }
      run_start = i;
      continue;
    }
    out.append(s.data() + run_start, i - run_start);
    AppendEscaped(out, c);
    ++i;
    run_start = i;
  }
  out.append(s.data() + run_start, n - run_start);
  out.push_back('"');
}

void ObjectBuilder::AppendKey(std::string_view key) {
  if (out_.size() > 1) out_.push_back(',');
  AppendString(out_, key);
  out_.push_back(':');
}

ObjectBuilder& ObjectBuilder::AddString(std::string_view key, std::string_view value) {
  AppendKey(key);
  AppendString(out_, value);
  return *this;
}

ObjectBuilder& ObjectBuilder::AddBool(std::string_view key, bool value) {
  AppendKey(key);
  out_ += value ? "true" : "false";
  return *this;
}

ObjectBuilder& ObjectBuilder::AddInt(std::string_view key, std::int64_t value) {
  AppendKey(key);
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out_.append(digits, result.ptr);
  return *this;
}

std::string ObjectBuilder::Finish() {
  std::string done = std::move(out_);
  done.push_back('}');
  out_.assign(1, '{');
  return done;
}

}  // namespace json
