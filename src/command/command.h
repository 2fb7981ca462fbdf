// A command of a command-line program: a node of the command tree.
//
// A command with a handler is a leaf; one without is a group, and running it
// shows its help. Handlers are called only after the flags were read, --help
// was not asked for, the argument check passed and every required flag was
// given; they receive the command itself and the positional arguments (the
// words left after the command words, flags and their values taken out), write
// their result to standard output and return success or one error.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "command/flag.h"
#include "command/flag_parse.h"
#include "errors/error.h"

namespace command {

class Command;

using Handler = std::function<errors::Status(Command& cmd, const Args& args)>;
using ArgCheck = std::function<errors::Status(const Command& cmd, const Args& args)>;

class Command {
 public:
  // `use`: the name, optionally followed by a blank and a hint on the
  // arguments ("get <transaction-id>").
  explicit Command(std::string use);
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  std::string use;
  std::vector<std::string> aliases;
  std::string short_description;
  std::string long_description;
  bool hidden = false;
  Handler handler;
  ArgCheck arg_check;
  std::string version;  // the root only; empty means no --version flag
  // The usage line leaves out " [flags]".
  bool disable_flags_in_use_line = false;
  // The handler receives the words after the command words untouched.
  bool disable_flag_parsing = false;
  // Set on the `help` command that the framework adds to the root.
  bool is_help_command = false;

  // The text of `use` before its first blank.
  std::string Name() const;
  // Names of the ancestors and this one, primary names only, joined by blanks.
  std::string CommandPath() const;
  // The name or alias that selected this command in the last search.
  const std::string& CalledAs() const { return called_as_; }
  void set_called_as(std::string name) { called_as_ = std::move(name); }

  Command* Parent() const { return parent_; }
  Command& Root();
  bool HasNameOrAlias(std::string_view word) const;

  // Adds a sub-command; the parent takes ownership.
  Command& AddCommand(std::unique_ptr<Command> child);
  // Sub-commands in the order they were added.
  std::vector<Command*> Commands() const;
  // The sub-command named `word` (its name or an alias, compared exactly).
  Command* FindChild(std::string_view word) const;

  // Flags of this command only, and flags inherited by every command below.
  FlagSet& Flags() { return local_flags_; }
  FlagSet& PersistentFlags() { return persistent_flags_; }
  // This command's own flags: local, then its persistent ones.
  std::vector<Flag*> LocalFlags() const;
  // Persistent flags of the ancestors, nearest first.
  std::vector<Flag*> InheritedFlags() const;
  // Everything the command accepts on its command line.
  std::vector<Flag*> AllFlags() const;
  // Marks a local flag as required; false when there is no such flag.
  bool MarkFlagRequired(std::string_view name);

  // Where this tree writes help, reports and scripts (set on the root).
  void SetOutput(std::FILE* out, std::FILE* err);
  std::FILE* Out();
  std::FILE* Err();

  // Storage for the flags the framework adds (--help, --version).
  bool help_requested = false;
  bool version_requested = false;

 private:
  FlagSet local_flags_;
  FlagSet persistent_flags_;
  std::vector<std::unique_ptr<Command>> children_;
  Command* parent_ = nullptr;
  std::string called_as_;
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

}  // namespace command
