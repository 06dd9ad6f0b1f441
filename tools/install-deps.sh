#!/usr/bin/env bash
# Installs the Debian packages both builds and the Wine test run need.
# Idempotent: a machine that already has everything costs one dpkg query.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  g++-mingw-w64-i686 gcc-mingw-w64-i686 mingw-w64-tools binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine32:i386 wine64 xvfb x11-apps imagemagick
  pulseaudio pulseaudio-utils libpulse0:i386
  # Wine's DirectDraw draws through OpenGL: the GL loader, GLX and the Mesa
  # driver, in both architectures.
  libgl1 libglx-mesa0 libgl1-mesa-dri libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libpugixml-dev libmad0-dev libavcodec-dev
  ffmpeg dpkg-dev curl xz-utils autoconf automake libtool nasm
  espeak-ng sox python3
  # The small drive of the tests of a full drive: an ext2 image.
  e2fsprogs
  fonts-wqy-microhei
)

missing() {
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || echo "$p"
  done
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi

todo=$(missing)
if [ -z "$todo" ]; then
  exit 0
fi

if [ "$(id -u)" != 0 ]; then
  echo "install-deps: missing packages, run as root: $todo" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $todo >/dev/null
