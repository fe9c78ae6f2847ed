#!/usr/bin/env bash
# The sanitizer build in build-sanitize/ (clang, AddressSanitizer, UndefinedBehaviorSanitizer):
# builds, runs the whole test suite under the sanitizers, then every fuzz target for FUZZ_SECONDS
# (30) each. Tests labelled nosanitize are disabled there (cmake names each with its reason).
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build-sanitize
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZELVANTO_SANITIZE=ON >build-sanitize/configure.log ||
    { cat build-sanitize/configure.log; exit 1; }
grep -F 'Not run' build-sanitize/configure.log || true
cmake --build build-sanitize -j "${BUILD_JOBS:-$(nproc)}"
(
    cd build-sanitize
    export QT_QPA_PLATFORM=offscreen
    POCL_CACHE_DIR="$(mktemp -d)"
    export POCL_CACHE_DIR
    ctest --output-on-failure -j "${TEST_JOBS:-$(nproc)}" --timeout 300
)
bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
