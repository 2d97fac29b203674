#!/usr/bin/env bash
# Sets up, builds and runs the main job: `tarvo play`.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/setup.sh" "$BUILD" RelWithDebInfo
# Only the game itself: the tests and benchmarks are built by scripts/test.sh.
cmake --build "$BUILD" --target tarvo -j "$(nproc)"
if [[ ! -x "$BUILD/tarvo" ]]; then
  echo "play: the tarvo executable is not built yet" >&2
  exit 1
fi
exec "$BUILD/tarvo" play "$@"
