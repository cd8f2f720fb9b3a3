#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark programs of the build, then the
# timed scripts that compare whole processes with their peers.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
for prog in "$build"/bench/*_bench; do
  [ -x "$prog" ] || continue
  echo "== $(basename "$prog")"
  "$prog" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
done
for script in "$here"/*.sh; do
  [ "$(basename "$script")" = run.sh ] && continue
  echo "== $(basename "$script")"
  bash "$script" "$build/bin"
done
