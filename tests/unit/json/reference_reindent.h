// A deliberately plain re-indenter, one byte at a time, to compare the fast
// one against. Validity is decided by the byte-at-a-time syntax scanner.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "json/syntax.h"

namespace json_reference {

inline bool Valid(std::string_view text) {
  return json::internal::CheckWholeText(text).ok;
}

inline bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Re-indents `text`, which must be valid JSON.
inline std::string Indent(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i]))
    ++i;
  std::string out;
  std::size_t depth = 0;
  auto new_line = [&](std::size_t level) {
    out += '\n';
    out.append(2 * level, ' ');
  };
  bool started = false;
  while (i < text.size() && !(started && depth == 0)) {
    const char c = text[i];
    started = true;
    if (c == '"') {
      out += c;
      ++i;
      while (text[i] != '"') {
        if (text[i] == '\\') out += text[i++];
        out += text[i++];
      }
      out += text[i++];
    } else if (IsSpace(c)) {
      ++i;
    } else if (c == '{' || c == '[') {
      out += c;
      std::size_t next = i + 1;
      while (IsSpace(text[next]))
        ++next;
      if (text[next] == (c == '{' ? '}' : ']')) {
        out += text[next];
        i = next + 1;
      } else {
        new_line(++depth);
        ++i;
      }
    } else if (c == '}' || c == ']') {
      new_line(--depth);
      out += c;
      ++i;
    } else if (c == ',') {
      out += c;
      new_line(depth);
      ++i;
    } else if (c == ':') {
      out += ": ";
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  out.append(text.substr(i));  // white space after the value, unchanged
  return out;
}

}  // namespace json_reference
