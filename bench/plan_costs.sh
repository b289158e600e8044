#!/usr/bin/env bash
# Counts the instructions of one plan for every candidate of the worst-plan
# search of bench-pathfinding_bench (the shapes, and the 100 longest floods of
# the mid-game and the game's plans) under callgrind and lists the dearest
# first. STEEL_PLAN_COSTS=portable in the environment counts the portable
# planner instead.
# Usage: bench/plan_costs.sh [build dir] [how many to list]
set -euo pipefail
build=${1:-build/release}
top=${2:-10}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
STEEL_PLAN_COSTS=${STEEL_PLAN_COSTS:-1} valgrind --tool=callgrind --collect-atstart=no \
  --callgrind-out-file="$out/cg.%p" "$build/bench-pathfinding_bench" >/dev/null 2>"$out/log" ||
  { cat "$out/log" >&2; exit 1; }
# Each dump: "desc: Trigger: Client Request: NAME" and "totals: N".
for f in "$out"/cg.*; do
  name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
  total=$(sed -n 's/^totals: //p' "$f")
  [ -n "$name" ] && printf '%s\t%s\n' "$total" "$name"
done | sort -t$'\t' -k1,1nr | head -n "$top"
