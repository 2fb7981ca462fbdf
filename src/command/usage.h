// Help and usage texts.
#pragma once

#include <string>
#include <vector>

#include "command/command.h"

namespace command {

// Shown in lists of commands and offered as a suggestion or completion: not
// hidden, and either runnable or listing sub-commands of its own. The `help`
// command is listed but never suggested, so it does not count here.
bool IsAvailable(const Command& cmd);
// IsAvailable, or the `help` command.
bool IsListed(const Command& cmd);
// The listed sub-commands, sorted by name in byte order.
std::vector<Command*> ListedCommands(const Command& cmd);

// "parent path" + " " + use + " [flags]" (the last part unless disabled).
std::string UseLine(const Command& cmd);

// One line per flag, sorted by name; usage texts start in one column, three
// blanks after the longest "  -s, --name type" beginning.
std::string FlagTable(std::vector<Flag*> flags);

// The usage text, ending in a newline.
std::string UsageText(const Command& cmd);

// The long (or else one-line) description and an empty line when there is
// one, then the usage text.
std::string HelpText(const Command& cmd);

}  // namespace command
