#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need; skips what is already there.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-image-formats-plugins libqt6svg6
  libsqlcipher-dev libssl-dev libtiff-dev libjpeg-dev libturbojpeg0-dev libsane-dev sane-utils libsane1 libsodium-dev
  libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
  xdg-utils adwaita-icon-theme fonts-liberation poppler-utils libtiff-tools
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
