#!/usr/bin/env bash
# Runs a test program under a window manager (openbox) on a virtual display of its own: minimizing
# and placing a window are the window manager's business, which the offscreen platform cannot show.
# Skipped (77) where the tools are missing. Display numbers start apart from the accessibility walk's, so
# two virtual displays started at once do not take the same number; a caller with a display of its own
# sets ZELVANTO_TEST_DISPLAY (the first number to try) and ZELVANTO_TEST_SCREEN (e.g. 1280x1024x24).
set -u
program=$1

if [ "${2:-}" = inside ]; then
  # The program starts once the manager has taken the display: openbox runs its start-up command after
  # that. A window mapped before then is never framed, however long the test waits.
  ready=$(mktemp -d)
  openbox --sm-disable --config-file "$(dirname "$0")/openbox-rc.xml" --startup "touch $ready/running" >/dev/null 2>&1 &
  manager=$!
  for ((tenths = 0; tenths < 600; ++tenths)); do
    [ -e "$ready/running" ] || ! kill -0 "$manager" 2>/dev/null && break
    sleep 0.1
  done
  if [ ! -e "$ready/running" ]; then
    echo "openbox did not start"
    kill "$manager" 2>/dev/null
    rm -rf "$ready"
    exit 1
  fi
  rm -rf "$ready"
  QT_QPA_PLATFORM=xcb "$program"
  result=$?
  kill "$manager" 2>/dev/null
  wait "$manager" 2>/dev/null
  exit $result
fi

for tool in xvfb-run openbox; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
xvfb-run -a -n "${ZELVANTO_TEST_DISPLAY:-160}" -s "-screen 0 ${ZELVANTO_TEST_SCREEN:-1600x1000x24}" \
  bash "$0" "$program" inside
