#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs the loader's for SECONDS
# (default 60): fuzz.sh [SECONDS] [extra libFuzzer options...]
# The corpus grows in build-fuzz/corpus; findings are written to build-fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
if ! command -v clang++ >/dev/null; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y clang; else sudo apt-get install -y clang; fi
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDRAVONE_FUZZ=ON -DDRAVONE_TESTS=OFF -DDRAVONE_BENCHMARKS=OFF -DDRAVONE_DESKTOP=OFF >/dev/null
cmake --build build-fuzz --target loader_fuzz -j "$(nproc)"
mkdir -p build-fuzz/corpus build-fuzz/seeds build-fuzz/findings
DRAVONE_FUZZ_SEEDS=build-fuzz/seeds ./build-fuzz/tests/fuzz/loader_fuzz -runs=0 build-fuzz/seeds >/dev/null 2>&1 || true
exec ./build-fuzz/tests/fuzz/loader_fuzz -max_total_time="$seconds" -max_len=8192 -timeout=20 \
  -artifact_prefix=build-fuzz/findings/ -print_final_stats=1 "$@" build-fuzz/corpus build-fuzz/seeds
