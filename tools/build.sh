#!/usr/bin/env bash
# Configures (once) and builds the project in build/. Arguments are ninja targets.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TALVERN_BUILD_DIR:-$ROOT/build}"
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVERN_WERROR="${TALVERN_WERROR:-ON}" ${TALVERN_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$BUILD" -- "$@"
