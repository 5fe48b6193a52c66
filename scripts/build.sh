#!/usr/bin/env bash
# Configures and builds the project into build/ (build-asan/ with VORNVMS_SANITIZE=1).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
extra=()
if [[ "${VORNVMS_SANITIZE:-0}" == 1 ]]; then
  build="$root/build-asan"
  extra+=(-DVORNVMS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S "$root" -B "$build" -G Ninja "${extra[@]}" >&2
cmake --build "$build" >&2
echo "$build"
