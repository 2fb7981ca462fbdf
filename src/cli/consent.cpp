// The `consent` group: the user's consent and storage-consent records.
#include <memory>
#include <string>
#include <string_view>

#include "auth/provider.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "config/config.h"
#include "consent/client.h"
#include "http/call.h"

namespace cli {
namespace {

using command::Args;
using command::Command;

using ConsentOperation =
    errors::Result<http::RawJSON> (consent::Client::*)(std::string_view token) const;

// The road of every leaf: configuration, a valid token, one call, the answer
// printed as received. Errors pass through unchanged.
command::Handler consentHandler(ConsentOperation operation) {
  // The member pointer is captured by value, so the handler stays usable after consentHandler
  // returns. Configuration and token are read each time the command runs, not when the tree is
  // built.
  return [operation](Command&, const Args&) -> errors::Status {
    const config::Config cfg = config::Load();
    const errors::Result<std::string> token = auth::GetValidToken(cfg);
    if (!token) return token.error();
    const consent::Client client = consent::NewClient(cfg);
    // ConsentOperation requires each operation to be a const Client member taking only the token,
    // which is why it can be called on this const client.
    const errors::Result<http::RawJSON> answer = (client.*operation)(*token);
    if (!answer) return answer.error();
    // The validity flag arrives with the answer, so the body is not scanned a second time before
    // printing.
    PrintValidatedJSON(answer->body, answer->valid);
    return errors::Status::Ok();
  };
}

// The leaves differ only in name, description and the Client member passed to consentHandler.
std::unique_ptr<Command> newConsentCheckCmd() {
  auto cmd = std::make_unique<Command>("check");
  cmd->short_description = "Check your consent status";
  cmd->handler = consentHandler(&consent::Client::CheckConsent);
  return cmd;
}

std::unique_ptr<Command> newConsentListCmd() {
  auto cmd = std::make_unique<Command>("list");
  cmd->short_description = "List all consents";
  cmd->handler = consentHandler(&consent::Client::ListConsents);
  return cmd;
}

// This leaf is also named `check`, like the top-level one. There is no clash because it is
// registered under the `storage` subgroup, giving `consent storage check`.
std::unique_ptr<Command> newStorageCheckCmd() {
  auto cmd = std::make_unique<Command>("check");
  cmd->short_description = "Check storage consent status";
  cmd->handler = consentHandler(&consent::Client::CheckStorageConsent);
  return cmd;
}

std::unique_ptr<Command> newStorageListCmd() {
  auto cmd = std::make_unique<Command>("list");
  cmd->short_description = "List all storage consents";
  cmd->handler = consentHandler(&consent::Client::ListStorageConsents);
  return cmd;
}

// A nested group: its leaves are reached as `consent storage check` and `consent storage list`.
std::unique_ptr<Command> newConsentStorageCmd() {
  auto group = std::make_unique<Command>("storage");
  group->short_description = "Storage consent commands";
  group->AddCommand(newStorageCheckCmd());
  group->AddCommand(newStorageListCmd());
  return group;
}

}  // namespace

// The subcommands are registered in the order check, list, storage.
std::unique_ptr<Command> NewConsentCmd() {
  auto group = std::make_unique<Command>("consent");
  group->short_description = "Consent management commands";
  group->AddCommand(newConsentCheckCmd());
  group->AddCommand(newConsentListCmd());
  group->AddCommand(newConsentStorageCmd());
  return group;
}

}  // namespace cli
