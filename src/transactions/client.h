// Client of the transactions service. Every operation returns the body of a
// 200 answer exactly as received (possibly empty, possibly not JSON), with
// whether it is valid JSON.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/config.h"
#include "errors/error.h"
#include "http/call.h"
#include "http/client.h"
#include "transactions/list_request.h"

namespace transactions {

class Client {
 public:
  explicit Client(std::string base_url);

  errors::Result<http::RawJSON> List(std::string_view token, const ListRequest& req) const;
  errors::Result<http::RawJSON> Search(std::string_view token, const ListRequest& req) const;
  errors::Result<http::RawJSON> Sessions(std::string_view token, const ListRequest& req) const;
  errors::Result<http::RawJSON> Count(std::string_view token, const ListRequest& req) const;
  errors::Result<http::RawJSON> GetByID(std::string_view token, std::string_view id) const;

 private:
  errors::Result<http::RawJSON> postJSON(std::string_view token, std::string_view path,
                                         const ListRequest& payload) const;
  errors::Result<http::RawJSON> send(std::string_view token, std::string method,
                                     std::string_view path, std::optional<std::string> body) const;

  std::string baseURL;
  http::Client httpClient;  // no overall time limit
};

// A client for cfg.TransactionsURL.
Client NewClient(const config::Config& cfg);

}  // namespace transactions
