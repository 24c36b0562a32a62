#!/usr/bin/env bash
# Builds the toolkit and starts the demonstration program qvdemo; without a display the program
# says so and writes the three samples' pages as PNG and PDF into ./qvdemo-out (-o FOLDER)
# instead. Arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)" --target qvdemo qvreports

# The picture sample reads ChestCT.bmp from the current folder, and the build puts it next to
# the program; output folders named on the command line stay relative to where run.sh started.
args=(--output "$PWD/qvdemo-out")
while (($#)); do
  case $1 in
    -o | --output) args+=("$1" "$(realpath -m -- "${2:?$1 needs a folder}")"); shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
cd "$build/demo"
exec ./qvdemo "${args[@]}"
