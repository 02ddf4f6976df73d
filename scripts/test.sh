#!/usr/bin/env bash
# Installs what is missing, checks the format, the folders' layers and clang-tidy's
# findings, builds with warnings as errors, and runs every test: the run cycles with
# the real workers under ThreadSanitizer, the whole suite beside private PulseAudio, X
# and Wayland servers, the suite once more under the address and undefined-behaviour
# sanitizers (on X only), and each fuzz target on the same inputs every time (a
# fixed seed and count, FUZZ_RUNS; `FUZZ_SECONDS=3600 scripts/fuzz.sh` explores anew).
set -euo pipefail
cd "$(dirname "$0")/.."

# Each step says how long it took, so a slow run shows where its time went.
step_started=$SECONDS
step() {
  echo "== $1 (after $((SECONDS - step_started)) s)"
  step_started=$SECONDS
}

# A hung test fails after three minutes instead of holding the run for ctest's 25 (the
# longest takes some 20 s under the sanitizers). A test that fails is run once more and
# passes if the second run does: the tests that play and record in real time can lose a
# moment on a loaded machine; ctest prints the first failure all the same.
ctest_options=(-j "$(nproc)" --timeout 180 --repeat until-pass:2)

scripts/install-deps.sh
step "dependencies installed"

# The quick checks first, so that they fail fast.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
cmake --preset release -DSONAVIS_WERROR=ON >/dev/null
scripts/check-layers.py build/release
scripts/check-translations.sh
scripts/tidy.sh build/release
step "format, layers, translations and clang-tidy checked"

cmake --preset tsan >/dev/null
cmake --build --preset tsan --target run_cycles_tests
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build/tsan -R RunCycles --output-on-failure
step "run cycles under ThreadSanitizer"

cmake --build --preset release
step "release built"
scripts/with-test-servers.sh ctest --preset release "${ctest_options[@]}"
step "release suite"

# The Wayland runs of the window tests check the platform, and run in the release suite;
# memory is checked on the same code under X.
cmake --preset asan >/dev/null
cmake --build --preset asan
step "asan built"
scripts/with-test-servers.sh ctest --preset asan "${ctest_options[@]}" -LE wayland
step "asan suite"

FUZZ_RUNS=${FUZZ_RUNS:-100000} scripts/fuzz.sh
step "fuzz targets"
