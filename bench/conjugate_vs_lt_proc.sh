#!/usr/bin/env bash
# Whole-process conjugation of the whole verb list: `lexivant --conjugate
# --tsv --all` (every verb entry, all sixteen tenses, both variants, the
# second forms: about 109 forms a verb) against Debian's Apertium generator,
# `lt-proc -g`, over the same verbs (91 forms each: the 42 simple ones, the
# 42 compound ones as haber's form and the participle, the gerund, the
# participle and the five imperatives). lexivant does the more work. Runs
# the two round-robin and prints each one's median and the ratio (goal:
# lexivant well under a tenth of lt-proc's time). Then the same for one
# verb, hablar, where starting the process is most of the time.
#
#   bash bench/conjugate_vs_lt_proc.sh [BUILD_DIR or PROGRAM_DIR] [RUNS]
set -euo pipefail

dir=${1:-build}
runs=${2:-5}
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
# The verbs as lexivant lists them, their infinitives without a pronoun
# (levantarse: levantar) or the words after them, as the generator takes
# them; then each verb's 91 forms as lexical units, one line each.
"$lexivant" --conjugate --tsv --all | cut -f1 | uniq > "$work/verbs"
python3 - "$work/verbs" "$work/units" "$work/hablar" <<'PY'
import sys
tenses = "pri ifi pii fti cni prs pis".split()
persons = ["<p1><sg>", "<p2><sg>", "<p3><sg>", "<p1><pl>", "<p2><pl>", "<p3><pl>"]
def units(verb):
    v = verb.split(" ")[0]
    if len(v) >= 4 and v.endswith("se"):
        v = v[:-2]
    out = ["^%s<vblex><%s>%s$" % (v, t, p) for t in tenses for p in persons]
    out += ["^haber<vbhaver><%s>%s$ ^%s<vblex><pp><m><sg>$" % (t, p, v) for t in tenses for p in persons]
    out += ["^%s<vblex><ger>$" % v, "^%s<vblex><pp><m><sg>$" % v]
    out += ["^%s<vblex><imp>%s$" % (v, p) for p in persons[1:]]
    return out
verbs = [line.rstrip("\n") for line in open(sys.argv[1], encoding="utf-8") if line.strip()]
with open(sys.argv[2], "w", encoding="utf-8") as f:
    for verb in verbs:
        f.write("\n".join(units(verb)) + "\n")
with open(sys.argv[3], "w", encoding="utf-8") as f:
    f.write("\n".join(units("hablar")) + "\n")
PY
[ "$(wc -l < "$work/verbs")" -gt 5000 ] || { echo "conjugate_vs_lt_proc: too few verbs listed" >&2; exit 2; }
[ "$("$lexivant" --conjugate --tsv hablar | wc -l)" = 109 ] || { echo "conjugate_vs_lt_proc: lexivant's output" >&2; exit 2; }

python3 - "$runs" "$lexivant" "$generator" "$work/units" "$work/hablar" "$(wc -l < "$work/verbs")" <<'PY'
import statistics, subprocess, sys, time
runs, lexivant, generator, units, hablar, verbs = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5], int(sys.argv[6])
def measure(commands, runs):
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, (argv, stdin) in commands.items():
            with open(stdin if stdin else "/dev/null", "rb") as inp:
                start = time.perf_counter()
                subprocess.run(argv, stdin=inp, stdout=subprocess.DEVNULL, check=True)
                times[name].append((time.perf_counter() - start) * 1000)
    return {name: statistics.median(t) for name, t in times.items()}
whole = measure({"lexivant": ([lexivant, "--conjugate", "--tsv", "--all"], None),
                 "lt-proc": (["lt-proc", "-g", generator], units)}, runs)
print("whole-process conjugation of the whole verb list (%d verbs), median of %d runs each:" % (verbs, runs))
for name, ms in whole.items():
    print("  %-9s %9.1f ms" % (name, ms))
print("  lexivant / lt-proc = %.3f (goal: well under 0.1)" % (whole["lexivant"] / whole["lt-proc"]))
one = measure({"lexivant": ([lexivant, "--conjugate", "--tsv", "hablar"], None),
               "lt-proc": (["lt-proc", "-g", generator], hablar)}, 8 * runs)
print("one verb, hablar (starting the process the most of it), median of %d runs each:" % (8 * runs))
for name, ms in one.items():
    print("  %-9s %9.2f ms" % (name, ms))
print("  lexivant / lt-proc = %.3f" % (one["lexivant"] / one["lt-proc"]))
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
