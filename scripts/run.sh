#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts Sonavis.
# Arguments are passed on to the program (for example a program file).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [ -x build/release/src/app/sonavis ]; then
  exec build/release/src/app/sonavis "$@"
fi
exec build/release/src/cli/sonavis-cli "${@:---help}"
