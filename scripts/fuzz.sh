#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with AddressSanitizer, UBSan and libFuzzer in build-fuzz/ and runs
# each for the given seconds (default 20), all at once, from its seed corpus. Fails on any finding;
# findings are kept in build-fuzz/fuzz-findings/.
# Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_EACH="${1:-20}"
BUILD="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"

"$ROOT/scripts/setup.sh" "$BUILD" RelWithDebInfo -DTARVO_SANITIZE=ON -DTARVO_BUILD_FUZZ=ON \
  -DTARVO_BUILD_TESTS=OFF -DTARVO_BUILD_BENCH=OFF
if ! grep -q '^TARVO_HAVE_LIBFUZZER:INTERNAL=1' "$BUILD/CMakeCache.txt"; then
  echo "fuzz: the compiler has no -fsanitize=fuzzer (clang with libclang-rt); nothing to run" >&2
  exit 0
fi
cmake --build "$BUILD" -j "$(nproc)" --target tarvo_fuzz

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
WORK="$BUILD/fuzz-work"
FINDINGS="$BUILD/fuzz-findings"
rm -rf "$WORK"
mkdir -p "$WORK" "$FINDINGS"

targets=()
for exe in "$BUILD"/fuzz/*Fuzz; do
  [[ -x "$exe" ]] && targets+=("$(basename "$exe")")
done
declare -A pids
for t in "${targets[@]}"; do
  # The fuzzer adds what it finds to the work copy; the seeds in the tree stay as they are.
  mkdir -p "$WORK/$t"
  if [[ -d "$ROOT/fuzz/corpus/$t" ]]; then cp -r "$ROOT/fuzz/corpus/$t/." "$WORK/$t/"; fi
  "$BUILD/fuzz/$t" "$WORK/$t" -max_total_time="$SECONDS_EACH" -timeout=15 -rss_limit_mb=1536 \
    -print_final_stats=1 -artifact_prefix="$FINDINGS/$t-" >"$WORK/$t.log" 2>&1 &
  pids[$t]=$!
done

failed=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    runs="$(grep -o 'Done [0-9]* runs' "$WORK/$t.log" | tail -1 || true)"
    echo "fuzz: $t: no finding (${runs:-no summary})"
  else
    failed=1
    echo "fuzz: $t: FINDING, see $WORK/$t.log and $FINDINGS/$t-*" >&2
    tail -40 "$WORK/$t.log" >&2
  fi
done
exit "$failed"
