#!/usr/bin/env bash
# What the harness scripts promise where no unit test can look:
#   - a bare folder name is a folder in TMPDIR;
#   - a second Xvfb harness on a display in use fails and says why; the first server runs on;
#   - under CI a cupsd harness whose driverless printer cannot start fails and leaves nothing
#     running; without CI it starts and says why that queue is missing.
set -euo pipefail
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
TMPDIR=$(mktemp -d)
export TMPDIR
cleanup() {
  "$scripts/xvfb-harness.sh" stop second || true
  "$scripts/xvfb-harness.sh" stop first || true
  "$scripts/cupsd-harness.sh" stop cups || true
  rm -rf "$TMPDIR"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A display no server holds.
display=""
for _ in $(seq 50); do
  n=$((1000 + RANDOM % 9000))
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || { display=:$n; break; }
done
[[ -n $display ]] || fail "no free display"

"$scripts/xvfb-harness.sh" start first "$display" >/dev/null || fail "the first Xvfb did not start"
[[ -s $TMPDIR/first/xvfb.pid ]] || fail "the Xvfb folder is not in TMPDIR"
if "$scripts/xvfb-harness.sh" start second "$display" >/dev/null 2>"$TMPDIR/second.err"; then
  fail "a second Xvfb harness on $display reported success"
fi
grep -q "Xvfb did not start on $display" "$TMPDIR/second.err" ||
  fail "the second harness did not say why: $(cat "$TMPDIR/second.err")"
kill -0 "$(cat "$TMPDIR/first/xvfb.pid")" 2>/dev/null || fail "the first Xvfb died"

# Every program on PATH except ippeveprinter.
bin=$TMPDIR/bin
mkdir "$bin"
declare -A seen=([ippeveprinter]=1)
programs=()
for folder in /usr/local/sbin /usr/local/bin /usr/sbin /usr/bin /sbin /bin; do
  for program in "$folder"/*; do
    name=${program##*/}
    [[ -x $program && -z ${seen[$name]:-} ]] || continue
    seen[$name]=1
    programs+=("$program")
  done
done
ln -s "${programs[@]}" "$bin/"

if CI=true PATH=$bin "$scripts/cupsd-harness.sh" start cups >/dev/null 2>"$TMPDIR/ci.err"; then
  fail "under CI the cupsd harness started without its driverless printer"
fi
grep -q "ippeveprinter is not installed" "$TMPDIR/ci.err" || fail "no reason given: $(cat "$TMPDIR/ci.err")"
[[ ! -e $TMPDIR/cups ]] || fail "the failed harness left its folder behind"

env -u CI PATH="$bin" "$scripts/cupsd-harness.sh" start cups >/dev/null 2>&1 ||
  fail "without CI the cupsd harness did not start"
[[ -S $TMPDIR/cups/cups.sock ]] || fail "the cupsd folder is not in TMPDIR"
grep -qx "ippeveprinter is not installed" "$TMPDIR/cups/ipp/unavailable" ||
  fail "the harness did not say why QV_Everywhere is missing"
echo "harness scripts: all checks passed"
