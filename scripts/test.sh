#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test (no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
export POCL_CACHE_DIR="$(mktemp -d)"
cd build
# A test that fails is run once more: a few GUI and crash tests wait on a virtual display, a window
# manager or forked children, which a fully loaded machine can hold up past their limits. The first
# failure stays in the output.
ctest --output-on-failure -j "${TEST_JOBS:-$(nproc)}" --timeout 300 --repeat until-pass:2
