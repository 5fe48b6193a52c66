#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test the client.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

packages=(
  # toolchain
  build-essential cmake ninja-build ccache lld pkg-config git
  # Qt 5
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools
  qtmultimedia5-dev libqt5multimedia5-plugins
  qtwebengine5-dev libqt5webchannel5-dev libqt5sql5-sqlite libqt5svg5-dev
  # whether a compositor blends translucent windows (X11)
  libqt5x11extras5-dev
  # Qt's own dialogs in the client's language
  qttranslations5-l10n
  # other libraries
  libcurl4-openssl-dev libssl-dev libfmt-dev libspdlog-dev
  libcereal-dev rapidjson-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
  libcpp-httplib-dev libqrencode-dev
  # tests
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth openssl fonts-noto-cjk zbar-tools xdotool
  # a private sound server with a silent output, so tests play sound on any machine
  pulseaudio
  # screenshots of a client on a virtual display (import -window root)
  imagemagick
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
