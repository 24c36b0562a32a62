# shellcheck shell=bash
# Shared by the test harness scripts (sourced, not run).

# stop_pid PIDFILE: ends the process whose pid PIDFILE holds (TERM, then KILL after five seconds).
stop_pid() {
  local pidfile=$1
  [[ -f $pidfile ]] || return 0
  local pid
  pid=$(cat "$pidfile")
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
  fi
  rm -f "$pidfile"
}

# stop_harness DIR PIDFILE...: ends each process in turn and removes DIR.
stop_harness() {
  local dir=$1
  shift
  local pidfile
  for pidfile in "$@"; do stop_pid "$pidfile"; done
  rm -rf "$dir"
}

# harness_dir DIR: DIR when it is a path; a bare name is that folder in TMPDIR (else /tmp).
harness_dir() {
  if [[ $1 == */* ]]; then
    echo "$1"
  else
    local tmp=${TMPDIR:-/tmp}
    echo "${tmp%/}/$1"
  fi
}
