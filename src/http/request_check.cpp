#include "http/request_check.h"

#include <string_view>

namespace http {
namespace {

// RFC 9110 token characters, used by methods and header names.
bool IsToken(std::string_view s) {
  if (s.empty()) return false;
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              std::string_view("!#$%&'*+-.^_`|~").find(ch) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

// A value may hold anything but line breaks and NUL, which would end it early.
bool IsFieldValue(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace

std::optional<std::string> RequestProblem(const Request& request) {
  if (!request.method.empty() && !IsToken(request.method)) {
    return "invalid method \"" + request.method + "\"";
  }
  for (const auto& [name, value] : request.headers) {
    if (!IsToken(name)) return "invalid header field name \"" + name + "\"";
    if (!IsFieldValue(value)) return "invalid header field value for \"" + name + "\"";
  }
  return std::nullopt;
}

}  // namespace http
