#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# VORNVMS_SANITIZE=1: the same under AddressSanitizer and UndefinedBehaviorSanitizer.
# VORNVMS_SANITIZE=thread: the media stress tests under ThreadSanitizer; a CTest
# name pattern given as argument runs those tests instead (their targets must be built).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
select=()
case "${VORNVMS_SANITIZE:-0}" in
  1)
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    build="$(bash "$root/scripts/build.sh" | tail -n 1)"
    ;;
  thread)
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan.supp"
    build="$(bash "$root/scripts/build.sh" test_media_stress vornvms-democloud | tail -n 1)"
    select=(-R "${1:-PlayerStress}")
    ;;
  *)
    build="$(bash "$root/scripts/build.sh" | tail -n 1)"
    ;;
esac
cd "$build"
jobs="$(nproc)"
# Instrumented tests take two to three times the time and memory; end-to-end tests that run
# a client, a cloud and a web engine each would otherwise wait on the clock of a saturated machine.
if [[ "${VORNVMS_SANITIZE:-0}" != 0 ]]; then
  jobs=$(( jobs > 1 ? jobs / 2 : 1 ))
fi
ctest --output-on-failure --timeout 300 -j "$jobs" "${select[@]}"
