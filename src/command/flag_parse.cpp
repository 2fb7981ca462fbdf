/*
 * Reads flags out of a command line and writes them into their bound variables. ParseFlags walks
 * the words with one index, `next`, which it shares by reference with ParseLong and
 * ParseShortGroup, so a flag that needs a value can take the following word and the walk skips it.
 * Values pass through SetValue, which wraps a conversion failure as `invalid argument "abc" for
 * "-n, --num" flag: strconv.ParseInt: parsing "abc": invalid syntax`. The first error stops the
 * walk, and flags set before it keep their new values.
 */
#include "command/flag_parse.h"

#include "command/quote.h"
#include "command/utf8.h"

namespace command {
namespace {

errors::Status SetValue(Flag& flag, std::string_view value) {
  errors::Status status = flag.Set(value);
  if (status.ok()) return status;
  return errors::Error("invalid argument " + Quote(value) + " for " + Quote(flag.DisplayName()) +
                       " flag: " + status.error().Message());
}

// The message uses the long name even when the flag was written in its short form.
errors::Error NeedsArgument(const Flag& flag) {
  return errors::Error("flag needs an argument: --" + flag.name());
}

// One word starting with "--"; `next` is the index of the following word,
// advanced when the flag takes it as its value.
errors::Status ParseLong(const std::vector<Flag*>& flags, const std::string& word, const Args& args,
                         std::size_t& next) {
  const std::string_view body = std::string_view(word).substr(2);
  // Rejects "---x" and "--=x". `body` is never empty here, because ParseFlags handles a bare "--"
  // before calling.
  if (body[0] == '-' || body[0] == '=') return errors::Error("bad flag syntax: " + word);
  const std::size_t equals = body.find('=');
  const std::string_view name = body.substr(0, equals);
  Flag* flag = FindFlag(flags, name);
  if (flag == nullptr) return errors::Error("unknown flag: --" + std::string(name));
  if (equals != std::string_view::npos) return SetValue(*flag, body.substr(equals + 1));
  // A boolean long flag without "=" never takes the next word, so "--verbose false" sets true and
  // leaves "false" as a positional argument.
  if (flag->type() == FlagType::kBool) return SetValue(*flag, "true");
  if (next >= args.size()) return NeedsArgument(*flag);
  return SetValue(*flag, args[next++]);
}

// One word starting with a single "-": a group of short forms.
errors::Status ParseShortGroup(const std::vector<Flag*>& flags, const std::string& word,
                               const Args& args, std::size_t& next) {
  std::string_view letters = std::string_view(word).substr(1);
  while (!letters.empty()) {
    // Shorthands are compared as whole UTF-8 characters, so a multi-byte short form matches as one
    // letter.
    const DecodedRune letter = DecodeRune(letters);
    const std::string_view shorthand = letters.substr(0, letter.width);
    Flag* flag = FindShorthand(flags, shorthand);
    if (flag == nullptr) {
      return errors::Error("unknown shorthand flag: " + QuoteRune(letter.rune) + " in -" +
                           std::string(letters));
    }
    const std::string_view rest = letters.substr(letter.width);
    // "-n=5" gives "5", but a lone "=" after the letter is not read this way.
    if (rest.size() > 1 && rest[0] == '=') return SetValue(*flag, rest.substr(1));
    // Boolean letters chain: "-vx" sets both flags, and the loop ends normally only when every
    // letter was boolean.
    if (flag->type() == FlagType::kBool) {
      errors::Status status = SetValue(*flag, "true");
      if (!status.ok()) return status;
      letters = rest;
      continue;
    }
    // A non-boolean letter takes the rest of the word as its value, so "-vn5" sets v and gives n
    // the value "5"; with nothing left, it takes the next word.
    if (!rest.empty()) return SetValue(*flag, rest);
    if (next >= args.size()) return NeedsArgument(*flag);
    return SetValue(*flag, args[next++]);
  }
  return errors::Status::Ok();
}

}  // namespace

Flag* FindFlag(const std::vector<Flag*>& flags, std::string_view name) {
  for (Flag* flag : flags) {
    if (flag->name() == name) return flag;
  }
  return nullptr;
}

Flag* FindShorthand(const std::vector<Flag*>& flags, std::string_view shorthand) {
  if (shorthand.empty()) return nullptr;
  for (Flag* flag : flags) {
    if (flag->shorthand() == shorthand) return flag;
  }
  return nullptr;
}

errors::Result<Args> ParseFlags(const std::vector<Flag*>& flags, const Args& args) {
  Args positional;
  std::size_t next = 0;
  while (next < args.size()) {
    const std::string& word = args[next++];
    if (word.size() < 2 || word[0] != '-') {
      positional.push_back(word);  // includes "" and a lone "-"
      continue;
    }
    if (word == "--") {
      // Everything after "--" is positional exactly as written, even words that begin with "-".
      positional.insert(positional.end(), args.begin() + static_cast<std::ptrdiff_t>(next),
                        args.end());
      break;
    }
    errors::Status status = word[1] == '-' ? ParseLong(flags, word, args, next)
                                           : ParseShortGroup(flags, word, args, next);
    if (!status.ok()) return status.error();
  }
  return positional;
}

}  // namespace command
