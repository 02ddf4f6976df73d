#!/usr/bin/env bash
# Installs what building, running and testing Sonavis need on Debian 12, and only
# what is missing (so a machine that has everything needs no network).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev libpulse-dev libsndfile1-dev libsoxr-dev bash-completion
  libgtest-dev libgmock-dev libbenchmark-dev
  pulseaudio pulseaudio-utils xvfb xauth weston qt6-wayland sox python3
  clang libclang-rt-14-dev clang-format clang-tidy
  fonts-liberation fonts-dejavu-core libgl1-mesa-dri libglx-mesa0 qt6-translations-l10n
  qt6-l10n-tools qt6-tools-dev
  librsvg2-bin dpkg-dev file
  dbus-daemon dbus-bin
  desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
