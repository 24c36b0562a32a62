#!/usr/bin/env bash
# Builds the suites that run the toolkit on several threads with ThreadSanitizer, in a build
# folder of their own and only the targets they need, and runs them (ctest label "threads").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_TSAN_BUILD_DIR:-$root/build-tsan}
targets=(integration_threads_test)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE_THREAD=ON \
  -DQV_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp}
ctest --test-dir "$build" --output-on-failure --label-regex '^threads$' --timeout 600
