#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite beside private
# PulseAudio and X servers, then the run cycles again under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
scripts/with-test-servers.sh ctest --preset release -j "$(nproc)"

cmake --preset tsan >/dev/null
cmake --build --preset tsan --target run_cycles_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build/tsan/tests/run_cycles_tests
