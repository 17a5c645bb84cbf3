#!/usr/bin/env bash
# check-disk.sh NEED_MB WHAT: warns (never fails) when the disk holding build/ has less than
# NEED_MB megabytes free, so a build that runs out of space half-way is explained up front.
set -euo pipefail
need_mb=$1
what=$2
dir="$(dirname "$0")/.."
mkdir -p "$dir/build"
free_kb=$(df -Pk "$dir/build" | awk 'NR == 2 { print $4 }')
tmp_kb=$(df -Pk "${TMPDIR:-/tmp}" | awk 'NR == 2 { print $4 }')
if [ -n "$free_kb" ] && [ "$free_kb" -lt $((need_mb * 1024)) ]; then
  echo "warning: only $((free_kb / 1024)) MB free for build/; $what needs about $need_mb MB." \
       "Free some space (old build folders under build/ can go) or the compiler will stop with" \
       "'No space left on device'." >&2
fi
if [ -n "$tmp_kb" ] && [ "$tmp_kb" -lt $((512 * 1024)) ]; then
  echo "warning: only $((tmp_kb / 1024)) MB free in ${TMPDIR:-/tmp}, where the compiler writes its" \
       "scratch files; free some space there or point TMPDIR elsewhere." >&2
fi
exit 0
