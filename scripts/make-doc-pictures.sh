#!/usr/bin/env bash
# Renders the pictures in docs/images from scripted input (docs/images/scripts), each from a save
# of its own made here, offscreen: the level at frame 60, the player running, and the shop after a
# purchase with the size card maxed, in landscape and portrait, a fight in both; and, from the slicing tests, two
# characters cut in two (cut.png, cut-portrait.png). Needs a release build of the game and the
# debug build of the tests:
#   cmake --preset release && cmake --build --preset release --target spinforge
#   cmake --preset dev && cmake --build --preset dev --target test_engine_slicing
#   scripts/make-doc-pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/release/app/spinforge
scripts=docs/images/scripts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A save with these key=value pairs, in the game's own format (see the README's Saves).
save() {
  local file="$work/$1.sqlite3"
  shift
  python3 - "$file" "$@" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("create table prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)")
for pair in sys.argv[2:]:
    key, value = pair.split("=")
    db.execute("insert into prefs values (?, ?)", (key, int(value)))
db.commit()
PY
  echo "$file"
}

maxed="CoinsAmount=260 SizeLevel=29 DamageLevel=3 SpinSpeedLevel=1 CurrentLevel=2"
env -u DISPLAY "$game" --frames 60 --screenshot docs/images/level.png --prefs "$(save level CoinsAmount=40)"
env -u DISPLAY "$game" --input "$scripts/running.txt" --frames 40 --screenshot docs/images/running.png \
  --prefs "$(save running CoinsAmount=40)"
# shellcheck disable=SC2086
env -u DISPLAY "$game" --input "$scripts/shop.txt" --frames 130 --screenshot docs/images/shop.png \
  --prefs "$(save shop $maxed)"
# shellcheck disable=SC2086
env -u DISPLAY "$game" --input "$scripts/shop-portrait.txt" --frames 130 --width 720 --height 1280 \
  --screenshot docs/images/shop-portrait.png --prefs "$(save portrait $maxed)"
# A fight at level 3 with a few upgrades bought: the first wave reaching the player by the Forge.
fighter="CoinsAmount=35 DamageLevel=2 SizeLevel=4 SpinSpeedLevel=2 CurrentLevel=2"
# shellcheck disable=SC2086
env -u DISPLAY "$game" --input "$scripts/fight.txt" --frames 345 --screenshot docs/images/fight.png \
  --prefs "$(save fight $fighter)"
# shellcheck disable=SC2086
env -u DISPLAY "$game" --input "$scripts/fight-portrait.txt" --frames 360 --width 720 --height 1280 \
  --screenshot docs/images/fight-portrait.png --prefs "$(save fight-portrait $fighter)"
SPINFORGE_PICTURES_DIR=docs/images env -u DISPLAY build/dev/tests/test_engine_slicing --gtest_filter='CutPicture.*' >/dev/null
