#!/usr/bin/env bash
# Installs what is missing, builds the client and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$(bash "$root/scripts/build.sh" | tail -n 1)"
client="$build/bin/vornVms"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  # No desktop here: run on a virtual display so the client still starts.
  exec xvfb-run -a "$client"
fi
exec "$client"
