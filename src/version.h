#pragma once

// Set by the build from the source revision (see cmake/version.cmake).
extern const char* const kBuildVersion;
