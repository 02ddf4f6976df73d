#!/usr/bin/env bash
# Builds the fuzz preset and runs each libFuzzer target from seed corpora made of small
# files the release build's sonavis-cli writes, plus the inputs that once broke a target
# (fuzz/regressions/<target>/: put a finding there once it is mended). Two ways:
#   FUZZ_RUNS=N [FUZZ_SEED=S]  N inputs from a fixed seed (1 unless given): the same
#                              inputs every time, as the test command runs it;
#   FUZZ_SECONDS=T             a while of exploring, different each time (60 s by default).
# Exits non-zero when a target finds a crash or a broken property; the input that did it
# is kept in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
if [ -n "${FUZZ_RUNS:-}" ]; then
  budget=(-runs="$FUZZ_RUNS" -seed="${FUZZ_SEED:-1}")
  told="$FUZZ_RUNS inputs from seed ${FUZZ_SEED:-1}"
else
  budget=(-max_total_time="$seconds")
  told="$seconds s"
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

cli=build/release/src/cli/sonavis-cli
[ -x "$cli" ] || { cmake --preset release >/dev/null && cmake --build --preset release --target sonavis-cli; }
corpus=build/fuzz/corpus
findings=build/fuzz/findings
rm -rf "$corpus"
mkdir -p "$corpus"/{program,json,wav,settings} "$findings"

# Programs and their JSON: the default program, and one with a program's curves.
"$cli" new -o "$corpus/program/default.snv"
"$cli" convert "$corpus/program/default.snv" "$corpus/json/default.json"
sed -e 's/"long": [0-9]*/"long": 600/' -e '0,/"breakpoints": \[\]/s//"breakpoints": [{"time": 300000, "value": 600}]/' \
  "$corpus/json/default.json" >"$corpus/json/curve.json"
"$cli" convert "$corpus/json/curve.json" "$corpus/program/curve.snv"
# WAV files of every sample width, mono and stereo, and a built-in background sound.
for bits in 8 16 24 32; do
  for channels in 1 2; do
    "$cli" render -o "$corpus/wav/${bits}bit${channels}ch.wav" --rate 8000 --bits "$bits" --channels "$channels" \
      --seconds 0.01
  done
done
"$cli" render -o "$corpus/wav/background.wav" --background 2 --seconds 0.02
# A settings file as the program writes it, and one written by hand.
scratch=$(mktemp -d)
: >"$scratch/empty"
SONAVIS_FUZZ_SCRATCH="$scratch" build/fuzz/fuzz/SettingsStoreFuzz "$scratch/empty" >/dev/null 2>&1
cp "$scratch/Lorvant/Sonavis.conf" "$corpus/settings/saved.conf"
rm -rf "$scratch"
printf '[General]\nFreq=1234\nTimeInterval=0\nBS_WAV_FileName=/tmp/rain.wav\n' >"$corpus/settings/by-hand.conf"

status=0
for target in ProgramFileFuzz:program ProgramJsonFuzz:json BackgroundWavFuzz:wav SettingsStoreFuzz:settings; do
  name=${target%%:*}
  seeds=$corpus/${target##*:}
  regressions=()
  [ -d "fuzz/regressions/$name" ] && regressions=("fuzz/regressions/$name")
  echo "== $name: $told; $(ls "$seeds" | wc -l) seed files, ${#regressions[@]} folder(s) of past findings"
  if ! "build/fuzz/fuzz/$name" "${budget[@]}" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/$name-" -print_final_stats=1 "$seeds" "${regressions[@]}" 2>"build/fuzz/$name.log"; then
    status=1
    tail -n 40 "build/fuzz/$name.log"
  fi
  grep -E '^stat::number_of_executed_units|^Done [0-9]+ runs' "build/fuzz/$name.log" || true
done
exit $status
