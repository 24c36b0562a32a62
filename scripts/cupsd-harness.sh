#!/usr/bin/env bash
# Starts or stops a private cupsd for the printing tests.
#
#   cupsd-harness.sh start DIR   server root in DIR (created afresh), listening on DIR/cups.sock,
#                                with the test queues added; prints CUPS_SERVER=DIR/cups.sock
#   cupsd-harness.sh stop DIR    stops that cupsd and removes DIR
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
#   QV_PwgRaster   PWG raster printer (cups-filters, cupsfilters.drv)
#   QV_Raw         raw queue, no driver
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
sock=$dir/cups.sock

stop() { stop_harness "$dir" "$dir/harness.pid"; }

start() {
  stop
  command -v cupsd >/dev/null || { echo "cupsd is not installed (scripts/install-deps.sh)" >&2; exit 1; }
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
  add_model QV_PwgRaster /usr/share/cups/drv/cupsfilters.drv drv:///cupsfilters.drv/pwgrast.ppd
  lpadmin -h "$sock" -p QV_Raw -E -v "file://$dir/out/QV_Raw.prn" 2>/dev/null
  lpadmin -h "$sock" -d QV_ColorLaser
  echo "CUPS_SERVER=$sock"
}

case $action in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
