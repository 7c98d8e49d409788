#!/usr/bin/env bash
# Sets up, builds and runs every test: the include check first, then ctest on all cores.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TALVERN_BUILD_DIR:-$ROOT/build}"
bash "$ROOT/tools/setup.sh"
bash "$ROOT/tools/check_includes.sh"
bash "$ROOT/tools/build.sh"
if [ -z "${ORVO_TESTDATA_DIR:-}" ] && [ -d "$ROOT/../shared/testdata" ]; then
  ORVO_TESTDATA_DIR="$(cd "$ROOT/../shared/testdata" && pwd)"
  export ORVO_TESTDATA_DIR
fi
cd "$BUILD"
ctest -j "$(nproc)" --output-on-failure --timeout 600 "$@"
