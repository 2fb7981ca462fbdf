// Finding the command that a command line names.
#pragma once

#include <cstddef>

#include "command/command.h"

namespace command {

struct FoundCommand {
  Command* command;
  Args args;  // every word not taken as a command word, flags included
};

// Searches from `root` downwards. At each level flags are passed over (with
// the word after a non-boolean flag written without "="), and the first word
// left must be the exact name or an alias of a sub-command to go one level
// lower; "--" ends the search.
FoundCommand Find(Command& root, const Args& args);

// Index of the first word in `args` that is not a flag or a flag's value, as
// the search sees it at the level of `cmd`; args.size() when there is none.
std::size_t FirstCommandWord(const Command& cmd, const Args& args);

}  // namespace command
