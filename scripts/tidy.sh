#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the C++ sources of a configured build: those changed
# since the merge base with origin/main when there is one, else every tracked source
# (about N minutes on 2 cores). A header is checked through the sources that include it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

if base=$(git merge-base HEAD origin/main 2>/dev/null); then
  mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- '*.cpp')
else
  mapfile -t files < <(git ls-files '*.cpp')
fi
# Only what the build compiles (a fuzz target needs the fuzz preset, for one).
mapfile -t files < <(for file in "${files[@]}"; do
  grep -qF "\"file\": \"$PWD/$file\"" "$build/compile_commands.json" && echo "$file"
done)
[ ${#files[@]} -eq 0 ] && exit 0

# Sources that include their own moc output need it generated first.
mapfile -t autogen < <(ninja -C "$build" -t targets all | grep -o '^[A-Za-z0-9_.-]*_autogen:' | tr -d : | sort -u)
[ ${#autogen[@]} -eq 0 ] || cmake --build "$build" --target "${autogen[@]}" >/dev/null

printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet
