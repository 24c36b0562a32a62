#!/usr/bin/env bash
# Builds the toolkit and starts the main program; arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)" --target qvdemo
exec "$build/demo/qvdemo" "$@"
