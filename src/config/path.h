// Lexical path handling: no file-system access, symlinks are not resolved.
#pragma once

#include <string>
#include <string_view>

namespace config {

// The shortest equivalent path: runs of "/" become one, "." elements go, a
// ".." removes the element before it (at the root it is dropped), no "/" at
// the end. The empty path cleans to ".".
std::string CleanPath(std::string_view path);

// Joins the non-empty elements with "/" and cleans the result; "" when every
// element is empty.
std::string JoinPath(std::string_view first, std::string_view second);

}  // namespace config
