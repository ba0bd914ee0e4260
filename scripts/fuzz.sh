#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan and UBSan) and runs them:
#   fuzz.sh [TARGET] [SECONDS] [extra libFuzzer options...]
#   fuzz.sh --all [SECONDS] [extra libFuzzer options...]
# The first form runs one target for SECONDS (default 60) on one core; the
# second runs every target side by side for SECONDS, each on one core, its
# output in build-fuzz/TARGET/log.txt and a summary of each at the end.
# FUZZ_JOBS=N gives each target N jobs (libFuzzer's -jobs and -workers), so
# N cores; FUZZ_TARGET in the environment names the target of the first form,
# FUZZ_TARGETS="a b ..." the targets of --all.
#
# The targets: loader_fuzz (the default: MAIN.CO and scripts by id through the
# loader, main files drawn for two frames), bytecode_fuzz (the interpreter),
# statements_fuzz (the statements with a second script file to load, spawn and
# unload), music_fuzz (a song and its instruments' sample heads through the
# music driver), draw_fuzz (image records drawn: masked, opaque, fill,
# mirrored, aliases and composites) and collision_fuzz (a shape table with
# hotspots under the touch, selection and facing statements).
#
# Each target keeps its corpus in build-fuzz/TARGET/corpus, its seeds in
# build-fuzz/TARGET/seeds, its findings in build-fuzz/TARGET/findings and the
# stops of the game it counts as outcomes in build-fuzz/TARGET/stops (see
# tests/fuzz/fuzz_machine.h). FUZZ_TMPDIR names the folder for the harness's
# game folders (default: a new one in /dev/shm, removed at the end).
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(loader_fuzz bytecode_fuzz statements_fuzz music_fuzz draw_fuzz collision_fuzz)
# FUZZ_TARGETS="a b ..." narrows --all to those targets (fewer cores).
[ -n "${FUZZ_TARGETS:-}" ] && read -r -a targets <<<"$FUZZ_TARGETS"
all=0
target="${FUZZ_TARGET:-loader_fuzz}"
case "${1:-}" in
  --all) all=1; shift ;;
  *_fuzz) target="$1"; shift ;;
esac
seconds="${1:-60}"
shift || true
jobs="${FUZZ_JOBS:-1}"

if ! command -v clang++ >/dev/null; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y clang; else sudo apt-get install -y clang; fi
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DDRAVONE_FUZZ=ON -DDRAVONE_TESTS=OFF -DDRAVONE_BENCHMARKS=OFF -DDRAVONE_DESKTOP=OFF >/dev/null
build_jobs="${FUZZ_BUILD_JOBS:-4}"
if [ "$all" = 1 ]; then
  cmake --build build-fuzz --target "${targets[@]}" -j "$build_jobs"
else
  cmake --build build-fuzz --target "$target" -j "$build_jobs"
fi

# Every input writes its files into the harness's game folder, which the
# emulated dos layer then opens and reads: on a disk's file system the writes,
# truncations and opens took more time than the emulation, so the folders go
# into memory (/dev/shm) where there is one.
if [ -z "${FUZZ_TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  FUZZ_TMPDIR=$(mktemp -d /dev/shm/dravone-fuzz.XXXXXX)
  trap 'rm -rf "$FUZZ_TMPDIR"' EXIT
fi
[ -n "${FUZZ_TMPDIR:-}" ] && export TMPDIR="$FUZZ_TMPDIR"

# Seeds, then the run of one target; the command line for libFuzzer.
prepare() {
  local t="$1" dir="build-fuzz/$1"
  mkdir -p "$dir/corpus" "$dir/seeds" "$dir/findings" "$dir/stops"
  DRAVONE_FUZZ_SEEDS="$dir/seeds" "./build-fuzz/tests/fuzz/$t" -runs=0 "$dir/seeds" >/dev/null 2>&1 || true
}
run() {
  local t="$1" dir="build-fuzz/$1"
  shift
  local parallel=()
  [ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
  DRAVONE_FUZZ_STOPS="$dir/stops" "./build-fuzz/tests/fuzz/$t" -max_total_time="$seconds" -max_len=8192 \
    -timeout=20 -rss_limit_mb=4096 -artifact_prefix="$dir/findings/" -print_final_stats=1 "${parallel[@]}" "$@" \
    "$dir/corpus" "$dir/seeds"
}

if [ "$all" = 0 ]; then
  prepare "$target"
  status=0
  run "$target" "$@" || status=$?
  exit "$status"
fi

pids=()
for t in "${targets[@]}"; do
  prepare "$t"
  ( run "$t" "$@" ) >"build-fuzz/$t/log.txt" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || { status=1; echo "${targets[$i]}: ended with a finding or an error (build-fuzz/${targets[$i]}/log.txt)"; }
done
for t in "${targets[@]}"; do
  line=$(grep -E '^#[0-9]+' "build-fuzz/$t/log.txt" | tail -1 || true)
  runs=$(grep -E '^stat::number_of_executed_units' "build-fuzz/$t/log.txt" | tail -1 | awk '{print $2}' || true)
  rate=$(grep -E '^stat::average_exec_per_sec' "build-fuzz/$t/log.txt" | tail -1 | awk '{print $2}' || true)
  echo "$t: runs ${runs:-?}, ${rate:-?} exec/s; last: ${line:-none}; corpus $(ls "build-fuzz/$t/corpus" | wc -l) files"
done
exit "$status"
