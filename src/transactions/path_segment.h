// Escaping of user input placed in a request path.
#pragma once

#include <string>
#include <string_view>

namespace transactions {

// Encodes `text` as one path segment: ASCII letters, digits and "-._~" are
// kept, every other byte becomes "%XX" with upper-case hex, so '/', '?', '#'
// and '%' cannot change the path's structure.
std::string EscapePathSegment(std::string_view text);

}  // namespace transactions
