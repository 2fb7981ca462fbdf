// Checks of the number of positional arguments.
#pragma once

#include "command/command.h"

namespace command {

// Exactly n arguments: "accepts %d arg(s), received %d".
ArgCheck ExactArgs(int n);

// No argument at all: "unknown command %q for %q" with the first word and the
// command path.
ArgCheck NoArgs();

}  // namespace command
