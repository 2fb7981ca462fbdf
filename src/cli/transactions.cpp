// The `transactions` group (alias `tx`): queries of the transactions service.
#include <memory>
#include <string>

#include "cli/commands.h"
#include "command/arg_checks.h"
#include "transactions/list_request.h"

namespace cli {
namespace {

using command::Args;
using command::Command;
using transactions::ListRequest;

// The filter every listing leaf shares; --project-id is required.
void addTxFilterFlags(Command& cmd, ListRequest& req) {
  command::FlagSet& flags = cmd.Flags();
  flags.StringVar(&req.ProjectID, "project-id", "", "", "Project ID (required)");
  flags.StringVar(&req.SessionID, "session-id", "", "", "Session ID");
  flags.StringVar(&req.FromDate, "from", "", "", "From date (ISO 8601)");
  flags.StringVar(&req.ToDate, "to", "", "", "To date (ISO 8601)");
  flags.Int64Var(&req.Page, "page", "", 1, "Page number");
  flags.Int64Var(&req.PageSize, "page-size", "", 20, "Page size");
  cmd.MarkFlagRequired("project-id");
}

// The filter flags plus the search filters; --flagged only when the leaf has a
// `flagged` value to bind it to.
void addTxSearchFlags(Command& cmd, ListRequest& req, bool* flagged = nullptr) {
  addTxFilterFlags(cmd, req);
  command::FlagSet& flags = cmd.Flags();
  flags.Int64Var(&req.StatusCode, "status", "", 0, "Status code filter");
  flags.StringVar(&req.Decision, "decision", "", "", "Decision filter (pass/fail/refer)");
  flags.StringVar(&req.UserFullname, "user", "", "", "User fullname filter");
  flags.StringVar(&req.Location, "location", "", "", "Location filter");
  flags.StringVar(&req.Device, "device", "", "", "Device filter");
  if (flagged != nullptr) {
    flags.BoolVar(flagged, "flagged", "", false, "Show only flagged transactions");
  }
}

std::unique_ptr<Command> newTxListCmd() {
  auto cmd = std::make_unique<Command>("list");
  cmd->short_description = "List transactions";
  auto req = std::make_shared<ListRequest>();
  addTxFilterFlags(*cmd, *req);
  cmd->handler = [req](Command&, const Args&) -> errors::Status {
    // TODO(handler): List with *req.
    return errors::Error("not implemented");
  };
  return cmd;
}

std::unique_ptr<Command> newTxGetCmd() {
  auto cmd = std::make_unique<Command>("get <transaction-id>");
  cmd->short_description = "Get transaction by ID";
  cmd->arg_check = command::ExactArgs(1);
  cmd->handler = [](Command&, const Args&) -> errors::Status {
    // TODO(handler): GetByID with args[0].
    return errors::Error("not implemented");
  };
  return cmd;
}

std::unique_ptr<Command> newTxSearchCmd() {
  auto cmd = std::make_unique<Command>("search");
  cmd->short_description = "Search transactions with filters";
  struct Options {
    ListRequest req;
    bool flagged = false;
  };
  auto options = std::make_shared<Options>();
  addTxSearchFlags(*cmd, options->req, &options->flagged);
  cmd->handler = [options](Command&, const Args&) -> errors::Status {
    // TODO(handler): Search with options->req (WantedFlag from options->flagged).
    return errors::Error("not implemented");
  };
  return cmd;
}

std::unique_ptr<Command> newTxSessionsCmd() {
  auto cmd = std::make_unique<Command>("sessions");
  cmd->short_description = "List transaction sessions";
  auto req = std::make_shared<ListRequest>();
  addTxFilterFlags(*cmd, *req);
  cmd->handler = [req](Command&, const Args&) -> errors::Status {
    // TODO(handler): Sessions with *req.
    return errors::Error("not implemented");
  };
  return cmd;
}

std::unique_ptr<Command> newTxCountCmd() {
  auto cmd = std::make_unique<Command>("count");
  cmd->short_description = "Count transactions matching filters";
  auto req = std::make_shared<ListRequest>();
  addTxSearchFlags(*cmd, *req);
  cmd->handler = [req](Command&, const Args&) -> errors::Status {
    // TODO(handler): Count with *req.
    return errors::Error("not implemented");
  };
  return cmd;
}

}  // namespace

std::unique_ptr<Command> NewTransactionsCmd() {
  auto group = std::make_unique<Command>("transactions");
  group->aliases = {"tx"};
  group->short_description = "Transaction commands";
  group->AddCommand(newTxListCmd());
  group->AddCommand(newTxGetCmd());
  group->AddCommand(newTxSearchCmd());
  group->AddCommand(newTxSessionsCmd());
  group->AddCommand(newTxCountCmd());
  return group;
}

}  // namespace cli
