// Feeds arbitrary command lines (arguments separated by NUL bytes) to the
// command-line framework on a tree with every kind of flag, group, alias,
// argument check and required flag; handlers do nothing. Completion requests
// and help are reached through the same input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command/arg_checks.h"
#include "command/command.h"
#include "command/execute.h"

namespace {

// Storage that the flags write into. A fresh instance for each input keeps one run's parsed values
// from reaching the next run.
struct Values {
  std::string format = "json";
  std::string text;
  std::int64_t number = 0;
  bool flag = false;
};

// A runnable command whose handler returns Ok at once, so a run exercises only parsing, checks and
// dispatch.
std::unique_ptr<command::Command> Leaf(const std::string& use) {
  auto leaf = std::make_unique<command::Command>(use);
  leaf->short_description = "leaf " + use;
  leaf->handler = [](command::Command&, const command::Args&) { return errors::Status::Ok(); };
  return leaf;
}

// The tree has three levels: root, group (also reachable as g) and nested. Its leaves carry
// required flags, an exact argument count, or no constraints at all.
std::unique_ptr<command::Command> BuildTree(Values& v) {
  auto root = std::make_unique<command::Command>("prog");
  root->short_description = "Fuzzed program";
  root->version = "1.0";
  root->PersistentFlags().StringVar(&v.format, "format", "", "json", "Output format");

  auto group = std::make_unique<command::Command>("group");
  group->aliases = {"g"};
  group->short_description = "A group";
  auto list = Leaf("list");
  list->Flags().StringVar(&v.text, "text", "t", "", "Text");
  list->Flags().Int64Var(&v.number, "number", "n", 20, "Number");
  list->Flags().BoolVar(&v.flag, "flag", "f", false, "Flag");
  // list succeeds only when both text and number are given, so some inputs reach the
  // missing-required-flag path.
  list->MarkFlagRequired("text");
  list->MarkFlagRequired("number");
  group->AddCommand(std::move(list));
  auto get = Leaf("get <id>");
  // get takes exactly one positional argument, so any other count reaches the argument-check
  // failure.
  get->arg_check = command::ExactArgs(1);
  group->AddCommand(std::move(get));
  auto nested = std::make_unique<command::Command>("nested");
  nested->short_description = "A nested group";
  nested->AddCommand(Leaf("check"));
  group->AddCommand(std::move(nested));
  root->AddCommand(std::move(group));
  root->AddCommand(Leaf("other"));
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Opened once for the whole process. Output and error text are both sent here, so help and error
  // messages are discarded.
  static std::FILE* sink = std::fopen("/dev/null", "w");
  command::Args args;
  std::string word;
  // NUL bytes split the words, and consecutive NULs give empty arguments: the bytes a,0,0,b give
  // "a", "", "b".
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  // The last word is pushed even when it is empty, so a trailing NUL yields a trailing empty
  // argument, while empty input yields no arguments at all.
  if (size > 0) args.push_back(word);

  Values values;
  auto root = BuildTree(values);
  root->SetOutput(sink, sink);
  (void)command::Execute(*root, args);
  return 0;
}
