#!/usr/bin/env bash
# Whole-process conjugation of hablar: `lexivant --conjugate --tsv hablar`
# against Debian's Apertium generator, `lt-proc -g`, over the same 84
# forms (the 42 simple ones, and the 42 compound ones as haber's form and
# the participle). Runs the two round-robin and prints each one's median
# and the ratio (goal: lexivant at most a tenth of lt-proc's time). Then
# the whole verb list the same way: every verb of the Spanish-to-English
# dictionary that both conjugate, 84 forms each, in one process each.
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

work=$(mktemp -d /tmp/lex-bench-XXXXXX)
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

python3 - "$lexivant" "$generator" "$(dirname "$lexivant")/SPANENG.DIC" "$work" <<'PY'
import re, statistics, struct, subprocess, sys, time
lexivant, generator, dic, work = sys.argv[1:]
# The dictionary's headwords that look like infinitives (its file's entry
# index: u32 offsets, each record's headword after three bytes and its
# length), and of them the verbs lexivant conjugates.
data = open(dic, "rb").read()
count, index = struct.unpack_from("<I", data, 12)[0], struct.unpack_from("<I", data, 28)[0]
words = set()
for i in range(count):
    at = struct.unpack_from("<I", data, index + 4 * i)[0]
    word = data[at + 4:at + 4 + data[at + 3]].decode("cp437")
    if re.fullmatch(r"[a-zñáéíóúü]+(ar|er|ir|ír)(se)?", word):
        words.add(word)
out = subprocess.run([lexivant, "--conjugate", "--tsv"] + sorted(words), capture_output=True, text=True).stdout
verbs = sorted(set(line.split("\t")[0] for line in out.splitlines()))
tenses = "pri ifi pii fti cni prs pis".split()
persons = ["<p1><sg>", "<p2><sg>", "<p3><sg>", "<p1><pl>", "<p2><pl>", "<p3><pl>"]
def units(verb):
    return (["^%s<vblex><%s>%s$" % (verb, t, p) for t in tenses for p in persons] +
            ["^haber<vbhaver><%s>%s$ ^%s<vblex><pp><m><sg>$" % (t, p, verb) for t in tenses for p in persons])
# Only the verbs lt-proc knows too (it marks an unknown one with '#').
lines = subprocess.run(["lt-proc", "-g", generator], input="\n".join(u for v in verbs for u in units(v)) + "\n",
                       capture_output=True, text=True).stdout.splitlines()
both = [v for i, v in enumerate(verbs) if not any("#" in line for line in lines[84 * i:84 * i + 84])]
path = work + "/all-units"
with open(path, "w") as f:
    f.write("\n".join(u for v in both for u in units(v)) + "\n")
commands = {"lexivant": ([lexivant, "--conjugate", "--tsv"] + both, None), "lt-proc": (["lt-proc", "-g", generator], path)}
times = {name: [] for name in commands}
for _ in range(5):
    for name, (argv, stdin) in commands.items():
        with open(stdin or "/dev/null", "rb") as inp:
            start = time.perf_counter()
            subprocess.run(argv, stdin=inp, stdout=subprocess.DEVNULL, check=True)
            times[name].append((time.perf_counter() - start) * 1000)
median = {name: statistics.median(t) for name, t in times.items()}
print("whole-process conjugation of the whole verb list (%d verbs both know, %d forms), median of 5 runs each:"
      % (len(both), 84 * len(both)))
for name in commands:
    print("  %-9s %8.1f ms" % (name, median[name]))
print("  lexivant / lt-proc = %.3f" % (median["lexivant"] / median["lt-proc"]))
PY
