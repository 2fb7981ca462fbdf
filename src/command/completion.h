// Shell completion: the `completion` command with one leaf per shell, and the
// hidden request command that the generated scripts call back into.
//
// A script runs `<program> __complete WORD... CURRENT` (or `__completeNoDesc`
// for candidates without descriptions), where WORD... are the words before the
// one being completed and CURRENT is that word so far, possibly empty. The
// program answers on standard output with one candidate per line,
// "name\tdescription" or "name", and a last line ":<directive>", a bit set:
// 1 = nothing can be completed here (the words name no command), 4 = offer no
// file names when there is no candidate.
#pragma once

#include <string>

#include "command/command.h"

namespace command {

inline constexpr const char* kCompleteRequest = "__complete";
inline constexpr const char* kCompleteRequestNoDesc = "__completeNoDesc";

inline constexpr int kDirectiveError = 1;
inline constexpr int kDirectiveNoFiles = 4;

// Adds `completion` (bash, fish, powershell, zsh) and the hidden request
// command to the root, once.
void AddCompletionCommands(Command& root);

// Answers one completion request; `words` as described above.
void AnswerCompletionRequest(Command& root, const Args& words, bool descriptions);

// The script for "bash", "zsh", "fish" or "powershell" for the program named
// `program`; without descriptions it asks for bare candidates.
std::string CompletionScript(const std::string& shell, const std::string& program,
                             bool descriptions);

}  // namespace command
