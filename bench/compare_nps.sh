#!/usr/bin/env bash
# Speed of the engine's "bench" against Debian's stockfish "bench", one thread
# each, in interleaved rounds (wall-clock speed drifts, so the two programs are
# always measured side by side). Prints each round and the best of each.
# Usage: bench/compare_nps.sh [varkel binary] [rounds]
set -euo pipefail
varkel=${1:-build/varkel}
rounds=${2:-3}
stockfish=${STOCKFISH:-/usr/games/stockfish}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
varkel=$(realpath "$varkel")
best_v=0
best_s=0
for round in $(seq "$rounds"); do
  out=$(cd "$work" && printf 'bench\nquit\n' | "$varkel")
  nodes=$(sed -n 's/^Total nodes: //p' <<<"$out")
  v=$(sed -n 's/^Raw nodes per second: \([0-9]*\).*/\1/p' <<<"$out")
  s=$("$stockfish" bench 16 1 13 2>&1 | sed -n 's/^Nodes\/second *: *//p')
  echo "round $round: varkel $v nps (Total nodes: $nodes)  stockfish $s nps"
  [ "$v" -gt "$best_v" ] && best_v=$v
  [ "$s" -gt "$best_s" ] && best_s=$s
done
echo "best: varkel $best_v nps, stockfish $best_s nps"
