#!/usr/bin/env bash
# Builds and passes the whole test suite on a fresh machine: the release build,
# the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and a
# short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DORVANTA_BUILD_TESTS=ON -DORVANTA_BUILD_BENCHMARKS=ON -DORVANTA_SANITIZE=OFF
ctest --test-dir build --output-on-failure --no-tests=error -j2

scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DORVANTA_SANITIZE=ON -DORVANTA_BUILD_TESTS=ON -DORVANTA_BUILD_BENCHMARKS=OFF
ctest --test-dir build-asan --output-on-failure --no-tests=error -j2

scripts/fuzz.sh 15
