#!/usr/bin/env bash
# Runs every benchmark of a release build, one program after another on one pinned core, and keeps
# each program's medians in OUT/<name>.txt (and the machine-readable results in OUT/<name>.json).
# docs/PERFORMANCE.md records what this printed, with the date and the commit.
#   scripts/run-benchmarks.sh [BUILD_DIR [OUT_DIR [CORE]]]
#     BUILD_DIR  a configured release build (default build/release; built here if needed)
#     OUT_DIR    where the results go (default build/bench-results)
#     CORE       the core to pin to (default 2)
# SPINFORGE_BENCH_FILTER limits every program to matching benchmarks; SPINFORGE_BENCH_REPS sets the
# repetitions (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
out=${2:-build/bench-results}
core=${3:-2}
reps=${SPINFORGE_BENCH_REPS:-5}
filter=${SPINFORGE_BENCH_FILTER:-.}

if [ "$build" = build/release ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release
fi
mkdir -p "$out"
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
echo "benchmarks of $commit on core $core, $(date -u +%Y-%m-%d), $reps repetitions" | tee "$out/README.txt"

for program in "$build"/bench/*_bench; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  echo "== $name"
  taskset -c "$core" "$program" --benchmark_filter="$filter" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_out="$out/$name.json" --benchmark_out_format=json \
    | tee "$out/$name.txt"
done
