#!/usr/bin/env bash
# Two builds of one benchmark program side by side, in one run: the programs
# take turns (ROUNDS rounds), and each benchmark's median over its rounds is
# printed for both with their ratio, so a busy machine slows both alike.
# Counters (x_real_time, per_plan, ...) are medians too.
# Usage: bench/compare.sh BEFORE-BUILD-DIR AFTER-BUILD-DIR PROGRAM [FILTER] [ROUNDS]
# e.g.   bench/compare.sh /tmp/before/build/release build/release bench-enemy_bench 'FrameFour|Spawn' 5
set -euo pipefail
before=$1/$3
after=$2/$3
filter=${4:-.}
rounds=${5:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for ((i = 0; i < rounds; ++i)); do
  "$before" --benchmark_filter="$filter" --benchmark_format=json >"$out/before.$i" 2>/dev/null
  "$after" --benchmark_filter="$filter" --benchmark_format=json >"$out/after.$i" 2>/dev/null
done
python3 - "$out" "$rounds" <<'PY'
import json, statistics, sys
out, rounds = sys.argv[1], int(sys.argv[2])
skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
        "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index", "label",
        "aggregate_name", "aggregate_unit", "error_occurred", "error_message"}
def load(side):
    runs = {}
    for i in range(rounds):
        for b in json.load(open(f"{out}/{side}.{i}"))["benchmarks"]:
            runs.setdefault(b["name"], []).append(b)
    return runs
before, after = load("before"), load("after")
print(f"{'benchmark':60} {'before':>12} {'after':>12} {'before/after':>12}")
for name, bs in after.items():
    unit = bs[0]["time_unit"]
    a = statistics.median(b["real_time"] for b in bs)
    line = f"{name:60} "
    if name in before:
        b0 = statistics.median(b["real_time"] for b in before[name])
        line += f"{b0:10.4g}{unit:>2} {a:10.4g}{unit:>2} {b0 / a:11.2f}x"
    else:
        line += f"{'-':>12} {a:10.4g}{unit:>2} {'':>12}"
    print(line)
    for k in bs[0]:
        if k in skip or not isinstance(bs[0][k], (int, float)):
            continue
        av = statistics.median(b[k] for b in bs)
        bv = statistics.median(b[k] for b in before[name]) if name in before and k in before[name][0] else None
        print(f"  {k:58} {('%12.4g' % bv) if bv is not None else '-':>12} {av:12.4g}")
PY
