#!/usr/bin/env bash
# Runs one test program so that nothing of the caller's machine decides its results.
#
#   test-harness-env.sh HOME [--cupsd DIR] [VAR=value...] PROGRAM [ARGS...]
#
# HOME (made when missing) stands in for the caller's home and CUPS client folder: no
# lpoptions or client.conf of theirs names a server or a default printer, and PRINTER and LPDEST
# are cleared. With --cupsd the program talks to the harness cupsd in DIR (cupsd-harness.sh);
# without it to no CUPS server: a socket path that cannot exist fails at once, where a server
# the caller names might never answer.
set -euo pipefail
# shellcheck source=scripts/harness-lib.sh
source "$(dirname "$0")/harness-lib.sh"

if [[ $# -lt 2 ]]; then
  echo "usage: $0 HOME [--cupsd DIR] [VAR=value...] PROGRAM [ARGS...]" >&2
  exit 2
fi
home=$1
shift
server=/dev/null/no-cups.sock
if [[ $1 == --cupsd ]]; then
  server=$(harness_dir "$2")/cups.sock
  shift 2
fi
mkdir -p "$home/.cups" "$home/cups"
unset PRINTER LPDEST
export HOME=$home CUPS_SERVERROOT=$home/cups CUPS_SERVER=$server
exec env "$@"
