#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running the three
# programs need, and any further packages named as arguments (the fuzzing
# script asks for clang this way). Only missing packages are installed; safe
# to run again.
set -euo pipefail

PACKAGES=(
  cmake g++ make ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-multimedia-dev
  qt6-datavisualization-dev qt6-declarative-dev qt6-image-formats-plugins
  libqt6svg6 libgl-dev libxkbcommon-dev
  libzip-dev zip unzip curl
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool pulseaudio
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav
  fonts-dejavu-core python3 ffmpeg
  "$@"
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "These packages are missing: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ...), or install sudo, then run again." >&2
    exit 1
  fi
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
