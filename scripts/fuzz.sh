#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one for SECONDS (default 60):
# fuzz.sh [SECONDS] [extra libFuzzer options...]. The target is the loader's
# (loader_fuzz) unless FUZZ_TARGET names another (bytecode_fuzz: the interpreter).
# The corpus grows in build-fuzz/corpus; findings are written to build-fuzz/findings
# (for another target in build-fuzz/TARGET/corpus and build-fuzz/TARGET/findings).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
target="${FUZZ_TARGET:-loader_fuzz}"
shift || true
if ! command -v clang++ >/dev/null; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y clang; else sudo apt-get install -y clang; fi
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDRAVONE_FUZZ=ON -DDRAVONE_TESTS=OFF -DDRAVONE_BENCHMARKS=OFF -DDRAVONE_DESKTOP=OFF >/dev/null
cmake --build build-fuzz --target "$target" -j "$(nproc)"
dir=build-fuzz
[ "$target" = loader_fuzz ] || dir=build-fuzz/$target
mkdir -p "$dir/corpus" "$dir/seeds" "$dir/findings"
DRAVONE_FUZZ_SEEDS="$dir/seeds" "./build-fuzz/tests/fuzz/$target" -runs=0 "$dir/seeds" >/dev/null 2>&1 || true
exec "./build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -max_len=8192 -timeout=20 \
  -artifact_prefix="$dir/findings/" -print_final_stats=1 "$@" "$dir/corpus" "$dir/seeds"
