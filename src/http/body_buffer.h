// Room for an answer's body, made before the body arrives.
#pragma once

#include <cstddef>
#include <string>

namespace http {

// Reserves `bytes` in `body` (never shrinking it). A large reservation is
// marked for huge pages where the system offers them, so filling a body of
// many megabytes takes a few hundred page faults instead of tens of
// thousands. Reserving is a hint: it may fail silently and the body then
// grows as it is filled.
void ReserveBody(std::string& body, std::size_t bytes);

}  // namespace http
