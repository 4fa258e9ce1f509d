#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Packages already present are skipped, so a second run is quick. Extra
# package names on the command line are installed as well.
set -euo pipefail

PAKKETTEN=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-pdf-dev qt6-image-formats-plugins
  qt6-translations-l10n
  libcurl4-openssl-dev libssl-dev zlib1g-dev libpcre2-dev
  libcpp-httplib-dev libgtest-dev libgmock-dev
  fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth
  zbar-tools
  qt6-multimedia-dev pulseaudio pulseaudio-utils
  tzdata
  clazy clang-tidy jq python3
)
PAKKETTEN+=("$@")

ontbreekt=()
for p in "${PAKKETTEN[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    ontbreekt+=("$p")
  fi
done

if [ ${#ontbreekt[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installeren: ${ontbreekt[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${ontbreekt[@]}"
