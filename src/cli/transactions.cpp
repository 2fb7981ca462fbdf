// The `transactions` group (alias `tx`): queries of the transactions service.
#include <functional>
#include <memory>
#include <string>

#include "auth/provider.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "command/arg_checks.h"
#include "config/config.h"
#include "http/call.h"
#include "transactions/client.h"
#include "transactions/list_request.h"

namespace cli {
namespace {

using command::Args;
using command::Command;
using transactions::ListRequest;

using TxCall =
    std::function<errors::Result<http::RawJSON>(const transactions::Client&, const std::string&)>;

// The road of every leaf: configuration, a valid token, one call, the answer
// printed as received. Errors pass through unchanged.
errors::Status runTxCall(const TxCall& call) {
  // Configuration and the token are loaded on each run, so a missing or unrenewable login fails
  // the leaf before `call` sends any transactions request.
  const config::Config cfg = config::Load();
  const errors::Result<std::string> token = auth::GetValidToken(cfg);
  if (!token) return token.error();
  const transactions::Client client = transactions::NewClient(cfg);
  // `call` picks the Client method and supplies its other arguments, usually from flag values or
  // positional arguments it captures by reference.
  const errors::Result<http::RawJSON> answer = call(client, *token);
  if (!answer) return answer.error();
  PrintValidatedJSON(answer->body, answer->valid);
  return errors::Status::Ok();
}

// The filter every listing leaf shares; --project-id is required.
void addTxFilterFlags(Command& cmd, ListRequest& req) {
  // Every flag writes straight into `req`, so the caller must keep that object alive for as long
  // as the command can be parsed and run.
  command::FlagSet& flags = cmd.Flags();
  flags.StringVar(&req.ProjectID, "project-id", "", "", "Project ID (required)");
  flags.StringVar(&req.SessionID, "session-id", "", "", "Session ID");
  flags.StringVar(&req.FromDate, "from", "", "", "From date (ISO 8601)");
  flags.StringVar(&req.ToDate, "to", "", "", "To date (ISO 8601)");
  // Without the flags, the request asks for page 1 with 20 entries; the numbers given are passed
  // on as they are.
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
  // Only `search` passes a pointer, so `count` gets the search filters but no --flagged flag.
  if (flagged != nullptr) {
    flags.BoolVar(flagged, "flagged", "", false, "Show only flagged transactions");
  }
}

std::unique_ptr<Command> newTxListCmd() {
  auto cmd = std::make_unique<Command>("list");
  cmd->short_description = "List transactions";
  // The request is shared by the flag bindings and the handler, so flag parsing fills the very
  // object the handler later sends.
  auto req = std::make_shared<ListRequest>();
  addTxFilterFlags(*cmd, *req);
  cmd->handler = [req](Command&, const Args&) -> errors::Status {
    // The reference capture holds because runTxCall calls the lambda before it returns, while
    // `req` is still held by the handler's copy of the pointer.
    return runTxCall([&](const transactions::Client& client, const std::string& token) {
      return client.List(token, *req);
    });
  };
  return cmd;
}

std::unique_ptr<Command> newTxGetCmd() {
  // The `<transaction-id>` part is the use text shown for the leaf; ExactArgs(1) is the check that
  // args[0] below relies on.
  auto cmd = std::make_unique<Command>("get <transaction-id>");
  cmd->short_description = "Get transaction by ID";
  cmd->arg_check = command::ExactArgs(1);
  cmd->handler = [](Command&, const Args& args) -> errors::Status {
    return runTxCall([&](const transactions::Client& client, const std::string& token) {
      // The id goes to GetByID exactly as typed; no filter flags apply to this leaf.
      return client.GetByID(token, args[0]);
    });
  };
  return cmd;
}

std::unique_ptr<Command> newTxSearchCmd() {
  auto cmd = std::make_unique<Command>("search");
  cmd->short_description = "Search transactions with filters";
  struct Options {
    ListRequest req;
    // Kept beside the request because --flagged binds a plain bool, which the handler turns into
    // the request's WantedFlag.
    bool flagged = false;
  };
  auto options = std::make_shared<Options>();
  addTxSearchFlags(*cmd, options->req, &options->flagged);
  cmd->handler = [options](Command&, const Args&) -> errors::Status {
    // Only a flagged-only search is filtered; false is never sent.
    if (options->flagged) options->req.WantedFlag = true;
    // The Options object outlives each run, so the lambda can read options->req by reference.
    return runTxCall([&](const transactions::Client& client, const std::string& token) {
      return client.Search(token, options->req);
    });
  };
  return cmd;
}

// `sessions` shares the listing filter with `list`, including the required --project-id, but calls
// the Sessions endpoint.
std::unique_ptr<Command> newTxSessionsCmd() {
  auto cmd = std::make_unique<Command>("sessions");
  cmd->short_description = "List transaction sessions";
  auto req = std::make_shared<ListRequest>();
  addTxFilterFlags(*cmd, *req);
  cmd->handler = [req](Command&, const Args&) -> errors::Status {
    return runTxCall([&](const transactions::Client& client, const std::string& token) {
      return client.Sessions(token, *req);
    });
  };
  return cmd;
}

// `count` takes the full search filters, but since it passes no flagged pointer, it never sets
// WantedFlag.
std::unique_ptr<Command> newTxCountCmd() {
  auto cmd = std::make_unique<Command>("count");
  cmd->short_description = "Count transactions matching filters";
  auto req = std::make_shared<ListRequest>();
  addTxSearchFlags(*cmd, *req);
  cmd->handler = [req](Command&, const Args&) -> errors::Status {
    return runTxCall([&](const transactions::Client& client, const std::string& token) {
      return client.Count(token, *req);
    });
  };
  return cmd;
}

}  // namespace

// The group answers to both `transactions` and `tx`, with its leaves registered in the order list,
// get, search, sessions, count.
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
