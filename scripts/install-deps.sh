#!/usr/bin/env bash
# Installs everything the program and its tests need on Debian 12. Safe to run again.
# Further packages named as arguments are installed too (scripts/test.sh adds the ones
# of its sanitizer, fuzzing, format and X server stages).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-tools-dev qt6-tools-dev-tools
  libqt6opengl6-dev qt6-svg-dev qt6-multimedia-dev libqt6svg6 qt6-qpa-plugins
  libqt6multimedia6 libpulse0
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreexl-dev libzip-dev zipcmp zipmerge ziptool libexpat1-dev
  xdg-utils fonts-dejavu-core fonts-dseg
  libxcb1-dev
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
