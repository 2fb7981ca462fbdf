// Flags: named options of a command, bound to the caller's variables.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"

namespace command {

enum class FlagType { kString, kInt, kBool };

class Flag {
 public:
  Flag(std::string name, std::string shorthand, std::string usage, std::string* target);
  Flag(std::string name, std::string shorthand, std::string usage, std::int64_t* target);
  Flag(std::string name, std::string shorthand, std::string usage, bool* target);

  const std::string& name() const { return name_; }
  // One character (UTF-8), or empty when the flag has no short form.
  const std::string& shorthand() const { return shorthand_; }
  const std::string& usage() const { return usage_; }
  FlagType type() const { return type_; }

  // Whether the flag stood on the command line (even with an empty value).
  bool changed() const { return changed_; }
  bool required() const { return required_; }
  void set_required(bool required) { required_ = required; }

  // Converts and stores a value given on the command line; the error is the
  // conversion's reason alone.
  errors::Status Set(std::string_view value);

  // The bound boolean; false for flags of other types.
  bool BoolValue() const { return type_ == FlagType::kBool && *bool_target_; }

  // The default as help shows it, and whether it is the type's zero value.
  std::string DefaultText() const;
  bool DefaultIsZero() const;

  // "--name", or "-s, --name" when the flag has a short form.
  std::string DisplayName() const;

 private:
  std::string name_;
  std::string shorthand_;
  std::string usage_;
  FlagType type_;
  std::string* string_target_ = nullptr;
  std::int64_t* int_target_ = nullptr;
  bool* bool_target_ = nullptr;
  std::string string_default_;
  std::int64_t int_default_ = 0;
  bool bool_default_ = false;
  bool changed_ = false;
  bool required_ = false;
};

// The flags of one kind (local or persistent) of one command, in the order
// they were declared. Declaring stores the default in the bound variable.
class FlagSet {
 public:
  Flag& StringVar(std::string* target, std::string name, std::string shorthand,
                  std::string default_value, std::string usage);
  Flag& Int64Var(std::int64_t* target, std::string name, std::string shorthand,
                 std::int64_t default_value, std::string usage);
  Flag& BoolVar(bool* target, std::string name, std::string shorthand, bool default_value,
                std::string usage);

  Flag* Lookup(std::string_view name) const;
  Flag* LookupShorthand(std::string_view shorthand) const;
  std::vector<Flag*> All() const;
  bool empty() const { return flags_.empty(); }

 private:
  Flag& Add(std::unique_ptr<Flag> flag);

  std::vector<std::unique_ptr<Flag>> flags_;
};

}  // namespace command
