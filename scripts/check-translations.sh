#!/usr/bin/env bash
# Fails when the English translation files are behind the sources (a text added or
# changed without scripts/update-translations.sh) or hold a text not yet translated.
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/tree"
cp -r src scripts translations "$scratch/tree"
(cd "$scratch/tree" && scripts/update-translations.sh)
status=0
for ts in translations/*.ts; do
  if ! cmp -s "$ts" "$scratch/tree/$ts"; then
    echo "$ts is behind the sources: run scripts/update-translations.sh and translate what it adds" >&2
    diff -u "$ts" "$scratch/tree/$ts" | head -40 >&2 || true
    status=1
  fi
  if grep -q 'type="unfinished"' "$ts"; then
    echo "$ts holds texts not yet translated:" >&2
    grep -B2 'type="unfinished"' "$ts" | grep '<source>' | head -20 >&2
    status=1
  fi
done
exit $status
