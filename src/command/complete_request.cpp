/*
 * Answers one completion request. The last word is split off as the partial word, and Find
 * resolves the words before it to a command. Collect then gathers flag names, sub-command names or
 * required flags as candidates. Flags are parsed first so that those already given are marked
 * changed and are not offered again. The candidates go to the root's output, one per line,
 * followed by a directive line.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "command/completion.h"
#include "command/execute.h"
#include "command/find.h"
#include "command/usage.h"
#include "command/utf8.h"
#include "command/write.h"

namespace command {
namespace {

struct Candidate {
  std::string name;
  std::string description;
};

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// Whether the last word is a flag that takes the word being completed as its
// value ("--format <TAB>").
bool AwaitsFlagValue(const Command& cmd, const Args& args) {
  if (args.empty()) return false;
  const std::string& last = args.back();
  // A word with '=' already carries its value, and a lone "-" is too short to name a flag.
  if (last.size() < 2 || last[0] != '-' || last.find('=') != std::string::npos) return false;
  const std::vector<Flag*> flags = cmd.AllFlags();
  const Flag* flag = nullptr;
  if (last[1] == '-') {
    flag = FindFlag(flags, std::string_view(last).substr(2));
  } else if (DecodeRune(std::string_view(last).substr(1)).width == last.size() - 1) {
    flag = FindShorthand(flags, std::string_view(last).substr(1));
  }
  return flag != nullptr && flag->type() != FlagType::kBool;
}

void AddFlagCandidates(const Command& cmd, const std::string& partial,
                       std::vector<Candidate>& out) {
  std::vector<Flag*> flags = cmd.AllFlags();
  std::stable_sort(flags.begin(), flags.end(),
                   [](const Flag* a, const Flag* b) { return a->name() < b->name(); });
  for (const Flag* flag : flags) {
    // changed() was set by ParseFlags in Collect, so flags already on the line are not offered
    // again.
    if (flag->changed()) continue;
    const std::string long_form = "--" + flag->name();
    if (long_form.starts_with(partial)) out.push_back({long_form, FirstLine(flag->usage())});
    const std::string short_form = "-" + flag->shorthand();
    // Short forms are offered only while the partial word could still become one: "-" matches
    // "-o", but "--" does not.
    if (!flag->shorthand().empty() && !partial.starts_with("--") &&
        short_form.starts_with(partial)) {
      out.push_back({short_form, FirstLine(flag->usage())});
    }
  }
}

void AddRequiredFlagCandidates(const Command& cmd, std::vector<Candidate>& out) {
  std::vector<Flag*> flags = cmd.AllFlags();
  std::stable_sort(flags.begin(), flags.end(),
                   [](const Flag* a, const Flag* b) { return a->name() < b->name(); });
  for (const Flag* flag : flags) {
    if (flag->required() && !flag->changed()) {
      out.push_back({"--" + flag->name(), FirstLine(flag->usage())});
    }
  }
}

// Candidates for the word `partial` after the command line `typed`; false when
// the words name no command.
bool Collect(Command& root, const Args& typed, const std::string& partial,
             std::vector<Candidate>& out) {
  FoundCommand found = Find(root, typed);
  Command& cmd = *found.command;
  // A word left at the root that names no command means the line cannot be completed, so the error
  // directive is sent.
  if (&cmd == &root && FirstCommandWord(root, found.args) < found.args.size()) return false;
  AddDefaultFlags(cmd);
  if (cmd.disable_flag_parsing) return true;
  auto positional = ParseFlags(cmd.AllFlags(), found.args);  // marks the flags already given
  if (AwaitsFlagValue(cmd, found.args)) return true;
  if (partial.starts_with("-")) {
    AddFlagCandidates(cmd, partial, out);
    return true;
  }
  // `help` completes command paths.
  Command* target = &cmd;
  // For `help`, the remaining positional words are resolved again from the root, so "help tx
  // <TAB>" lists the children of tx.
  if (cmd.is_help_command && positional.ok()) target = Find(root, *positional).command;
  for (const Command* child : ListedCommands(*target)) {
    if (child->Name().starts_with(partial))
      out.push_back({child->Name(), child->short_description});
  }
  // Required flags are suggested only at a leaf, when nothing has been typed yet.
  if (target == &cmd && ListedCommands(cmd).empty() && partial.empty()) {
    AddRequiredFlagCandidates(cmd, out);
  }
  return true;
}

}  // namespace

void AnswerCompletionRequest(Command& root, const Args& words, bool descriptions) {
  Args typed = words;
  std::string partial;
  if (!typed.empty()) {
    partial = std::move(typed.back());
    typed.pop_back();
  }
  std::vector<Candidate> candidates;
  const bool understood = Collect(root, typed, partial, candidates);
  std::string answer;
  for (const Candidate& candidate : candidates) {
    answer += candidate.name;
    if (descriptions && !candidate.description.empty()) {
      answer += '\t';
      answer += candidate.description;
    }
    answer += '\n';
  }
  answer += ':';
  // For two candidates and a known command with descriptions off, the answer is "a\nb\n:4\n".
  answer += std::to_string(understood ? kDirectiveNoFiles : kDirectiveError);
  answer += '\n';
  Write(root.Out(), answer);
}

}  // namespace command
