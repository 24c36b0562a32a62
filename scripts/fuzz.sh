#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder, then either fuzzes one
# target (scripts/fuzz.sh TARGET [SECONDS] [LIBFUZZER OPTIONS...]) or, with --replay, runs every
# target once over its stored inputs (seeds, reproducers and the first corpus its seed tool
# makes), as CI does.
# A crash input found by fuzzing goes into fuzz/SUITE/reproducers/ (beside seeds/): the test
# build replays every seed and reproducer through the same target under ctest as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_FUZZ_BUILD_DIR:-$root/build-fuzz}
target=${1:?usage: fuzz.sh TARGET [SECONDS] [OPTIONS...] | fuzz.sh --replay}
"$root/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQV_SANITIZE=ON -DQV_BUILD_TESTS=OFF -DQV_BUILD_FUZZ=ON >/dev/null
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:strict_string_checks=1}
# Its own suppressions, also under scripts/test.sh, whose list holds the test suite's.
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The value of every "key=value" line of a target's input list with that key.
values() { sed -n "s/^$1=//p" "$2"; }

# Fills the array folders with a target's stored inputs as libFuzzer takes them, as folders:
# single files are linked into a folder of their own under $2.
input_folders() {
  local list=$1 files=$2 input
  folders=()
  mkdir -p "$files"
  while IFS= read -r input; do
    if [ -d "$input" ]; then folders+=("$input"); else ln -sf "$input" "$files/"; fi
  done < <(values input "$list")
  folders+=("$files")
}

if [ "$target" = --replay ]; then
  cmake --build "$build" --parallel "$(nproc)"
  made=$(mktemp -d)
  trap 'rm -rf "$made"' EXIT
  for list in "$build"/fuzz-inputs/*; do
    name=$(basename "$list")
    input_folders "$list" "$made/$name"
    maker=$(values maker "$list")
    [ -z "$maker" ] || "$maker" "$made/$name" >/dev/null
    echo "replaying $name"
    # -runs=0: every stored input once, no mutation; a failing one stops the script.
    "$(values binary "$list")" -runs=0 "${folders[@]}" 2>"$made/$name.log" ||
      { cat "$made/$name.log"; exit 1; }
  done
  exit 0
fi

seconds=${2:-600}
shift $(($# < 2 ? $# : 2))
cmake --build "$build" --parallel "$(nproc)" --target "$target"
corpus="$build/corpus/$target"
mkdir -p "$corpus"
list="$build/fuzz-inputs/$target"
input_folders "$list" "$build/corpus/$target-stored"
maker=$(values maker "$list")
if [ -n "$maker" ]; then
  cmake --build "$build" --target "$(basename "$maker")"
  "$maker" "$corpus" >/dev/null
fi
# New inputs go into the corpus folder; the stored ones only seed it.
exec "$(values binary "$list")" -max_total_time="$seconds" -rss_limit_mb=2048 "$@" "$corpus" \
  "${folders[@]}"
