#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark programs of the build, then the
# timed scripts that compare whole processes and sessions with their peers
# (bench/*.sh and bench/*.py). One that fails does not stop the others; the
# run fails at the end, naming them.
set -uo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
failed=()
run() {
    local name=$1
    shift
    echo "== $name"
    "$@" || failed+=("$name (exit $?)")
}
for prog in "$build"/bench/*_bench; do
    [ -x "$prog" ] || continue
    run "$(basename "$prog")" "$prog" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
done
for script in "$here"/*.sh "$here"/*.py; do
    case $(basename "$script") in
        run.sh) continue ;;
        *.sh) run "$(basename "$script")" bash "$script" "$build/bin" ;;
        *.py) run "$(basename "$script")" python3 "$script" "$build/bin" ;;
    esac
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "== failed: ${failed[*]}"
    exit 1
fi
