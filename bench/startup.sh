#!/usr/bin/env bash
# Start-up cost of commands that send no request, side by side with a bare C++
# hello world built with the same compiler and flags:
#   bench/startup.sh [BUILD_DIR]   (default: build, a Release build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bin=$build/orvanta-cli
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/hello.cpp" <<'CPP'
#include <cstdio>
int main() { std::puts("hello"); }
CPP
g++ -std=c++20 -O3 -DNDEBUG -Wall -Wextra -Wpedantic "$tmp/hello.cpp" -o "$tmp/hello"
export HOME=$tmp
hyperfine -N --warmup 50 --runs 1000 --export-markdown "$tmp/startup.md" \
  -n hello-world "$tmp/hello" \
  -n "orvanta-cli --help" "$bin --help" \
  -n "auth status" "$bin auth status" \
  -n "completion request" "$bin __complete tx l" >/dev/null
cat "$tmp/startup.md"
