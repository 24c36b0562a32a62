#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ file's layout is not what .clang-format gives.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
report=$(git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run -Werror 2>&1) && exit 0
# clang-format reports each change as "file:line:column: error: ..."; name each file once.
files=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*\[-Wclang-format-violations\]$/\1/p' <<<"$report" |
  sort -u)
if [[ -z $files ]]; then
  printf '%s\n' "$report" >&2
  exit 2
fi
echo "check-format: clang-format would change these files (clang-format -i FILE fixes one):" >&2
sed 's/^/  /' <<<"$files" >&2
exit 1
