// The filter record of the transactions service.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace transactions {

struct ListRequest {
  std::string ProjectID;  // always written, even when empty
  std::string SessionID;
  std::string FromDate;
  std::string ToDate;
  std::int64_t Page = 0;
  std::int64_t PageSize = 0;
  std::int64_t StatusCode = 0;
  std::string Decision;
  std::optional<bool> WantedFlag;
  std::string UserFullname;
  std::string Location;
  std::string Device;
};

// Compact JSON body: keys in field order, empty texts and zero integers left
// out (project_id excepted), wanted_flag only when set.
std::string EncodeListRequest(const ListRequest& request);

}  // namespace transactions
