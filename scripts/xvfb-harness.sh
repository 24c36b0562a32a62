#!/usr/bin/env bash
# Starts or stops a private Xvfb for the tests that show real windows on the xcb platform.
#
#   xvfb-harness.sh start DIR DISPLAY   Xvfb on DISPLAY (":NN") with a 1280x1024x24 screen; its
#                                       pid and log in DIR (created afresh)
#   xvfb-harness.sh stop DIR            stops that Xvfb and removes DIR
set -euo pipefail
# shellcheck source=scripts/harness-lib.sh
source "$(dirname "$0")/harness-lib.sh"

action=${1:-}
dir=${2:-}
display=${3:-}
if [[ -z $action || -z $dir ]]; then
  echo "usage: $0 start DIR DISPLAY | stop DIR" >&2
  exit 2
fi

stop() { stop_harness "$dir" "$dir/xvfb.pid"; }

start() {
  [[ -n $display ]] || { echo "start needs a display" >&2; exit 2; }
  stop
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/install-deps.sh)" >&2; exit 1; }
  mkdir -p "$dir"
  # A display left over by a crashed run is taken over.
  local lock=/tmp/.X${display#:}-lock
  if [[ -f $lock ]] && ! kill -0 "$(tr -d ' ' <"$lock")" 2>/dev/null; then rm -f "$lock"; fi
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$dir/xvfb.log" 2>&1 &
  echo $! >"$dir/xvfb.pid"
  for _ in $(seq 100); do
    [[ -e /tmp/.X11-unix/X${display#:} ]] && { echo "DISPLAY=$display"; return 0; }
    kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null || break
    sleep 0.1
  done
  echo "Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
}

case $action in
  start) start ;;
  stop) stop ;;
  *) echo "unknown action $action" >&2; exit 2 ;;
esac
