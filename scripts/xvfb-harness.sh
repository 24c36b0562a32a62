#!/usr/bin/env bash
# Starts or stops a private Xvfb for the tests that show real windows on the xcb platform.
#
#   xvfb-harness.sh start DIR DISPLAY   Xvfb on DISPLAY (":NN") with a 1280x1024x24 screen; its
#                                       pid and log in DIR (created afresh)
#   xvfb-harness.sh stop DIR            stops that Xvfb and removes DIR
#
# A DIR without a slash is a folder of that name in TMPDIR (else /tmp). Another server on
# DISPLAY is not taken for this one: start fails.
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
dir=$(harness_dir "$dir")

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
  local pid=$!
  echo "$pid" >"$dir/xvfb.pid"
  # The socket may be another server's: only a live Xvfb of ours that holds the display's lock
  # has started.
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    if [[ -e /tmp/.X11-unix/X${display#:} && $(tr -d ' ' 2>/dev/null <"$lock") == "$pid" ]]; then
      echo "DISPLAY=$display"
      return 0
    fi
    sleep 0.1
  done
  echo "Xvfb did not start on $display:" >&2
  cat "$dir/xvfb.log" >&2
  stop_pid "$dir/xvfb.pid"
  exit 1
}

case $action in
  start) start ;;
  stop) stop ;;
  *) echo "unknown action $action" >&2; exit 2 ;;
esac
