#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the C++ sources of a configured build that changed
# since the merge base with origin/main (or main); on main itself, those of its last
# commit or merge. Every source would take about ten minutes of two cores, too long for
# each run; SONAVIS_TIDY_ALL=1 asks for it. A header is checked through the sources that
# include it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

base=""
for branch in origin/main main; do
  base=$(git merge-base HEAD "$branch" 2>/dev/null) && break
done
[ "$base" != "$(git rev-parse HEAD)" ] || base=$(git rev-parse HEAD^)
if [ "${SONAVIS_TIDY_ALL:-0}" = 1 ] || [ -z "$base" ]; then
  mapfile -t files < <(git ls-files '*.cpp')
else
  mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- '*.cpp')
fi
# Only what the build compiles (a fuzz target needs the fuzz preset, for one).
mapfile -t files < <(for file in "${files[@]}"; do
  grep -qF "\"file\": \"$PWD/$file\"" "$build/compile_commands.json" && echo "$file"
done)
[ ${#files[@]} -eq 0 ] && exit 0

# A source that includes its own moc output needs it generated first (which builds the
# libraries its target links, so only when one is to be checked).
if grep -lqE '^#include "(moc_.*|.*\.moc)"' "${files[@]}"; then
  mapfile -t autogen < <(ninja -C "$build" -t targets all | grep -o '^[A-Za-z0-9_.-]*_autogen:' | tr -d : | sort -u)
  cmake --build "$build" --target "${autogen[@]}" >/dev/null
fi

printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet
