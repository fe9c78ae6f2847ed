#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test (no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
export POCL_CACHE_DIR="$(mktemp -d)"
cd build
ctest --output-on-failure -j "${TEST_JOBS:-$(nproc)}" --timeout 300
