/*
 * Formats a request that got no answer as an error: the method recased, the URL in quotes, then
 * the reason.
 */
#include "http/transport_error.h"

#include <cctype>

namespace http {

std::string MethodName(std::string_view method) {
  std::string name(method);
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    // Example: "pOST" becomes "Post"; an empty method stays empty.
    name[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  return name;
}

errors::Error TransportError(std::string_view method, std::string_view url,
                             std::string_view reason) {
  return errors::Error(MethodName(method) + " \"" + std::string(url) +
                       "\": " + std::string(reason));
}

}  // namespace http
