#!/usr/bin/env bash
# Sets up, builds and runs the program; arguments go to the program
# (e.g. --data /path/to/game/folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$root/build/host/main/dravone64" "$@"
