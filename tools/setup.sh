#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the application need.
# Idempotent: quiet and quick when nothing is missing. Run as root (or with sudo available).
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build ccache g++ pkg-config python3
  # libraries
  libexpected-dev libtbb-dev libtomlplusplus-dev nlohmann-json3-dev libfmt-dev libicu-dev
  libfreetype-dev libfontconfig-dev libglfw3-dev libimgui-dev libstb-dev
  libgl-dev libegl-dev libgl1-mesa-dri libx11-dev
  libpng-dev libgif-dev libwebp-dev libcairo2-dev librsvg2-dev libzip-dev libpugixml-dev
  libsodium-dev libcurl4-openssl-dev libhunspell-dev hunspell-en-us libcups2-dev
  # run time
  xdg-utils fonts-dejavu-core fonts-dejavu-extra
  # tests, benchmarks and independent checkers
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth python3-ezdxf
  # the end-to-end dialog test types into the real window
  xdotool
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
