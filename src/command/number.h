// Conversion of flag values. The error texts name the conversion routine and
// repeat the value, e.g. `strconv.ParseInt: parsing "abc": invalid syntax`.
#pragma once

#include <cstdint>
#include <string_view>

#include "errors/error.h"

namespace command {

// A signed 64-bit integer with an optional sign, in decimal or with a base
// prefix: 0x/0X (16), 0o/0O or a leading 0 (8), 0b/0B (2). "_" may stand
// between digits and after a base prefix.
errors::Result<std::int64_t> ParseInt64(std::string_view text);

// 1 t T true TRUE True, 0 f F false FALSE False.
errors::Result<bool> ParseBool(std::string_view text);

}  // namespace command
