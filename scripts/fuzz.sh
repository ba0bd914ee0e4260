#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one of them for SECONDS
# (default 60): fuzz.sh [TARGET] [SECONDS] [extra libFuzzer options...]
# TARGET is loader_fuzz (the default) or statements_fuzz. Each target's corpus
# grows in build-fuzz/corpus/TARGET; findings are written to
# build-fuzz/findings/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
target=loader_fuzz
case "${1:-}" in
  *_fuzz) target="$1"; shift ;;
esac
seconds="${1:-60}"
shift || true
if ! command -v clang++ >/dev/null; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y clang; else sudo apt-get install -y clang; fi
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDRAVONE_FUZZ=ON -DDRAVONE_TESTS=OFF -DDRAVONE_BENCHMARKS=OFF -DDRAVONE_DESKTOP=OFF >/dev/null
cmake --build build-fuzz --target "$target" -j "$(nproc)"
corpus="build-fuzz/corpus/$target" seeds="build-fuzz/seeds/$target" findings="build-fuzz/findings/$target"
mkdir -p "$corpus" "$seeds" "$findings"
DRAVONE_FUZZ_SEEDS="$seeds" "./build-fuzz/tests/fuzz/$target" -runs=0 "$seeds" >/dev/null 2>&1 || true
exec "./build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -max_len=8192 -timeout=20 \
  -artifact_prefix="$findings/" -print_final_stats=1 "$@" "$corpus" "$seeds"
