/*
 * Binds typed flags to caller variables and keeps them in per-command sets. Each Flag records the
 * pointer it writes through and a copy of the variable's value at construction, which it uses as
 * its default. The FlagSet declaring methods store the requested default in the variable first, so
 * that copy is the declared default. Set converts command-line text through ParseInt64 or
 * ParseBool and marks the flag as changed, while DefaultText and DefaultIsZero feed the help text.
 * The set owns its flags, and lookups hand out plain pointers that stay valid as long as the set
 * does.
 */
#include "command/flag.h"

#include "command/number.h"

namespace command {

// The default is read from *target here, so `target` must be non-null and must already hold the
// default when the flag is built.
Flag::Flag(std::string name, std::string shorthand, std::string usage, std::string* target)
    : name_(std::move(name)),
      shorthand_(std::move(shorthand)),
      usage_(std::move(usage)),
      type_(FlagType::kString),
      string_target_(target),
      string_default_(*target) {}

Flag::Flag(std::string name, std::string shorthand, std::string usage, std::int64_t* target)
    : name_(std::move(name)),
      shorthand_(std::move(shorthand)),
      usage_(std::move(usage)),
      type_(FlagType::kInt),
      int_target_(target),
      int_default_(*target) {}

Flag::Flag(std::string name, std::string shorthand, std::string usage, bool* target)
    : name_(std::move(name)),
      shorthand_(std::move(shorthand)),
      usage_(std::move(usage)),
      type_(FlagType::kBool),
      bool_target_(target),
      bool_default_(*target) {}

// On a failed conversion the bound variable and `changed_` are left untouched; only a successful
// store marks the flag as given.
errors::Status Flag::Set(std::string_view value) {
  switch (type_) {
    case FlagType::kString:
      *string_target_ = std::string(value);
      break;
    case FlagType::kInt: {
      auto parsed = ParseInt64(value);
      if (!parsed.ok()) return parsed.error();
      *int_target_ = *parsed;
      break;
    }
    case FlagType::kBool: {
      auto parsed = ParseBool(value);
      if (!parsed.ok()) return parsed.error();
      *bool_target_ = *parsed;
      break;
    }
  }
  changed_ = true;
  return errors::Status::Ok();
}

std::string Flag::DefaultText() const {
  switch (type_) {
    case FlagType::kString:
      return string_default_;
    case FlagType::kInt:
      return std::to_string(int_default_);
    case FlagType::kBool:
      return bool_default_ ? "true" : "false";
  }
  return {};
}

bool Flag::DefaultIsZero() const {
  switch (type_) {
    case FlagType::kString:
      return string_default_.empty();
    case FlagType::kInt:
      return int_default_ == 0;
    case FlagType::kBool:
      return !bool_default_;
  }
  return true;
}

std::string Flag::DisplayName() const {
  // For example, name "output" with shorthand "o" gives "-o, --output", and without a shorthand it
  // gives just "--output".
  return shorthand_.empty() ? "--" + name_ : "-" + shorthand_ + ", --" + name_;
}

// The default is written before the Flag is built because the constructor takes its remembered
// default from *target.
Flag& FlagSet::StringVar(std::string* target, std::string name, std::string shorthand,
                         std::string default_value, std::string usage) {
  *target = std::move(default_value);
  return Add(
      std::make_unique<Flag>(std::move(name), std::move(shorthand), std::move(usage), target));
}

Flag& FlagSet::Int64Var(std::int64_t* target, std::string name, std::string shorthand,
                        std::int64_t default_value, std::string usage) {
  *target = default_value;
  return Add(
      std::make_unique<Flag>(std::move(name), std::move(shorthand), std::move(usage), target));
}

Flag& FlagSet::BoolVar(bool* target, std::string name, std::string shorthand, bool default_value,
                       std::string usage) {
  *target = default_value;
  return Add(
      std::make_unique<Flag>(std::move(name), std::move(shorthand), std::move(usage), target));
}

// The returned reference stays valid when the vector grows, because each flag lives in its own
// heap allocation.
Flag& FlagSet::Add(std::unique_ptr<Flag> flag) {
  flags_.push_back(std::move(flag));
  return *flags_.back();
}

// A linear search in declaration order; when names repeat, the first declared flag wins.
Flag* FlagSet::Lookup(std::string_view name) const {
  for (const auto& flag : flags_) {
    if (flag->name() == name) return flag.get();
  }
  return nullptr;
}

Flag* FlagSet::LookupShorthand(std::string_view shorthand) const {
  // Without this check, an empty query would match every flag declared without a short form.
  if (shorthand.empty()) return nullptr;
  for (const auto& flag : flags_) {
    if (flag->shorthand() == shorthand) return flag.get();
  }
  return nullptr;
}

std::vector<Flag*> FlagSet::All() const {
  std::vector<Flag*> all;
  all.reserve(flags_.size());
  for (const auto& flag : flags_)
    all.push_back(flag.get());
  return all;
}

}  // namespace command
