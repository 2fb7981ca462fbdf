// Running a command line against a command tree.
#pragma once

#include "command/command.h"

namespace command {

// Adds `help`, `completion` and the hidden completion request command to the
// root, finds the command the arguments name, reads its flags and runs it.
// Help, the version line and results go to the tree's standard output. A
// failure is reported on its standard error ("Error: ..." and the usage text,
// or the "Run ... --help" line for an unknown command) and returned, so that
// the caller can repeat the message and end the process with status 1.
errors::Status Execute(Command& root, const Args& args);

// Adds --help/-h to `cmd`, and --version/-v to a root with a version, unless
// the command already has a flag of that name (the short form is left out
// when taken).
void AddDefaultFlags(Command& cmd);

// The unknown-command message for a word at the root, with suggestions.
std::string UnknownCommandMessage(const Command& root, const std::string& word);

}  // namespace command
