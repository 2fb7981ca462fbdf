/*
 * Builds help and usage texts for commands. IsAvailable, IsListed and ListsSubCommands call one
 * another, so a command without a handler is shown only when some command below it is runnable;
 * the help command is listed but not counted as available. UsageText assembles the use lines,
 * aliases, the sorted sub-command list and two flag tables from FlagTable, and HelpText puts a
 * description in front of it.
 */
#include "command/usage.h"

#include <algorithm>

#include "command/quote.h"

namespace command {
namespace {

constexpr std::size_t kMinNameColumn = 11;
constexpr std::size_t kFlagUsageGap = 3;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string TrimRight(std::string text) {
  while (!text.empty() && IsSpace(text.back()))
    text.pop_back();
  return text;
}

std::string PadRight(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

bool ListsSubCommands(const Command& cmd) {
  for (const Command* child : cmd.Commands()) {
    if (IsListed(*child)) return true;
  }
  return false;
}

std::string FlagLineStart(const Flag& flag) {
  // Six blanks take the place of the indent plus "-s, ", so every "--name" starts in the same
  // column.
  std::string start = flag.shorthand().empty() ? "      --" + flag.name()
                                               : "  -" + flag.shorthand() + ", --" + flag.name();
  // Boolean flags get no type word.
  if (flag.type() == FlagType::kString) start += " string";
  if (flag.type() == FlagType::kInt) start += " int";
  return start;
}

std::string FlagLineUsage(const Flag& flag, std::size_t column) {
  std::string usage;
  // A usage text of several lines continues in the usage column.
  for (const char c : flag.usage()) {
    usage += c;
    if (c == '\n') usage += std::string(column, ' ');
  }
  // String defaults are quoted and others are shown bare: a string defaulting to "out.txt" gets `
  // (default "out.txt")`, while an int defaulting to 8 gets ` (default 8)`.
  if (!flag.DefaultIsZero()) {
    usage += flag.type() == FlagType::kString ? " (default " + Quote(flag.DefaultText()) + ")"
                                              : " (default " + flag.DefaultText() + ")";
  }
  return usage;
}

}  // namespace

bool IsAvailable(const Command& cmd) {
  if (cmd.hidden || cmd.is_help_command) return false;
  return static_cast<bool>(cmd.handler) || ListsSubCommands(cmd);
}

bool IsListed(const Command& cmd) {
  return cmd.is_help_command || IsAvailable(cmd);
}

std::vector<Command*> ListedCommands(const Command& cmd) {
  std::vector<Command*> listed;
  for (Command* child : cmd.Commands()) {
    if (IsListed(*child)) listed.push_back(child);
  }
  // The stable sort keeps the adding order among children with equal names.
  std::stable_sort(listed.begin(), listed.end(),
                   [](const Command* a, const Command* b) { return a->Name() < b->Name(); });
  return listed;
}

std::string UseLine(const Command& cmd) {
  std::string line =
      cmd.Parent() == nullptr ? cmd.use : cmd.Parent()->CommandPath() + " " + cmd.use;
  if (!cmd.disable_flags_in_use_line) line += " [flags]";
  return line;
}

std::string FlagTable(std::vector<Flag*> flags) {
  std::stable_sort(flags.begin(), flags.end(),
                   [](const Flag* a, const Flag* b) { return a->name() < b->name(); });
  std::size_t widest = 0;
  for (const Flag* flag : flags)
    widest = std::max(widest, FlagLineStart(*flag).size());
  // For example, if the widest start is "  -o, --output string" at 21 characters, every usage text
  // begins at column 24.
  const std::size_t column = widest + kFlagUsageGap;
  std::string table;
  for (const Flag* flag : flags) {
    table += PadRight(FlagLineStart(*flag), column) + FlagLineUsage(*flag, column) + "\n";
  }
  // Drops the final newline and the last line's trailing blanks.
  return TrimRight(std::move(table));
}

std::string UsageText(const Command& cmd) {
  const bool lists = ListsSubCommands(cmd);
  std::string text = "Usage:";
  // The runnable line appears only when the command has a handler, and the "[command]" line only
  // when it lists sub-commands.
  if (cmd.handler) text += "\n  " + UseLine(cmd);
  if (lists) text += "\n  " + cmd.CommandPath() + " [command]";
  if (!cmd.aliases.empty()) {
    text += "\n\nAliases:\n  " + cmd.Name();
    for (const std::string& alias : cmd.aliases)
      text += ", " + alias;
  }
  if (lists) {
    // The name column is at least 11 wide and grows with the longest child name, counting children
    // that are not listed.
    std::size_t width = kMinNameColumn;
    for (const Command* child : cmd.Commands())
      width = std::max(width, child->Name().size());
    text += "\n\nAvailable Commands:";
    for (const Command* child : ListedCommands(cmd)) {
      text += "\n  " + PadRight(child->Name(), width) + " " + child->short_description;
    }
  }
  const std::vector<Flag*> local = cmd.LocalFlags();
  if (!local.empty()) text += "\n\nFlags:\n" + FlagTable(local);
  const std::vector<Flag*> inherited = cmd.InheritedFlags();
  if (!inherited.empty()) text += "\n\nGlobal Flags:\n" + FlagTable(inherited);
  if (lists) {
    text += "\n\nUse \"" + cmd.CommandPath() +
            " [command] --help\" for more information about a command.";
  }
  text += "\n";
  return text;
}

std::string HelpText(const Command& cmd) {
  // Trailing whitespace of the description is dropped so that exactly one empty line separates it
  // from "Usage:".
  std::string intro =
      TrimRight(cmd.long_description.empty() ? cmd.short_description : cmd.long_description);
  if (!intro.empty()) intro += "\n\n";
  return intro + UsageText(cmd);
}

}  // namespace command
