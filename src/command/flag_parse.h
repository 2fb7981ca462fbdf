// Reading the flags of a command line.
#pragma once

#include <string>
#include <vector>

#include "command/flag.h"

namespace command {

using Args = std::vector<std::string>;

// Finds flags by long name or short form among those a command accepts.
Flag* FindFlag(const std::vector<Flag*>& flags, std::string_view name);
Flag* FindShorthand(const std::vector<Flag*>& flags, std::string_view shorthand);

// Sets the flags found in `args` and returns the remaining positional
// arguments. "--name value", "--name=value", "-s value", "-svalue", "-s=value"
// and groups of boolean short forms ("-ab") are read; "--" ends the flags.
errors::Result<Args> ParseFlags(const std::vector<Flag*>& flags, const Args& args);

}  // namespace command
