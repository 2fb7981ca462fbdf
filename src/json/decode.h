// Decoding JSON objects into records, the way a struct decoder does it: keys
// match a field exactly, else without regard to letter case; the last
// occurrence of a key wins; unknown keys are skipped whatever their value; a
// null leaves a field unchanged; a value of the wrong type makes the decoding
// fail. A top-level null sets nothing; any top-level value other than an
// object or null fails.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "errors/error.h"

namespace json {

// A member's value kept as its raw JSON text, for a second decoding step.
// `present` tells whether the key occurred at all.
struct RawValue {
  std::string text;
  bool present = false;
};

// Where a member goes: a text field (JSON string, invalid UTF-8 and lone
// surrogates become U+FFFD), a signed 64-bit integer field (a JSON number
// without fraction or exponent, in range), or a raw value (any JSON value).
using Target = std::variant<std::string*, std::int64_t*, RawValue*>;

struct Field {
  std::string_view key;
  Target target;
};

enum class Trailing {
  kRejected,  // the text must be exactly one value, with optional white space around it
  kIgnored,   // one value is read from the start; whatever follows it is not examined
};

// Syntax errors are found before type errors. The messages name what went
// wrong, for instance "unexpected end of JSON input" or
// "cannot unmarshal number into field \"auth_url\" of type string".
errors::Status DecodeObject(std::string_view text, std::span<const Field> fields,
                            Trailing trailing = Trailing::kRejected);

}  // namespace json
