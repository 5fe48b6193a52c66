#!/usr/bin/env bash
# Configures and builds the project into build/ (build-asan/ with VORNVMS_SANITIZE=1,
# build-tsan/ with VORNVMS_SANITIZE=thread). Targets named as arguments are built
# alone; without any, everything is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
extra=()
case "${VORNVMS_SANITIZE:-0}" in
  1)
    build="$root/build-asan"
    extra+=(-DVORNVMS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
    ;;
  thread)
    build="$root/build-tsan"
    extra+=(-DVORNVMS_SANITIZE=thread -DCMAKE_BUILD_TYPE=RelWithDebInfo)
    ;;
esac
cmake -S "$root" -B "$build" -G Ninja "${extra[@]}" >&2
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
cmake --build "$build" "${targets[@]}" >&2
echo "$build"
