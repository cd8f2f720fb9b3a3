#!/usr/bin/env bash
# Whole-process conjugation of hablar: `lexivant --conjugate --tsv hablar`
# against Debian's Apertium generator, `lt-proc -g`, over the same 84
# forms (the 42 simple ones, and the 42 compound ones as haber's form and
# the participle). Runs the two round-robin and prints each one's median
# and the ratio (goal: lexivant at most a tenth of lt-proc's time).
#
#   bash bench/conjugate_vs_lt_proc.sh [BUILD_DIR or PROGRAM_DIR] [RUNS]
set -euo pipefail

dir=${1:-build}
runs=${2:-40}
lexivant=$dir/lexivant
[ -x "$lexivant" ] || lexivant=$dir/bin/lexivant
generator=/usr/share/apertium/apertium-eng-spa/eng-spa.autogen.bin
[ -x "$lexivant" ] || { echo "conjugate_vs_lt_proc: build $lexivant first" >&2; exit 2; }
command -v lt-proc >/dev/null && [ -f "$generator" ] || {
    echo "conjugate_vs_lt_proc: skipped, lt-proc or $generator is missing"
    exit 0
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The 84 forms as lexical units, one line each.
tenses="pri ifi pii fti cni prs pis"
persons="<p1><sg> <p2><sg> <p3><sg> <p1><pl> <p2><pl> <p3><pl>"
for t in $tenses; do for p in $persons; do echo "^hablar<vblex><$t>$p\$"; done; done > "$work/units"
for t in $tenses; do for p in $persons; do
    echo "^haber<vbhaver><$t>$p\$ ^hablar<vblex><pp><m><sg>\$"
done; done >> "$work/units"
[ "$(wc -l < "$work/units")" = 84 ] || { echo "conjugate_vs_lt_proc: not 84 units" >&2; exit 2; }
[ "$("$lexivant" --conjugate --tsv hablar | wc -l)" = 109 ] || { echo "conjugate_vs_lt_proc: lexivant's output" >&2; exit 2; }

python3 - "$runs" "$lexivant" "$generator" "$work/units" <<'PY'
import statistics, subprocess, sys, time
runs, lexivant, generator, units = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
commands = {
    "lexivant": ([lexivant, "--conjugate", "--tsv", "hablar"], None),
    "lt-proc": (["lt-proc", "-g", generator], units),
}
times = {name: [] for name in commands}
for _ in range(runs):
    for name, (argv, stdin) in commands.items():
        with open(stdin if stdin else "/dev/null", "rb") as inp:
            start = time.perf_counter()
            subprocess.run(argv, stdin=inp, stdout=subprocess.DEVNULL, check=True)
            times[name].append((time.perf_counter() - start) * 1000)
median = {name: statistics.median(t) for name, t in times.items()}
print("whole-process conjugation of hablar (84 forms), median of %d runs each:" % runs)
for name in commands:
    print("  %-9s %7.2f ms" % (name, median[name]))
print("  lexivant / lt-proc = %.3f (goal: at most 0.1)" % (median["lexivant"] / median["lt-proc"]))
PY
