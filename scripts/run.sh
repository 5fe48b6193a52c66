#!/usr/bin/env bash
# Installs what is missing, builds the client, starts the local demo cloud and
# then the client against it. The demo cloud stops when the client ends.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$(bash "$root/scripts/build.sh" | tail -n 1)"

if [[ -n "${VORNVMS_HOME:-}" ]]; then
  data="$VORNVMS_HOME/.local/share/OravinNew"
else
  data="${XDG_DATA_HOME:-$HOME/.local/share}/OravinNew"
fi
certs="$data/democloud"
mkdir -p "$certs"
if [[ ! -s "$certs/cert.pem" || ! -s "$certs/key.pem" ]]; then
  (umask 077 && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 825 \
     -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
     -keyout "$certs/key.pem" -out "$certs/cert.pem" 2>/dev/null)
fi

cloud_log="$certs/democloud.log"
# What a talking camera hears stays with the user's data, not in the folder the script runs from.
"$build/bin/vornvms-democloud" --port 18443 --cert "$certs/cert.pem" --key "$certs/key.pem" \
  --talk-dir "$certs/talk" >"$cloud_log" 2>&1 &
cloud_pid=$!
trap 'kill "$cloud_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  grep -q '^PORT ' "$cloud_log" 2>/dev/null && break
  kill -0 "$cloud_pid" 2>/dev/null || { cat "$cloud_log" >&2; echo "the demo cloud did not start" >&2; exit 1; }
  sleep 0.1
done
grep -q '^PORT ' "$cloud_log" || { echo "the demo cloud did not answer in time" >&2; exit 1; }

client="$build/bin/vornVms"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  # No desktop here: run on a virtual display so the client still starts.
  xvfb-run -a "$client"
else
  "$client"
fi
