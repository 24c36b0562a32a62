#!/usr/bin/env bash
# Starts or stops a private cupsd for the printing tests.
#
#   cupsd-harness.sh start DIR   server root in DIR (created afresh), listening on DIR/cups.sock,
#                                with the test queues added; prints CUPS_SERVER=DIR/cups.sock
#   cupsd-harness.sh stop DIR    stops that cupsd and removes DIR
#
# A DIR without a slash is a folder of that name in TMPDIR (else /tmp). With CI set, every
# service below must start: a queue left out would only make its tests skip.
#
# Queues (PPDs from tests/data/printing, file: devices under DIR/out):
#   QV_DotMatrix   24-pin dot-matrix printer with a tractor input slot   -> DIR/out/dotmatrix.prn
#   QV_ColorLaser  duplex colour laser with two trays (server default)   -> DIR/out/colorlaser.prn
# and, when the PPDs that Debian's cups and cups-filters packages ship are installed, one queue
# each (-> DIR/out/NAME.prn, the device data after the queue's filters):
#   QV_Ricoh       PDF office printer with PJL trays (cups-filters)
#   QV_Ricoh_PDF   generic PDF printer (cups-filters), a name sharing QV_Ricoh's prefix
#   QV_FujiXerox   PDF/PJL colour printer with a vendor colour option (cups-filters)
#   QV_GenericPS   generic PostScript printer (cups, sample.drv)
#   QV_LaserJet    PCL laser printer whose envelope feed is constrained against A4 (sample.drv)
#   QV_PwgRaster   PWG raster printer (cups-filters, cupsfilters.drv)
#   QV_Raw         raw queue, no driver
# and, when ippeveprinter and dbus-daemon are installed, a driverless IPP Everywhere printer
# (tests/data/printing/qv-everywhere.conf) on a free port of localhost with the queue
#   QV_Everywhere  made by `lpadmin -m everywhere`; the printer keeps every document it receives
#                  in DIR/ipp/spool (N-TITLE.urf, Apple raster) with its IPP job attributes
#                  beside it (N-TITLE.urf.ipp). When it cannot start, DIR/ipp/unavailable says
#                  why and the queue is missing.
set -euo pipefail
# shellcheck source=scripts/harness-lib.sh
source "$(dirname "$0")/harness-lib.sh"

root=$(cd "$(dirname "$0")/.." && pwd)
action=${1:-}
dir=${2:-}
if [[ -z $action || -z $dir ]]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 2
fi
dir=$(harness_dir "$dir")
sock=$dir/cups.sock

stop() { stop_harness "$dir" "$dir/ipp/printer.pid" "$dir/ipp/dbus.pid" "$dir/harness.pid"; }

# everywhere_unavailable REASON: the driverless queue is left out, and the tests say why.
everywhere_unavailable() {
  echo "$1" >"$dir/ipp/unavailable"
  echo "cupsd-harness: no QV_Everywhere queue: $1" >&2
  return 1
}

# A driverless printer for QV_Everywhere. ippeveprinter needs a D-Bus system bus for its DNS-SD
# client even when it advertises nothing; it gets a private one, never the machine's.
start_everywhere() {
  local ipp=$dir/ipp
  mkdir -p "$ipp/spool"
  command -v ippeveprinter >/dev/null || everywhere_unavailable "ippeveprinter is not installed" || return 1
  command -v dbus-daemon >/dev/null || everywhere_unavailable "dbus-daemon is not installed" || return 1
  cat >"$ipp/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$ipp/bus.sock</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$ipp/bus.conf" --nofork --nopidfile </dev/null >"$ipp/dbus.log" 2>&1 &
  echo $! >"$ipp/dbus.pid"
  for _ in $(seq 50); do [[ -S $ipp/bus.sock ]] && break; sleep 0.1; done
  [[ -S $ipp/bus.sock ]] || everywhere_unavailable "the private D-Bus did not start: $(head -c 300 "$ipp/dbus.log")" || return 1

  cat >"$ipp/ready.test" <<'TEST'
{
  OPERATION Get-Printer-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  STATUS successful-ok
}
TEST
  # Another harness may hold a port: a printer that cannot listen ends at once, try another.
  local port="" candidate
  for _ in $(seq 8); do
    candidate=$((20000 + RANDOM % 20000))
    DBUS_SYSTEM_BUS_ADDRESS=unix:path=$ipp/bus.sock ippeveprinter -n localhost -p "$candidate" \
      -r off -a "$root/tests/data/printing/qv-everywhere.conf" -d "$ipp/spool" -k \
      -c "$root/scripts/ipp-job-attributes.sh" "QV Everywhere" </dev/null >"$ipp/printer.log" 2>&1 &
    echo $! >"$ipp/printer.pid"
    for _ in $(seq 50); do
      kill -0 "$(cat "$ipp/printer.pid")" 2>/dev/null || break
      if ipptool -q "ipp://localhost:$candidate/ipp/print" "$ipp/ready.test" 2>/dev/null; then
        port=$candidate
        break 2
      fi
      sleep 0.1
    done
    stop_pid "$ipp/printer.pid"
  done
  [[ -n $port ]] || everywhere_unavailable "ippeveprinter did not start: $(head -c 300 "$ipp/printer.log")" || return 1

  lpadmin -h "$sock" -p QV_Everywhere -E -v "ipp://localhost:$port/ipp/print" -m everywhere \
    -D "QV Everywhere" 2>"$ipp/lpadmin.log" ||
    everywhere_unavailable "lpadmin -m everywhere failed: $(head -c 300 "$ipp/lpadmin.log")" || return 1
  # The scheduler asks the printer and writes the queue's PPD after lpadmin has returned.
  for _ in $(seq 100); do [[ -s $dir/ppd/QV_Everywhere.ppd ]] && break; sleep 0.1; done
  [[ -s $dir/ppd/QV_Everywhere.ppd ]] || everywhere_unavailable "the scheduler made no PPD for the printer" || return 1
}

start() {
  stop
  command -v cupsd >/dev/null || { echo "cupsd is not installed (scripts/install-deps.sh)" >&2; exit 1; }
  # sun_path holds 108 bytes with its terminating zero.
  if ((${#sock} > 107)); then
    echo "the socket path $sock is longer than 107 bytes: choose a shorter TMPDIR" >&2
    exit 1
  fi
  mkdir -p "$dir"/{cache,log,out,ppd,spool/tmp,state}
  local user=lp group=lp
  if [[ $(id -u) -ne 0 ]]; then
    user=$(id -un)
    group=$(id -gn)
  fi
  # The scheduler drops to $user for filters and to write into out/.
  chmod 0755 "$dir"
  chown -R "$user:$group" "$dir/out" "$dir/spool" "$dir/cache" 2>/dev/null || true
  chmod 0777 "$dir/out"
  chmod 1777 "$dir/spool/tmp"

  cat >"$dir/cupsd.conf" <<CONF
Listen $sock
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
DefaultEncryption Never
LogLevel warn
MaxLogSize 0
PreserveJobHistory Yes
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
User $user
Group $group
SystemGroup $(id -gn)
FileDevice Yes
CacheDir $dir/cache
StateDir $dir/state
RequestRoot $dir/spool
TempDir $dir/spool/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
CONF

  cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/harness.pid"
  for _ in $(seq 100); do
    [[ -S $sock ]] && lpstat -h "$sock" -r >/dev/null 2>&1 && break
    sleep 0.1
  done
  if ! lpstat -h "$sock" -r >/dev/null 2>&1; then
    echo "cupsd did not start:" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    exit 1
  fi

  local data=$root/tests/data/printing
  lpadmin -h "$sock" -p QV_DotMatrix -E -v "file://$dir/out/dotmatrix.prn" \
    -P "$data/qv-dotmatrix24.ppd" -D "QV DotMatrix 24" 2>/dev/null
  lpadmin -h "$sock" -p QV_ColorLaser -E -v "file://$dir/out/colorlaser.prn" \
    -P "$data/qv-colorlaser.ppd" -D "QV Color Laser" 2>/dev/null
  local ppds=/usr/share/ppd/cupsfilters
  add_ppd() { # NAME PPD-FILE
    [[ -f $2 ]] || return 0
    lpadmin -h "$sock" -p "$1" -E -v "file://$dir/out/$1.prn" -P "$2" 2>/dev/null
  }
  add_model() { # NAME DRV-FILE MODEL
    [[ -f $2 ]] || return 0
    lpadmin -h "$sock" -p "$1" -E -v "file://$dir/out/$1.prn" -m "$3" 2>/dev/null
  }
  add_ppd QV_Ricoh "$ppds/Ricoh-PDF_Printer-PDF.ppd"
  add_ppd QV_Ricoh_PDF "$ppds/Generic-PDF_Printer-PDF.ppd"
  add_ppd QV_FujiXerox "$ppds/Fuji_Xerox-DocuPrint_CM305_df-PDF.ppd"
  add_model QV_GenericPS /usr/share/cups/drv/sample.drv drv:///sample.drv/generic.ppd
  add_model QV_LaserJet /usr/share/cups/drv/sample.drv drv:///sample.drv/laserjet.ppd
  add_model QV_PwgRaster /usr/share/cups/drv/cupsfilters.drv drv:///cupsfilters.drv/pwgrast.ppd
  lpadmin -h "$sock" -p QV_Raw -E -v "file://$dir/out/QV_Raw.prn" 2>/dev/null
  if ! start_everywhere && [[ -n ${CI:-} ]]; then
    echo "cupsd-harness: CI is set, so the driverless printer must start" >&2
    stop
    exit 1
  fi
  lpadmin -h "$sock" -d QV_ColorLaser
  echo "CUPS_SERVER=$sock"
}

case $action in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
