#!/usr/bin/env bash
# Configures tests/subproject (a project that includes Tarvo with add_subdirectory) and builds tarvo_core
# in it. BUILD_DIR names the build folder (default build-subproject).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build-subproject}"
EXTRA=()
if [[ -n "${CI:-}" && "${CI}" != "false" ]]; then EXTRA+=(-DTARVO_WERROR=ON); fi
# The host project picks the compiler; give it the one scripts/setup.sh gives the main build.
if [[ ! -f "$BUILD/CMakeCache.txt" ]]; then EXTRA+=(-DCMAKE_CXX_COMPILER="${TARVO_CXX:-clang++}"); fi
cmake -S "$ROOT/tests/subproject" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${EXTRA[@]}" >/dev/null
cmake --build "$BUILD" --target tarvo_core -j "$(nproc)"
echo "subproject: tarvo_core builds inside another project"
