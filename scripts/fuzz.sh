#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one: scripts/fuzz.sh TARGET [SECONDS].
# A crash input found this way goes into fuzz/SUITE/reproducers/ (beside seeds/): the test build
# replays every seed and reproducer through the same target under ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build-fuzz}
target=${1:?usage: fuzz.sh TARGET [SECONDS]}
seconds=${2:-600}
"$root/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQV_SANITIZE=ON -DQV_BUILD_TESTS=OFF -DQV_BUILD_FUZZ=ON
cmake --build "$build" --parallel "$(nproc)" --target "$target"
corpus="$build/corpus/$target"
mkdir -p "$corpus"
export QT_QPA_PLATFORM=offscreen
binary=$(find "$build/fuzz" -type f -name "$target" -perm -u+x | head -n 1)
exec "$binary" -max_total_time="$seconds" -rss_limit_mb=2048 "$corpus"
