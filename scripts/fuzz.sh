#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for N seconds
# (default 15) from its seed corpus: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
CXX=clang++ scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVANTA_BUILD_FUZZERS=ON -DORVANTA_BUILD_TESTS=OFF -DORVANTA_BUILD_BENCHMARKS=OFF
shopt -s nullglob
for bin in build-fuzz/fuzz/*_fuzz; do
  name=$(basename "$bin")
  corpus=build-fuzz/corpus-$name
  mkdir -p "$corpus"
  seeds=fuzz/seeds/${name%_fuzz}
  echo "fuzzing $name for ${seconds}s"
  if [[ -d $seeds ]]; then
    "$bin" -max_total_time="$seconds" -print_final_stats=0 "$corpus" "$seeds" 2>"$corpus.log" || { tail -50 "$corpus.log"; exit 1; }
  else
    "$bin" -max_total_time="$seconds" -print_final_stats=0 "$corpus" 2>"$corpus.log" || { tail -50 "$corpus.log"; exit 1; }
  fi
done
echo "fuzz targets ran clean"
