#!/usr/bin/env bash
# Installs what is needed, builds, and starts Zelvanto. ZELVANTO_MACHINE=profile.json simulates a Mac.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Zelvanto needs a display: none is set. Run it under Xvfb (xvfb-run -a scripts/run.sh) or Qt's offscreen platform (QT_QPA_PLATFORM=offscreen scripts/run.sh)." >&2
  exit 2
fi
exec build/Zelvanto.app/Contents/MacOS/Zelvanto "$@"
