#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and configures a build tree.
# Usage: scripts/setup.sh [build-dir] [build-type] [extra cmake args...]
#        scripts/setup.sh --packages   (installs the packages only)
set -euo pipefail

PACKAGES=(
  cmake ninja-build clang libclang-rt-14-dev clang-format g++ pkg-config python3
  nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libsqlite3-dev zlib1g-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libboost-dev ccache
  libcpp-httplib-dev libcli11-dev libicu-dev libpng-dev libturbojpeg0-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Runs one step with its output kept aside: one line says what it does, and the package manager's log is
# shown only when the step fails.
step() {
  local what="$1" log
  shift
  echo "setup: $what"
  log="$(mktemp -t tarvo-setup.XXXXXX)"
  if ! "$@" >"$log" 2>&1; then
    echo "setup: failed: $what" >&2
    tail -n 30 "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
}

if ((${#missing[@]})); then
  SUDO=()
  if [[ $(id -u) -ne 0 ]]; then SUDO=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  step "updating the package lists" "${SUDO[@]}" apt-get update -qq
  step "installing ${missing[*]}" "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [[ "${1:-}" == "--packages" ]]; then exit 0; fi

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${1:-$ROOT/build}"
BUILD_TYPE="${2:-RelWithDebInfo}"
shift $(( $# > 2 ? 2 : $# ))

# A new build folder gets clang++ (TARVO_CXX names another compiler); an existing one keeps its own.
COMPILER=()
if [[ ! -f "$BUILD_DIR/CMakeCache.txt" ]]; then
  COMPILER=(-DCMAKE_CXX_COMPILER="${TARVO_CXX:-clang++}")
fi
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "${COMPILER[@]}" "$@" >/dev/null
echo "setup: configured $BUILD_DIR ($BUILD_TYPE)"
