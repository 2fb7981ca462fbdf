/*
 * Adds a `help [command]` child to the root, at most once. Its handler resolves its arguments from
 * the root with Find and prints that command's help text to the root's standard output.
 */
#include "command/help_command.h"

#include <string>

#include "command/execute.h"
#include "command/find.h"
#include "command/quote.h"
#include "command/usage.h"
#include "command/write.h"

namespace command {
namespace {

errors::Status ShowHelp(Command& self, const Args& args) {
  Command& root = self.Root();
  FoundCommand found = Find(root, args);
  // If Find stops at the root with a command word still left, the first word named no sub-command.
  // With no arguments, Find also stops at the root but nothing is left, so the root's own help is
  // shown.
  if (found.command == &root && FirstCommandWord(root, found.args) < found.args.size()) {
    Write(root.Err(), "Unknown help topic " + QuoteWordList(args) + "\n");
    AddDefaultFlags(root);
    Write(root.Err(), UsageText(root));
    return errors::Status::Ok();
  }
  AddDefaultFlags(*found.command);
  Write(root.Out(), HelpText(*found.command));
  return errors::Status::Ok();
}

}  // namespace

void AddHelpCommand(Command& root) {
  for (const Command* child : root.Commands()) {
    if (child->is_help_command) return;
  }
  auto help = std::make_unique<Command>("help [command]");
  help->short_description = "Help about any command";
  help->long_description = "Help provides help for any command in the application.\nSimply type " +
                           root.Name() + " help [path to command] for full details.";
  help->is_help_command = true;
  help->handler = ShowHelp;
  root.AddCommand(std::move(help));
}

}  // namespace command
