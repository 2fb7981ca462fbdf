// A small synthetic command tree and a way to run it in-process with its
// output captured.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command/arg_checks.h"
#include "command/command.h"
#include "command/execute.h"

namespace command_test {

struct Outcome {
  errors::Status status;
  std::string out;
  std::string err;
};

// prog (version 1.2, persistent --format and --level)
//   alpha (alias al): run <x> (exactly one argument), go (bool --fast,
//         required --zeta and --beta)
//   beta: a leaf
//   secret-hidden-command: hidden leaf, longer than every other name
//   empty: a group without leaves, so never listed
struct Tree {
  std::unique_ptr<command::Command> root = std::make_unique<command::Command>("prog");
  std::string format;
  std::int64_t level = 0;
  bool fast = false;
  std::string zeta, beta;
  std::vector<std::string> ran;  // "<command path>: args..."

  Tree() {
    root->short_description = "Demo program";
    root->version = "1.2";
    root->PersistentFlags().StringVar(&format, "format", "", "json", "Output format");
    root->PersistentFlags().Int64Var(&level, "level", "", 0, "Detail level");

    auto alpha = std::make_unique<command::Command>("alpha");
    alpha->aliases = {"al"};
    alpha->short_description = "Alpha things";
    auto run = Leaf("run <x>", "Run one x");
    run->arg_check = command::ExactArgs(1);
    alpha->AddCommand(std::move(run));
    auto go = Leaf("go", "Go fast");
    go->Flags().BoolVar(&fast, "fast", "f", false, "Go faster");
    go->Flags().StringVar(&zeta, "zeta", "", "", "Last letter");
    go->Flags().StringVar(&beta, "beta", "", "", "Second letter");
    go->MarkFlagRequired("zeta");
    go->MarkFlagRequired("beta");
    alpha->AddCommand(std::move(go));
    root->AddCommand(std::move(alpha));

    root->AddCommand(Leaf("beta", "Beta leaf"));
    auto secret = Leaf("secret-hidden-command", "Hidden");
    secret->hidden = true;
    root->AddCommand(std::move(secret));
    auto empty = std::make_unique<command::Command>("empty");
    empty->short_description = "Nothing inside";
    root->AddCommand(std::move(empty));
  }

  std::unique_ptr<command::Command> Leaf(const std::string& use, const std::string& description) {
    auto leaf = std::make_unique<command::Command>(use);
    leaf->short_description = description;
    leaf->handler = [this](command::Command& cmd, const command::Args& args) -> errors::Status {
      std::string line = cmd.CommandPath() + ":";
      for (const std::string& arg : args)
        line += " " + arg;
      ran.push_back(line);
      if (!args.empty() && args[0] == "fail") return errors::Error("it failed");
      return errors::Status::Ok();
    };
    return leaf;
  }

  Outcome Execute(const std::vector<std::string>& args) {
    char* out_buf = nullptr;
    char* err_buf = nullptr;
    std::size_t out_len = 0, err_len = 0;
    std::FILE* out = open_memstream(&out_buf, &out_len);
    std::FILE* err = open_memstream(&err_buf, &err_len);
    root->SetOutput(out, err);
    Outcome outcome{command::Execute(*root, args), "", ""};
    std::fclose(out);
    std::fclose(err);
    outcome.out.assign(out_buf, out_len);
    outcome.err.assign(err_buf, err_len);
    std::free(out_buf);
    std::free(err_buf);
    return outcome;
  }
};

}  // namespace command_test
