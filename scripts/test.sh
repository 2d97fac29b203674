#!/usr/bin/env bash
# Sets up, builds and runs every test. TARVO_SANITIZE=1 builds Debug with AddressSanitizer and UBSan.
# In CI (CI set and not "false") warnings are errors.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
EXTRA=()
if [[ -n "${CI:-}" && "${CI}" != "false" ]]; then EXTRA+=(-DTARVO_WERROR=ON); fi
if [[ "${TARVO_SANITIZE:-0}" == "1" ]]; then
  BUILD="${BUILD_DIR:-$ROOT/build-asan}"
  "$ROOT/scripts/setup.sh" "$BUILD" Debug -DTARVO_SANITIZE=ON -DTARVO_BUILD_BENCH=OFF "${EXTRA[@]}"
else
  BUILD="${BUILD_DIR:-$ROOT/build}"
  "$ROOT/scripts/setup.sh" "$BUILD" RelWithDebInfo "${EXTRA[@]}"
fi
JOBS="$(nproc)"
cmake --build "$BUILD" -j "$JOBS"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 300
