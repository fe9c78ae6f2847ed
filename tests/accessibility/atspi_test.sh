#!/usr/bin/env bash
# Starts Zelvanto on the example profile MacBookPro8,1 in a virtual display and a D-Bus session of its
# own, with the accessibility bus, and walks it over AT-SPI. Skipped (77) where the tools are missing.
set -u
app=$1
source_dir=$2

if [ "${3:-}" = inside ]; then
  export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  bus=$!
  ZELVANTO_MACHINE="$source_dir/examples/machines/MacBookPro8,1.json" "$app" >/dev/null 2>&1 &
  zelvanto=$!
  /usr/bin/python3 "$source_dir/tests/accessibility/atspi_check.py"
  result=$?
  kill "$zelvanto" "$bus" 2>/dev/null
  wait "$zelvanto" "$bus" 2>/dev/null
  exit $result
fi

for tool in xvfb-run dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: no python3-pyatspi"; exit 77; }

xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- bash "$0" "$app" "$source_dir" inside
