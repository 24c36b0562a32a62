#!/usr/bin/env bash
# Runs a test program as ctest does while the caller's environment points elsewhere: CUPS_SERVER
# at a server on 127.0.0.1 that accepts connections and never answers, and PRINTER, LPDEST and
# ~/.cups/lpoptions naming a default printer. The program must pass as it does anywhere else and
# in about the same time.
#
#   caller-environment-check.sh PRINTER COMMAND...
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 PRINTER COMMAND..." >&2
  exit 2
fi
printer=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/port" <<'PY' &
import os, socket, sys
listener = socket.create_server(("127.0.0.1", 0))
with open(sys.argv[1] + ".new", "w") as f:
    f.write(str(listener.getsockname()[1]))
os.rename(sys.argv[1] + ".new", sys.argv[1])
held = []
while True:
    held.append(listener.accept()[0])
PY
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [[ -s $work/port ]] && break; sleep 0.1; done
[[ -s $work/port ]] || { echo "the silent server did not start" >&2; exit 1; }

mkdir -p "$work/home/.cups"
echo "Default $printer" >"$work/home/.cups/lpoptions"
port=$(cat "$work/port")
export CUPS_SERVER=127.0.0.1:$port PRINTER=$printer LPDEST=$printer HOME=$work/home
status=0
timeout 120 "$@" || status=$?
if ((status == 124)); then
  echo "the program still ran after 120 s: it waits on the caller's CUPS server" >&2
fi
exit "$status"
