// The `consent` group: the user's consent and storage-consent records.
#include <memory>
#include <string>

#include "cli/commands.h"

namespace cli {
namespace {

using command::Args;
using command::Command;

std::unique_ptr<Command> newConsentCheckCmd() {
  auto cmd = std::make_unique<Command>("check");
  cmd->short_description = "Check your consent status";
  cmd->handler = [](Command&, const Args&) -> errors::Status {
    // TODO(handler): CheckConsent.
    return errors::Error("not implemented");
  };
  return cmd;
}

std::unique_ptr<Command> newConsentListCmd() {
  auto cmd = std::make_unique<Command>("list");
  cmd->short_description = "List all consents";
  cmd->handler = [](Command&, const Args&) -> errors::Status {
    // TODO(handler): ListConsents.
    return errors::Error("not implemented");
  };
  return cmd;
}

std::unique_ptr<Command> newStorageCheckCmd() {
  auto cmd = std::make_unique<Command>("check");
  cmd->short_description = "Check storage consent status";
  cmd->handler = [](Command&, const Args&) -> errors::Status {
    // TODO(handler): CheckStorageConsent.
    return errors::Error("not implemented");
  };
  return cmd;
}

std::unique_ptr<Command> newStorageListCmd() {
  auto cmd = std::make_unique<Command>("list");
  cmd->short_description = "List all storage consents";
  cmd->handler = [](Command&, const Args&) -> errors::Status {
    // TODO(handler): ListStorageConsents.
    return errors::Error("not implemented");
  };
  return cmd;
}

std::unique_ptr<Command> newConsentStorageCmd() {
  auto group = std::make_unique<Command>("storage");
  group->short_description = "Storage consent commands";
  group->AddCommand(newStorageCheckCmd());
  group->AddCommand(newStorageListCmd());
  return group;
}

}  // namespace

std::unique_ptr<Command> NewConsentCmd() {
  auto group = std::make_unique<Command>("consent");
  group->short_description = "Consent management commands";
  group->AddCommand(newConsentCheckCmd());
  group->AddCommand(newConsentListCmd());
  group->AddCommand(newConsentStorageCmd());
  return group;
}

}  // namespace cli
