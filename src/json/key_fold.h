// Case-insensitive comparison of object keys with field names.
#pragma once

#include <string_view>

namespace json::internal {

// True when `key` equals `name` under ASCII case folding, where also U+017F
// LATIN SMALL LETTER LONG S matches 's'/'S' and U+212A KELVIN SIGN matches
// 'k'/'K'. Other bytes must be equal.
bool FoldEqual(std::string_view key, std::string_view name);

}  // namespace json::internal
