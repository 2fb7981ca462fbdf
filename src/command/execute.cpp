/*
 * Drives one invocation. Execute adds the built-in commands, resolves the command words with Find,
 * rejects an unknown command word at the root and passes the rest to Run. Run adds --help and
 * --version and parses the flags. It then acts in a fixed order: help, version, group help,
 * argument check, required flags and finally the handler.
 */
#include "command/execute.h"

#include <algorithm>
#include <string>

#include "command/completion.h"
#include "command/find.h"
#include "command/help_command.h"
#include "command/quote.h"
#include "command/suggest.h"
#include "command/usage.h"
#include "command/write.h"

namespace command {
namespace {

bool FlagIsSet(const Command& cmd, std::string_view name) {
  const Flag* flag = FindFlag(cmd.AllFlags(), name);
  // A name with no matching flag counts as not set.
  return flag != nullptr && flag->BoolValue();
}

errors::Status CheckRequiredFlags(const Command& cmd) {
  std::vector<std::string> missing;
  for (const Flag* flag : cmd.AllFlags()) {
    if (flag->required() && !flag->changed()) missing.push_back(flag->name());
  }
  if (missing.empty()) return errors::Status::Ok();
  // The names are sorted so the message is stable, for example: required flag(s) "id", "org" not
  // set.
  std::sort(missing.begin(), missing.end());
  std::string names;
  for (const std::string& name : missing)
    names += (names.empty() ? "" : "\", \"") + name;
  return errors::Error("required flag(s) \"" + names + "\" not set");
}

errors::Status Run(Command& cmd, const Args& args) {
  AddDefaultFlags(cmd);
  // With flag parsing off, even --help reaches the handler. A group without a handler still goes
  // on to ParseFlags.
  if (cmd.disable_flag_parsing && cmd.handler) return cmd.handler(cmd, args);
  auto positional = ParseFlags(cmd.AllFlags(), args);
  if (!positional.ok()) return positional.error();
  if (FlagIsSet(cmd, "help")) {
    Write(cmd.Out(), HelpText(cmd));
    return errors::Status::Ok();
  }
  if (cmd.Parent() == nullptr && !cmd.version.empty() && FlagIsSet(cmd, "version")) {
    Write(cmd.Out(), cmd.Name() + " version " + cmd.version + "\n");
    return errors::Status::Ok();
  }
  if (!cmd.handler) {
    Write(cmd.Out(), HelpText(cmd));
    return errors::Status::Ok();
  }
  // Arguments are checked before required flags, so a wrong argument count is the error reported
  // first.
  if (cmd.arg_check) {
    errors::Status status = cmd.arg_check(cmd, *positional);
    if (!status.ok()) return status;
  }
  errors::Status status = CheckRequiredFlags(cmd);
  if (!status.ok()) return status;
  return cmd.handler(cmd, *positional);
}

bool HasFlagNamed(const Command& cmd, std::string_view name) {
  return FindFlag(cmd.AllFlags(), name) != nullptr;
}

std::string FreeShorthand(const Command& cmd, std::string shorthand) {
  return FindShorthand(cmd.AllFlags(), shorthand) == nullptr ? shorthand : std::string();
}

}  // namespace

void AddDefaultFlags(Command& cmd) {
  if (!HasFlagNamed(cmd, "help")) {
    // When -h is already taken, for example by a -h for --host, FreeShorthand returns an empty
    // string and --help gets no short form.
    cmd.Flags().BoolVar(&cmd.help_requested, "help", FreeShorthand(cmd, "h"), false,
                        "help for " + cmd.Name());
  }
  if (cmd.Parent() == nullptr && !cmd.version.empty() && !HasFlagNamed(cmd, "version")) {
    cmd.Flags().BoolVar(&cmd.version_requested, "version", FreeShorthand(cmd, "v"), false,
                        "version for " + cmd.Name());
  }
}

std::string UnknownCommandMessage(const Command& root, const std::string& word) {
  return "unknown command " + Quote(word) + " for " + Quote(root.CommandPath()) +
         SuggestionsText(root, word);
}

errors::Status Execute(Command& root, const Args& args) {
  AddHelpCommand(root);
  AddCompletionCommands(root);
  FoundCommand found = Find(root, args);
  // Only a root with sub-commands can have an unknown command word. At a root without them, a
  // leftover word is a positional argument.
  if (found.command == &root && !root.Commands().empty()) {
    const std::size_t index = FirstCommandWord(root, found.args);
    if (index < found.args.size()) {
      const std::string message = UnknownCommandMessage(root, found.args[index]);
      Write(root.Err(), "Error: " + message + "\n");
      Write(root.Err(), "Run '" + root.CommandPath() + " --help' for usage.\n");
      return errors::Error(message);
    }
  }
  errors::Status status = Run(*found.command, found.args);
  if (!status.ok()) {
    Write(root.Err(), "Error: " + status.error().Message() + "\n");
    // Both messages go to the root's error stream, but the usage text shown is that of the command
    // that failed.
    Write(root.Err(), UsageText(*found.command) + "\n");
  }
  return status;
}

}  // namespace command
