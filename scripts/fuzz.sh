#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one for SECONDS (default 60):
#   fuzz.sh [TARGET] [SECONDS] [extra libFuzzer options...]
# TARGET is loader_fuzz (the default), bytecode_fuzz (the interpreter),
# statements_fuzz (the statements with a second script file to load, spawn and
# unload) or music_fuzz (a song through the music driver); FUZZ_TARGET in the environment names it too. The loader's corpus
# grows in build-fuzz/corpus and its findings go to build-fuzz/findings; another
# target's in build-fuzz/TARGET/corpus and build-fuzz/TARGET/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${FUZZ_TARGET:-loader_fuzz}"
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
dir=build-fuzz
[ "$target" = loader_fuzz ] || dir=build-fuzz/$target
mkdir -p "$dir/corpus" "$dir/seeds" "$dir/findings"
DRAVONE_FUZZ_SEEDS="$dir/seeds" "./build-fuzz/tests/fuzz/$target" -runs=0 "$dir/seeds" >/dev/null 2>&1 || true
exec "./build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -max_len=8192 -timeout=20 \
  -artifact_prefix="$dir/findings/" -print_final_stats=1 "$@" "$dir/corpus" "$dir/seeds"
