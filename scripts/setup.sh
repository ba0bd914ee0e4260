#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where missing.
# With --run, only what building and running the program needs.
set -euo pipefail
# The program: the compiler, the build tools and SDL2. Configuring looks for
# GoogleTest too (the tests are part of every configured build tree).
packages=(g++ cmake ninja-build libgtest-dev libgmock-dev libsdl2-dev)
if [ "${1:-}" != "--run" ]; then
  # xvfb-run needs xauth, and the X server its base fonts (both only recommended).
  # openbox: a window manager for the end-to-end test of the window's place;
  # x11-apps: xwd, for that test's screenshot of the demonstration's window;
  # pulseaudio, pulseaudio-utils and stress-ng: the audio smoke test and soak.
  # The Windows program is cross-built with mingw-w64 (the POSIX thread model) and
  # tested under Wine (64-bit only).
  packages+=(libbenchmark-dev xvfb xauth xfonts-base xdotool x11-apps openbox pulseaudio pulseaudio-utils
             stress-ng g++-mingw-w64-x86-64-posix wine wine64)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
