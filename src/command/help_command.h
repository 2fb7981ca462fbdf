// The `help` command of the root.
#pragma once

#include "command/command.h"

namespace command {

// Adds `help [command]` to the root, once. It shows the help of the command
// its arguments name; an unknown first word gives "Unknown help topic" and
// the root's usage text on standard error, and still succeeds.
void AddHelpCommand(Command& root);

}  // namespace command
