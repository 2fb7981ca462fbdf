// Syntax check of one JSON value, without recursion: the nesting is kept as a
// bit stack, so any depth costs one bit per level and no call-stack space.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace json::internal {

// Where the scanner was when it met a byte it could not accept.
enum class SyntaxContext {
  kNone,
  kEndOfInput,     // the text ended inside the value
  kValueStart,     // looking for beginning of value
  kKeyStart,       // looking for beginning of object key string
  kAfterKey,       // after object key
  kAfterMember,    // after object key:value pair
  kAfterElement,   // after array element
  kStringLiteral,  // a raw control byte in a string
  kEscape,         // in string escape code
  kHexEscape,      // in \u hexadecimal character escape
  kNumber,         // in numeric literal
  kFraction,       // after decimal point in numeric literal
  kExponent,       // in exponent of numeric literal
  kLiteral,        // in literal true/false/null
  kAfterTopLevel,  // after top-level value
};

struct SyntaxResult {
  bool ok = false;
  std::size_t begin = 0;  // first byte of the value (leading white space skipped)
  std::size_t end = 0;    // one past the value's last byte
  SyntaxContext context = SyntaxContext::kNone;
  std::size_t error_offset = 0;  // the offending byte
  std::string_view literal;      // for kLiteral: the literal being read
  char expected = 0;             // for kLiteral: the byte it needed
};

// Checks the first value of `text` (after any white space) and nothing after it.
SyntaxResult CheckFirstValue(std::string_view text);

// The same, then requires that only white space follows the value.
SyntaxResult CheckWholeText(std::string_view text);

// Go-style description, e.g. "invalid character 'x' looking for beginning of
// value" or "unexpected end of JSON input".
std::string DescribeSyntaxError(std::string_view text, const SyntaxResult& result);

}  // namespace json::internal
