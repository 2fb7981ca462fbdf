// Decoding of JSON string bodies into UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace json::internal {

// Appends the text of a syntactically valid string body (the bytes between
// the quotes): escapes are decoded, surrogate pairs joined, and every lone
// surrogate and every byte that is not part of valid UTF-8 becomes U+FFFD.
void AppendUnquoted(std::string& out, std::string_view body);

}  // namespace json::internal
