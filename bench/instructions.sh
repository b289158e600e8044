#!/usr/bin/env bash
# Instructions per iteration of benchmarks, counted by callgrind inside their
# timed regions (bench/Instructions.h), exact on a noisy machine.
# Usage: bench/instructions.sh BENCH-BINARY FILTER [more benchmark flags]
# e.g.   bench/instructions.sh build/release/bench-enemy_bench BM_FrameFourHunters
set -euo pipefail
bin=$1
filter=$2
shift 2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# One benchmark at a time: each gets its own count.
names=$("$bin" --benchmark_list_tests --benchmark_filter="$filter")
for name in $names; do
  re="^$(printf '%s' "$name" | sed 's/[][\\.*^$+?(){}|]/\\&/g')\$"
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/cg" \
    "$bin" --benchmark_filter="$re" --benchmark_min_time=0.05 --benchmark_format=json "$@" \
    >"$out/json" 2>"$out/log" || { cat "$out/log" >&2; exit 1; }
  total=$(sed -n 's/^totals: //p' "$out/cg")
  # Every round's iterations where the benchmark's region adds them up
  # (bench/Instructions.h), else the last round's.
  iters=$(sed -n 's/^counted iterations: //p' "$out/log")
  [ -n "$iters" ] || iters=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["benchmarks"][0]["iterations"])' "$out/json")
  python3 -c 'import sys; t,i,n=int(sys.argv[1]),int(sys.argv[2]),sys.argv[3]; print(f"{n}\t{t//i}\tinstructions per iteration ({i} iterations)")' \
    "${total:-0}" "$iters" "$name"
done
