// Validation and re-indentation of received JSON text. Neither recurses on the
// input's nesting, so arbitrarily deep documents are handled in constant stack.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace json {

// True when `text` is exactly one syntactically valid JSON value (RFC 8259),
// optionally surrounded by white space (blank, tab, CR, LF).
bool Valid(std::string_view text);

// Receives the re-indented text in chunks.
using Sink = std::function<void(std::string_view)>;

// Re-indents `valid` (which must have passed Valid) with two blanks per level
// and no prefix: white space before the value and between tokens is dropped,
// "{}" and "[]" for empty containers, one blank after ':', scalars copied byte
// for byte, white space after the value copied unchanged.
void Reindent(std::string_view valid, const Sink& sink);

// Re-indentation into a string, for small documents.
std::string Indent(std::string_view valid);

}  // namespace json
