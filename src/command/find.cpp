/*
 * Resolves command words. FirstCommandWord skips leading flags and their values to find the next
 * non-flag word. Find matches that word to a child and removes it from the arguments, repeating
 * until it reaches a leaf or an unknown word.
 */
#include "command/find.h"

#include "command/utf8.h"

namespace command {
namespace {

// Whether `cmd` declares a boolean flag by this long name or short form; such
// a flag does not take the next word with it.
bool IsBoolFlag(const Command& cmd, std::string_view name, bool shorthand) {
  for (Flag* flag : cmd.LocalFlags()) {
    if ((shorthand ? flag->shorthand() : flag->name()) == name) {
      return flag->type() == FlagType::kBool;
    }
  }
  return false;
}

bool IsSingleShortForm(std::string_view word) {
  if (word.size() < 2 || word[0] != '-' || word[1] == '-') return false;
  return DecodeRune(word.substr(1)).width == word.size() - 1;
}

}  // namespace

std::size_t FirstCommandWord(const Command& cmd, const Args& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--") return args.size();
    if (word.empty() || word[0] != '-') return i;
    // For {"--format", "json", "get"} with a non-boolean --format, the value is skipped and index
    // 2 is returned. "--format=json" needs no skip.
    if (word.find('=') != std::string::npos) continue;
    const bool long_form = word.size() > 2 && word[1] == '-';
    if ((long_form && !IsBoolFlag(cmd, std::string_view(word).substr(2), false)) ||
        (IsSingleShortForm(word) && !IsBoolFlag(cmd, std::string_view(word).substr(1), true))) {
      ++i;  // the flag's value
    }
  }
  return args.size();
}

FoundCommand Find(Command& root, const Args& args) {
  FoundCommand found{&root, args};
  root.set_called_as(root.Name());
  while (!found.command->Commands().empty()) {
    const std::size_t index = FirstCommandWord(*found.command, found.args);
    if (index == found.args.size()) break;
    Command* child = found.command->FindChild(found.args[index]);
    if (child == nullptr) break;
    child->set_called_as(found.args[index]);
    // Only the command word is removed; the flags around it stay for the chosen command to parse.
    found.args.erase(found.args.begin() + static_cast<std::ptrdiff_t>(index));
    found.command = child;
  }
  return found;
}

}  // namespace command
