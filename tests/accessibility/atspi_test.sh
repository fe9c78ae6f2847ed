#!/usr/bin/env bash
# Starts Zelvanto on the example profile MacBookPro8,1 in a virtual display and a D-Bus session of its
# own, with the accessibility bus and the feedback page on a loopback server, and walks it over AT-SPI.
# Skipped (77) where the tools are missing.
set -u
app=$1
source_dir=$2

if [ "${3:-}" = inside ]; then
  log=$(mktemp)
  site=$(mktemp -d)
  # The feedback page, from a loopback server of the walk's own, for the forum window.
  mkdir -p "$site/page/Zelvanto/Feedback"
  printf '%s' '<html><head><title>Kolmera-Forum</title></head><body><h1>Mitteilungen</h1><form>' \
    '<label>Kommentar <input></label> <button type="button">Absenden</button></form></body></html>' \
    >"$site/page/Zelvanto/Feedback/index.html"
  /usr/bin/python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site/page" >"$site/server.log" 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null; rm -rf "$log" "$site"' EXIT
  port=
  for _ in $(seq 100); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$site/server.log")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "the loopback server did not start:"; cat "$site/server.log"; exit 1; }
  # The bridge to AT-SPI lives in the X11 platform, not in the offscreen one other tests use.
  export QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  # Asking for the accessibility bus starts it, once: the app and the walk must meet on the same one.
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null || exit 1
  ZELVANTO_SERVER="http://127.0.0.1:$port" ZELVANTO_MACHINE="$source_dir/examples/machines/MacBookPro8,1.json" \
    ZELVANTO_LOG_STDERR=1 "$app" >"$log" 2>&1 &
  zelvanto=$!
  ZELVANTO_PID=$zelvanto /usr/bin/python3 "$source_dir/tests/accessibility/atspi_check.py"
  result=$?
  [ $result = 0 ] || { echo "--- the app's output:"; tail -n 40 "$log"; }
  # A terminate signal would open the problem report form (the crash hooks take it): kill outright, the
  # report process the walk opened first.
  pkill -KILL -P "$zelvanto" 2>/dev/null
  kill -KILL "$zelvanto" 2>/dev/null
  wait "$zelvanto" 2>/dev/null
  exit $result
fi

for tool in xvfb-run dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: no python3-pyatspi"; exit 77; }

xvfb-run -a -n 140 -s "-screen 0 1600x1000x24" dbus-run-session -- bash "$0" "$app" "$source_dir" inside
