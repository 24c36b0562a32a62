#!/usr/bin/env bash
# Installs every Debian package the toolkit needs to build, test and run.
# Idempotent and non-interactive; run as root (or through sudo).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  qt6-image-formats-plugins qt6-translations-l10n qt6-l10n-tools qt6-tools-dev
  libcups2-dev cups cups-client cups-ipp-utils dbus-daemon cups-filters cups-filters-core-drivers ghostscript
  libharfbuzz-dev libfontconfig-dev libfreetype-dev libdeflate-dev
  libjpeg-dev zlib1g-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-liberation
  poppler-utils qpdf unicode-data xvfb xauth
  libicu-dev clang libclang-rt-14-dev doxygen
  libreoffice-draw
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
