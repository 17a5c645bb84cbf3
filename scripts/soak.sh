#!/usr/bin/env bash
# soak.sh: the game plays itself for many levels under AddressSanitizer and
# UndefinedBehaviorSanitizer, and fails on any sanitizer report or on objects that outlive their
# level. Builds the asan preset's program first.
#
#   scripts/soak.sh                 200 levels of the game's own level
#   scripts/soak.sh --levels 20     another number of levels
#   scripts/soak.sh --short         the level with its fight cut to two waves three seconds apart
#                                   (a copy of content/; ./test plays 5 levels this way)
#   scripts/soak.sh --no-build      use build/asan as it is
#   scripts/soak.sh --seed 9        another seed (default 1)
#
# It prints each level's line as it comes (see LevelReport.h), with the process's resident memory
# at that moment, then a summary: wins and losses, the first level lost, the live objects and the
# resident memory of the first and last level, and the wall time.
#
# Growth rule: every level is played in a fresh scene, so the live objects at the end of that
# scene's first frame (the "(at the start N)" figure) are the same for every level while nothing
# leaks from one level into the next. The first level is left out (its scene is the program's first,
# loaded before anything the later ones keep, such as cached templates); from the second level on,
# any figure above the second level's fails the run. The count at a level's end is shown but not
# judged: it grows with the size of the fight. Resident memory is shown only: the sanitizer's own
# quarantine makes it climb for a while in any run.
set -euo pipefail
cd "$(dirname "$0")/.."

levels=200
seed=1
short=0
build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --levels)
      [ $# -ge 2 ] || { echo "soak: --levels needs a number" >&2; exit 2; }
      levels=$2
      shift 2
      ;;
    --seed)
      [ $# -ge 2 ] || { echo "soak: --seed needs a number" >&2; exit 2; }
      seed=$2
      shift 2
      ;;
    --short) short=1; shift ;;
    --no-build) build=0; shift ;;
    *) echo "soak: unknown option '$1' (known: --levels N, --seed S, --short, --no-build)" >&2; exit 2 ;;
  esac
done
case "$levels" in
  '' | *[!0-9]* | 0) echo "soak: --levels: '$levels' is not a whole number from 1 up" >&2; exit 2 ;;
esac

if [ "$build" -eq 1 ]; then
  cmake --preset asan >/dev/null
  cmake --build --preset asan --target spinforge
fi
binary=build/asan/app/spinforge
[ -x "$binary" ] || { echo "soak: $binary is missing; build the asan preset (or drop --no-build)" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/spinforge-soak.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
content_args=()
if [ "$short" -eq 1 ]; then
  cp -r content "$scratch/content"
  level="$scratch/content/scenes/Level.scene.json"
  sed -i -e 's/"timeBetweenSubwaves": 10,/"timeBetweenSubwaves": 3,/' \
    -e 's/"useFakeAmountOfWaves": false, "fakeAmountOfWaves": 0/"useFakeAmountOfWaves": true, "fakeAmountOfWaves": 2/' \
    "$level"
  if ! grep -q '"fakeAmountOfWaves": 2' "$level" || ! grep -q '"timeBetweenSubwaves": 3,' "$level"; then
    echo "soak: --short: the level's wave manager no longer reads as this script expects; update its patch" >&2
    exit 1
  fi
  content_args=(--content "$scratch/content")
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

mkfifo "$scratch/out"
start=$(date +%s)
"$binary" --headless --seed "$seed" --prefs "$scratch/save.sqlite3" --autopilot --levels "$levels" \
  "${content_args[@]}" >"$scratch/out" 2>&1 &
pid=$!

wins=0 losses=0 first_loss='' reports=0
first_start='' base_start='' last_start='' first_end='' last_end='' first_rss='' last_rss=''
growth=''
n=0
while IFS= read -r line; do
  case "$line" in
    *'ERROR: AddressSanitizer'* | *'ERROR: LeakSanitizer'* | *'runtime error:'*) reports=$((reports + 1)) ;;
  esac
  if [[ "$line" =~ ^spinforge:\ level\ ([0-9]+)\ (won|lost),.*live\ objects\ ([0-9]+)\ \(at\ the\ start\ ([0-9]+)\)$ ]]; then
    n=$((n + 1))
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    echo "$line, resident ${rss:-?} kB"
    level_number=${BASH_REMATCH[1]} result=${BASH_REMATCH[2]} end=${BASH_REMATCH[3]} at_start=${BASH_REMATCH[4]}
    if [ "$result" = won ]; then wins=$((wins + 1)); else
      losses=$((losses + 1))
      [ -n "$first_loss" ] || first_loss=$level_number
    fi
    [ -n "$first_start" ] || { first_start=$at_start; first_end=$end; first_rss=$rss; }
    last_start=$at_start last_end=$end last_rss=$rss
    if [ "$n" -eq 2 ]; then base_start=$at_start; fi
    if [ "$n" -gt 2 ] && [ "$at_start" -gt "$base_start" ] && [ -z "$growth" ]; then
      growth="ended level $n (level $level_number) began with $at_start live objects, the second with $base_start"
    fi
  else
    echo "$line"
  fi
done <"$scratch/out"
status=0
wait "$pid" || status=$?
seconds=$(($(date +%s) - start))

echo "soak: $n levels in $seconds s: $wins won, $losses lost, first lost: ${first_loss:-none}"
echo "soak: live objects at a level's start: first $first_start, last $last_start; at its end: first $first_end, last $last_end"
echo "soak: resident memory: first ${first_rss:-?} kB, last ${last_rss:-?} kB"
fail=0
if [ "$status" -ne 0 ]; then echo "soak: the program exited with $status" >&2; fail=1; fi
if [ "$reports" -ne 0 ]; then echo "soak: $reports sanitizer report(s) above" >&2; fail=1; fi
if [ "$n" -ne "$levels" ]; then echo "soak: $n of $levels levels ended" >&2; fail=1; fi
if [ -n "$growth" ]; then echo "soak: objects outlive their level: $growth" >&2; fail=1; fi
exit "$fail"
