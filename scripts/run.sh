#!/usr/bin/env bash
# Sets up, builds and runs the program; arguments go to the program
# (e.g. --data /path/to/game/folder). Without arguments it runs on the
# demonstration game folder that the build writes into build/demo. Only the
# program and the demonstration are built (scripts/test.sh builds the rest).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh" --run
bash "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo --target dravone64 demo_data
if [ "$#" -eq 0 ]; then
  exec "$root/build/host/main/dravone64" --data "$root/build/demo"
fi
exec "$root/build/host/main/dravone64" "$@"
