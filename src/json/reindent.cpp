#include "json/reindent.h"

#include "json/char_class.h"
#include "json/chunk_writer.h"
#include "json/syntax.h"

namespace json {

namespace {

using internal::ChunkWriter;
using internal::SkipSpace;

// Copies the string starting at the quote `p`; returns the byte after it.
const char* CopyString(const char* p, const char* end, ChunkWriter& out) {
  const char* q = internal::SkipString(p, end);
  out.Put(p, static_cast<std::size_t>(q - p));
  return q;
}

// Copies a number or literal; returns the byte after it.
const char* CopyScalar(const char* p, const char* end, ChunkWriter& out) {
  const char* q = internal::SkipScalar(p, end);
  out.Put(p, static_cast<std::size_t>(q - p));
  return q;
}

}  // namespace

bool Valid(std::string_view text) {
  return internal::CheckWholeText(text).ok;
}

// Token by token: the layout depends only on the current depth, so no stack of
// container kinds is needed. Input that did not pass Valid gives unspecified
// output but is still read within its bounds.
void Reindent(std::string_view valid, const Sink& sink) {
  ChunkWriter out(sink);
  const char* p = valid.data();
  const char* const end = p + valid.size();
  std::size_t depth = 0;
  p = SkipSpace(p, end);
  while (p != end) {
    switch (*p) {
      case '{':
      case '[': {
        const char close = *p == '{' ? '}' : ']';
        const char* next = SkipSpace(p + 1, end);
        if (next != end && *next == close) {
          out.Put(*p);
          out.Put(close);
          p = next + 1;
          break;
        }
        out.Put(*p);
        out.NewLine(++depth);
        p = next;
        continue;
      }
      case '}':
      case ']':
        if (depth > 0) --depth;
        out.NewLine(depth);
        out.Put(*p++);
        break;
      case ',':
        out.Put(',');
        out.NewLine(depth);
        p = SkipSpace(p + 1, end);
        continue;
      case ':':
        out.Put(": ", 2);
        p = SkipSpace(p + 1, end);
        continue;
      case '"':
        p = CopyString(p, end, out);
        break;
      default:
        p = CopyScalar(p, end, out);
        break;
    }
    if (depth == 0) break;  // the value is complete
    p = SkipSpace(p, end);
  }
  out.Put(p, static_cast<std::size_t>(end - p));  // trailing white space, unchanged
  out.Flush();
}

std::string Indent(std::string_view valid) {
  std::string result;
  result.reserve(valid.size() + valid.size() / 2);
  Reindent(valid, [&result](std::string_view chunk) { result.append(chunk); });
  return result;
}

}  // namespace json
