/*
 * Offers sub-command names that are close to a mistyped word. SuggestionsFor compares the
 * lower-cased word against each available child's lower-cased name, by edit distance or by prefix,
 * and SuggestionsText formats the matches for an error message.
 */
#include "command/suggest.h"

#include <algorithm>
#include <numeric>

#include "command/usage.h"

namespace command {
namespace {

constexpr std::size_t kMaxDistance = 2;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Only ASCII letters are lowered; other bytes are compared as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

// Keeps a single row of the table, with `diagonal` holding the previous row's value one column to
// the left; "kitten" and "sitting" give 3.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t replace = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, replace});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::vector<std::string> SuggestionsFor(const Command& cmd, std::string_view typed) {
  const std::string word = Lower(typed);
  std::vector<std::string> names;
  for (const Command* child : cmd.Commands()) {
    if (!IsAvailable(*child)) continue;
    const std::string name = Lower(child->Name());
    // "statsu" is 2 replacements away from "status" and is offered, and "st" is offered as a
    // prefix. An empty word is a prefix of every name, so every available child matches.
    if (EditDistance(name, word) <= kMaxDistance || name.starts_with(word)) {
      names.push_back(child->Name());
    }
  }
  return names;
}

std::string SuggestionsText(const Command& cmd, std::string_view typed) {
  const std::vector<std::string> names = SuggestionsFor(cmd, typed);
  if (names.empty()) return {};
  std::string text = "\n\nDid you mean this?\n";
  for (const std::string& name : names)
    text += "\t" + name + "\n";
  return text;
}

}  // namespace command
