#!/usr/bin/env bash
# Builds the content fuzzer (clang, libFuzzer, AddressSanitizer) with the fuzz preset and runs it
# for a bounded time. Seeds come from fuzz/corpus/ (left unchanged: new inputs go to a scratch
# folder); a crashing input is written to fuzz/crashes/ and fails the script.
#   fuzz/run.sh                         60 seconds
#   fuzz/run.sh -max_total_time=600     more libFuzzer options pass through
# Keep each crash as a regression file in tests/engine/content/fixtures/regressions/ once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target content_fuzz

mkdir -p fuzz/crashes
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

status=0
build/fuzz/fuzz/content_fuzz "$scratch" fuzz/corpus -max_total_time=60 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=fuzz/crashes/ -print_final_stats=1 "$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "fuzz: content_fuzz failed (status $status); the input is in fuzz/crashes/" >&2
  exit 1
fi
echo "fuzz: content_fuzz found nothing"
