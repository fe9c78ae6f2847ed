#!/usr/bin/env bash
# Runs a test program under a window manager (openbox) on a virtual display of its own: minimizing
# and placing a window are the window manager's business, which the offscreen platform cannot show.
# Skipped (77) where the tools are missing. Display numbers start apart from the accessibility walk's, so
# two virtual displays started at once do not take the same number.
set -u
program=$1

if [ "${2:-}" = inside ]; then
  openbox --sm-disable --config-file "$(dirname "$0")/openbox-rc.xml" >/dev/null 2>&1 &
  manager=$!
  QT_QPA_PLATFORM=xcb "$program"
  result=$?
  kill "$manager" 2>/dev/null
  wait "$manager" 2>/dev/null
  exit $result
fi

for tool in xvfb-run openbox; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
xvfb-run -a -n 160 -s "-screen 0 1600x1000x24" bash "$0" "$program" inside
