/*
 * Turns a ListRequest into the service's JSON body. project_id is always written, and every other
 * field only when it carries a value.
 */
#include "transactions/list_request.h"

#include "json/encode.h"

namespace transactions {

namespace {

// An empty string counts as unset, so an empty filter value cannot be sent.
void AddText(json::ObjectBuilder& object, std::string_view key, const std::string& value) {
  if (!value.empty()) object.AddString(key, value);
}

void AddInt(json::ObjectBuilder& object, std::string_view key, std::int64_t value) {
  // Zero counts as unset, so page 0 or status_code 0 produces no key at all.
  if (value != 0) object.AddInt(key, value);
}

}  // namespace

std::string EncodeListRequest(const ListRequest& request) {
  json::ObjectBuilder object;
  object.AddString("project_id", request.ProjectID);
  AddText(object, "session_id", request.SessionID);
  AddText(object, "from_date", request.FromDate);
  AddText(object, "to_date", request.ToDate);
  AddInt(object, "page", request.Page);
  AddInt(object, "page_size", request.PageSize);
  AddInt(object, "status_code", request.StatusCode);
  AddText(object, "decision", request.Decision);
  // Because the flag is optional, false is still sent when set; the key is left out only when the
  // flag is unset.
  if (request.WantedFlag) object.AddBool("wanted_flag", *request.WantedFlag);
  AddText(object, "user_fullname", request.UserFullname);
  AddText(object, "location", request.Location);
  AddText(object, "device", request.Device);
  return object.Finish();
}

}  // namespace transactions
