#!/usr/bin/env bash
# Sets up, builds and starts Talvern. An optional drawing path is passed to the application.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/tools/setup.sh"
bash "$ROOT/tools/build.sh" talvern
exec "${TALVERN_BUILD_DIR:-$ROOT/build}/talvern" "$@"
