// Quoting of texts in messages, in the conventions users of this program see
// in every report: "text" with backslash escapes, 'c' for a single character,
// and [`word` `word`] for a list of words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace command {

// The text in double quotes; double quotes and backslashes get a backslash,
// characters that cannot be printed are escaped (\n, \x01, \u00a0, ...).
std::string Quote(std::string_view text);

// One character in single quotes, escaped like Quote.
std::string QuoteRune(char32_t rune);

// The words in square brackets, separated by blanks, each in back quotes, or
// in double quotes when back quotes cannot hold it.
std::string QuoteWordList(const std::vector<std::string>& words);

// Whether the text can stand between back quotes unchanged.
bool CanBackquote(std::string_view text);

}  // namespace command
