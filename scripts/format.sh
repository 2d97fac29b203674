#!/usr/bin/env bash
# Formats the C++ sources (src, tests, bench, fuzz) in place with .clang-format.
# --check changes nothing and fails listing the files that differ from the format.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"
if ! command -v "$CLANG_FORMAT" >/dev/null; then
  echo "format: $CLANG_FORMAT not found; scripts/setup.sh --packages installs it" >&2
  exit 2
fi
CHECK=0
case "${1:-}" in
  "") ;;
  --check) CHECK=1 ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

mapfile -d '' FILES < <(find src tests bench fuzz -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) -print0 \
                          2>/dev/null | sort -z)
((${#FILES[@]})) || exit 0
JOBS="$(nproc)"
if ((CHECK)); then
  mapfile -t DIFFER < <(printf '%s\0' "${FILES[@]}" | xargs -0 -n 16 -P "$JOBS" "$BASH" -c '
    for f; do "$0" --style=file --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done' "$CLANG_FORMAT" | sort)
  if ((${#DIFFER[@]})); then
    printf '%s\n' "${DIFFER[@]}" >&2
    echo "format: ${#DIFFER[@]} file(s) differ from .clang-format ($("$CLANG_FORMAT" --version)); run scripts/format.sh" >&2
    exit 1
  fi
  echo "format: ${#FILES[@]} files match .clang-format"
else
  printf '%s\0' "${FILES[@]}" | xargs -0 -n 16 -P "$JOBS" "$CLANG_FORMAT" --style=file -i
fi
