#!/usr/bin/env bash
# Runs a command beside private test servers, and stops them afterwards:
#   - a PulseAudio server with one null sink ("sonavis_test"), in a private runtime
#     folder, reachable only through PULSE_SERVER (never the user's own session);
#   - an X server (Xvfb) on a free display, in DISPLAY;
#   - a headless Wayland compositor (Weston, drawing with pixman so that its screenshot
#     shows what the windows drew), its socket in a private runtime folder, in
#     WAYLAND_DISPLAY as a full path. Without Weston the Wayland tests skip themselves.
set -euo pipefail

runtime=$(mktemp -d "${TMPDIR:-/tmp}/sonavis-test-servers.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$runtime"
}
trap cleanup EXIT

mkdir -p "$runtime/pulse" "$runtime/home"
export PULSE_RUNTIME_PATH="$runtime/pulse"
socket="$runtime/pulse/native"
HOME="$runtime/home" XDG_CONFIG_HOME="$runtime/home/.config" pulseaudio -n --daemonize=no \
  --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no --system=no \
  --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
  --load="module-null-sink sink_name=sonavis_test sink_properties=device.description=Sonavis-test-output" \
  --load="module-always-sink" \
  >"$runtime/pulseaudio.log" 2>&1 &
pids+=($!)
export PULSE_SERVER="unix:$socket"
for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
  echo "The private PulseAudio server did not start:" >&2
  cat "$runtime/pulseaudio.log" >&2
  exit 1
fi

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$runtime/xvfb.log" 2>&1 3>"$runtime/display" &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$runtime/display" ] && break
  sleep 0.1
done
if [ ! -s "$runtime/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$runtime/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$runtime/display")"

# Never the user's own session: either the private compositor or none. --debug lets the
# tests take screenshots through Weston's own protocol.
unset WAYLAND_DISPLAY
if command -v weston >/dev/null; then
  mkdir -m 0700 "$runtime/wayland"
  XDG_RUNTIME_DIR="$runtime/wayland" weston --backend=headless-backend.so --use-pixman --debug \
    --width=1280 --height=800 --socket=wayland-test --no-config --idle-time=0 \
    >"$runtime/weston.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    [ -S "$runtime/wayland/wayland-test" ] && break
    sleep 0.1
  done
  if [ ! -S "$runtime/wayland/wayland-test" ]; then
    echo "Weston did not start:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
  fi
  export WAYLAND_DISPLAY="$runtime/wayland/wayland-test"
else
  echo "No weston: the window tests run under the X server only (scripts/install-deps.sh installs it)." >&2
fi

"$@"
