/*
 * Builds the `completion` group, with one leaf per shell, and the hidden request command that the
 * generated scripts call back into. Each leaf prints the script from CompletionScript, using the
 * root's name at the time AddCompletionCommands runs. Its long description explains how to load
 * that script. The request command turns off flag parsing, so every word reaches
 * AnswerCompletionRequest untouched.
 */
#include <memory>
#include <string>

#include "command/arg_checks.h"
#include "command/completion.h"
#include "command/write.h"

namespace command {
namespace {

std::string LongDescription(const std::string& shell, const std::string& program) {
  // This is the command a user types to print the script, for example "tool completion zsh"; every
  // loading example below reuses it.
  const std::string generate = program + " completion " + shell;
  std::string text =
      "Write a " + shell + " script that completes the commands and flags of " + program + ".\n\n";
  if (shell == "bash") {
    text +=
        "The script relies on the 'bash-completion' package; install it with the system's\n"
        "package manager first if it is missing.\n\n"
        "To load it into the current shell:\n\n  source <(" +
        generate +
        ")\n\n"
        "To load it into every new shell, save it once.\n"
        "On Linux:\n\n  " +
        generate + " > /etc/bash_completion.d/" + program +
        "\n\n"
        "On macOS:\n\n  " +
        generate + " > $(brew --prefix)/etc/bash_completion.d/" + program + "\n";
  } else if (shell == "zsh") {
    text +=
        "Completion must be enabled in zsh first. If it is not, add this line to ~/.zshrc:\n\n"
        "  autoload -U compinit; compinit\n\n"
        "To load it into the current shell:\n\n  source <(" +
        generate +
        ")\n\n"
        "To load it into every new shell, save it once.\n"
        "On Linux:\n\n  " +
        generate + " > \"${fpath[1]}/_" + program +
        "\"\n\n"
        "On macOS:\n\n  " +
        generate + " > $(brew --prefix)/share/zsh/site-functions/_" + program + "\n";
  } else if (shell == "fish") {
    text += "To load it into the current shell:\n\n  " + generate +
            " | source\n\n"
            "To load it into every new shell, save it once:\n\n  " +
            generate + " > ~/.config/fish/completions/" + program + ".fish\n";
  } else {
    // Any shell other than bash, zsh and fish gets the PowerShell instructions.
    text += "To load it into the current shell:\n\n  " + generate +
            " | Out-String | Invoke-Expression\n\n"
            "To load it into every new shell, add the output of the command above to your\n"
            "PowerShell profile ($PROFILE).\n";
  }
  text += "\nStart a new shell afterwards for the saved script to take effect.\n";
  return text;
}

std::unique_ptr<Command> NewShellCommand(const std::string& shell, const std::string& program) {
  auto leaf = std::make_unique<Command>(shell);
  leaf->short_description = "Generate the autocompletion script for " + shell;
  leaf->long_description = LongDescription(shell, program);
  leaf->arg_check = NoArgs();
  leaf->disable_flags_in_use_line = shell == "bash";
  // The flag's storage must outlive this function. The handler captures the shared_ptr, which
  // keeps the pointer given to BoolVar valid for as long as the handler exists.
  auto no_descriptions = std::make_shared<bool>(false);
  leaf->Flags().BoolVar(no_descriptions.get(), "no-descriptions", "", false,
                        "disable completion descriptions");
  leaf->handler = [shell, program, no_descriptions](Command& cmd, const Args&) {
    // The flag is read when the handler runs, after ParseFlags has stored it, and it is inverted
    // into the descriptions argument.
    Write(cmd.Out(), CompletionScript(shell, program, !*no_descriptions));
    return errors::Status::Ok();
  };
  return leaf;
}

std::unique_ptr<Command> NewCompletionRequestCommand() {
  auto request = std::make_unique<Command>(std::string(kCompleteRequest) + " [words]");
  request->aliases = {kCompleteRequestNoDesc};
  request->short_description = "Answer a shell's request for completion candidates";
  request->hidden = true;
  request->disable_flag_parsing = true;
  request->handler = [](Command& cmd, const Args& words) {
    // The word that called the command chooses the mode: "__completeNoDesc" turns descriptions
    // off, and any other word keeps them.
    AnswerCompletionRequest(cmd.Root(), words, cmd.CalledAs() != kCompleteRequestNoDesc);
    return errors::Status::Ok();
  };
  return request;
}

}  // namespace

void AddCompletionCommands(Command& root) {
  // An existing child named "completion", whether added earlier or by the program itself, stops
  // the whole addition. The request command is skipped too, so repeated Execute calls add nothing
  // twice.
  for (const Command* child : root.Commands()) {
    if (child->Name() == "completion") return;
  }
  const std::string program = root.Name();
  auto completion = std::make_unique<Command>("completion");
  completion->short_description = "Generate the autocompletion script for the specified shell";
  completion->long_description = "Generate the autocompletion script for " + program +
                                 " for the specified shell.\n"
                                 "See each sub-command's help for details on how to use the "
                                 "generated script.\n";
  completion->arg_check = NoArgs();
  for (const char* shell : {"bash", "zsh", "fish", "powershell"}) {
    completion->AddCommand(NewShellCommand(shell, program));
  }
  root.AddCommand(std::move(completion));
  root.AddCommand(NewCompletionRequestCommand());
}

}  // namespace command
