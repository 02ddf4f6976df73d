#!/usr/bin/env bash
# Installs what is missing, checks the format, the folders' layers and clang-tidy's
# findings, builds with warnings as errors, and runs every test: the run cycles with
# the real workers under ThreadSanitizer, the whole suite beside private PulseAudio, X
# and Wayland servers, the whole suite once more under the address and
# undefined-behaviour sanitizers, and each fuzz target on the same inputs every time (a
# fixed seed and count, FUZZ_RUNS; `FUZZ_SECONDS=3600 scripts/fuzz.sh` explores anew).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# The quick checks first, so that they fail fast.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
cmake --preset release -DSONAVIS_WERROR=ON >/dev/null
scripts/check-layers.py build/release
scripts/check-translations.sh
scripts/tidy.sh build/release

cmake --preset tsan >/dev/null
cmake --build --preset tsan --target run_cycles_tests
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build/tsan -R RunCycles --output-on-failure

cmake --build --preset release
scripts/with-test-servers.sh ctest --preset release -j "$(nproc)"

cmake --preset asan >/dev/null
cmake --build --preset asan
scripts/with-test-servers.sh ctest --preset asan -j "$(nproc)"

FUZZ_RUNS=${FUZZ_RUNS:-100000} scripts/fuzz.sh
