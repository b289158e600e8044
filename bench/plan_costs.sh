#!/usr/bin/env bash
# Counts the instructions of one plan for every worst-case candidate of
# bench-pathfinding_bench under callgrind and lists the dearest first; the
# first name is the one kWorstPlan in pathfinding_bench.cpp should hold.
# Usage: bench/plan_costs.sh [build dir] [how many to list]
set -euo pipefail
build=${1:-build/release}
top=${2:-10}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
STEEL_PLAN_COSTS=1 valgrind --tool=callgrind --collect-atstart=no \
  --callgrind-out-file="$out/cg.%p" "$build/bench-pathfinding_bench" >/dev/null 2>"$out/log" ||
  { cat "$out/log" >&2; exit 1; }
# Each dump: "desc: Trigger: Client Request: NAME" and "totals: N".
for f in "$out"/cg.*; do
  name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
  total=$(sed -n 's/^totals: //p' "$f")
  [ -n "$name" ] && printf '%s\t%s\n' "$total" "$name"
done | sort -t$'\t' -k1,1nr | head -n "$top"
