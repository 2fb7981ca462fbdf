/*
 * Implements the command tree. Each parent owns its children through unique_ptr and sets their raw
 * parent pointer, and the path, root and flag queries walk that pointer upward. Every command has
 * two flag sets, local and persistent. The flag views join those two sets and then add the
 * ancestors' persistent flags that a nearer declaration does not hide. Output streams are stored
 * only on the root and read through Root(), with stdout and stderr used when they are unset.
 */
#include "command/command.h"

namespace command {

Command::Command(std::string use_line) : use(std::move(use_line)) {}

std::string Command::Name() const {
  // With no blank, find returns npos and substr keeps the whole string: "get <id>" gives "get",
  // and "version" gives "version".
  return use.substr(0, use.find(' '));
}

std::string Command::CommandPath() const {
  return parent_ == nullptr ? Name() : parent_->CommandPath() + " " + Name();
}

Command& Command::Root() {
  return parent_ == nullptr ? *this : parent_->Root();
}

bool Command::HasNameOrAlias(std::string_view word) const {
  if (Name() == word) return true;
  for (const std::string& alias : aliases) {
    if (alias == word) return true;
  }
  return false;
}

Command& Command::AddCommand(std::unique_ptr<Command> child) {
  // parent_ is set before the move so the child reaches Root() and CommandPath(). The returned
  // reference stays valid when the vector grows, because the unique_ptr keeps the object where it
  // is.
  child->parent_ = this;
  children_.push_back(std::move(child));
  return *children_.back();
}

std::vector<Command*> Command::Commands() const {
  std::vector<Command*> all;
  all.reserve(children_.size());
  for (const auto& child : children_)
    all.push_back(child.get());
  return all;
}

Command* Command::FindChild(std::string_view word) const {
  for (const auto& child : children_) {
    if (child->HasNameOrAlias(word)) return child.get();
  }
  return nullptr;
}

std::vector<Flag*> Command::LocalFlags() const {
  std::vector<Flag*> flags = local_flags_.All();
  for (Flag* flag : persistent_flags_.All())
    flags.push_back(flag);
  return flags;
}

std::vector<Flag*> Command::InheritedFlags() const {
  std::vector<Flag*> flags;
  for (const Command* up = parent_; up != nullptr; up = up->parent_) {
    for (Flag* flag : up->persistent_flags_.All()) {
      // A nearer declaration of the same name hides a farther one.
      bool hidden_by_nearer = local_flags_.Lookup(flag->name()) != nullptr ||
                              persistent_flags_.Lookup(flag->name()) != nullptr;
      // A name already taken from a nearer ancestor is skipped as well. If both the root and a
      // group declare --config, a leaf under the group sees only the group's flag.
      for (const Flag* seen : flags)
        hidden_by_nearer |= seen->name() == flag->name();
      if (!hidden_by_nearer) flags.push_back(flag);
    }
  }
  return flags;
}

std::vector<Flag*> Command::AllFlags() const {
  std::vector<Flag*> flags = LocalFlags();
  for (Flag* flag : InheritedFlags())
    flags.push_back(flag);
  return flags;
}

bool Command::MarkFlagRequired(std::string_view name) {
  Flag* flag = local_flags_.Lookup(name);
  if (flag == nullptr) flag = persistent_flags_.Lookup(name);
  if (flag == nullptr) return false;
  flag->set_required(true);
  return true;
}

void Command::SetOutput(std::FILE* out, std::FILE* err) {
  out_ = out;
  err_ = err;
}

std::FILE* Command::Out() {
  Command& root = Root();
  return root.out_ != nullptr ? root.out_ : stdout;
}

std::FILE* Command::Err() {
  Command& root = Root();
  return root.err_ != nullptr ? root.err_ : stderr;
}

}  // namespace command
