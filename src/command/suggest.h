// Suggestions for a mistyped command name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "command/command.h"

namespace command {

// Edit distance (insertions, deletions and replacements each count 1).
std::size_t EditDistance(std::string_view a, std::string_view b);

// Listed sub-commands of `cmd` (never `help`) whose lower-case name is at
// most 2 edits from the lower-case word or begins with it; in adding order.
std::vector<std::string> SuggestionsFor(const Command& cmd, std::string_view typed);

// "\n\nDid you mean this?\n\tname\n..." or an empty text.
std::string SuggestionsText(const Command& cmd, std::string_view typed);

}  // namespace command
