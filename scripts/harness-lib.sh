# Shared by the test harness scripts (sourced, not run).

# stop_harness DIR PIDFILE: ends the process whose pid PIDFILE holds (TERM, then KILL after five
# seconds) and removes DIR.
stop_harness() {
  local dir=$1 pidfile=$2
  if [[ -f $pidfile ]]; then
    local pid
    pid=$(cat "$pidfile")
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid"
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
    fi
  fi
  rm -rf "$dir"
}
