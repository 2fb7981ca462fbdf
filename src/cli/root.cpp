/*
 * Builds the root command. It binds the persistent --format flag straight to the global
 * OutputFormat, so every output helper sees the parsed value, and attaches the three command
 * groups.
 */
#include "cli/root.h"

#include "cli/commands.h"
#include "cli/output.h"

namespace cli {

std::unique_ptr<command::Command> NewRootCmd(std::string version) {
  auto root = std::make_unique<command::Command>("orvanta-cli");
  root->short_description = "Orvanta platform CLI for AI agents and developers";
  root->version = std::move(version);
  root->PersistentFlags().StringVar(&OutputFormat, "format", "", "json",
                                    "Output format: json or table");
  root->AddCommand(NewAuthCmd());
  root->AddCommand(NewTransactionsCmd());
  root->AddCommand(NewConsentCmd());
  return root;
}

}  // namespace cli
