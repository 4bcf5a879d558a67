#!/usr/bin/env bash
# Perft speed of varkel next to Debian's stockfish ("go perft"), interleaved so
# that both see the same machine load. Not a test: prints the times only.
# Usage: bench/perft_vs_stockfish.sh [varkel binary] [rounds]
set -euo pipefail
varkel=$(realpath "${1:-build/varkel}")
rounds=${2:-3}
stockfish=/usr/games/stockfish
[ -x "$stockfish" ] || { echo "needs stockfish (apt-get install stockfish)"; exit 1; }
positions=(
  "6|rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
  "5|r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
now() { date +%s.%N; }
for entry in "${positions[@]}"; do
  depth=${entry%%|*}
  fen=${entry#*|}
  echo "perft $depth  $fen"
  for ((i = 1; i <= rounds; i++)); do
    t0=$(now)
    v=$(cd "$work" && printf 'ponder off\n%s\nperft %s\nquit\n' "$fen" "$depth" | "$varkel" | grep -o 'total moves=[0-9]*  time=[0-9.]*')
    t1=$(now)
    s=$(printf 'position fen %s\ngo perft %s\nquit\n' "$fen" "$depth" | "$stockfish" | grep 'Nodes searched')
    t2=$(now)
    printf '  varkel    %-40s wall %.2fs\n' "$v" "$(echo "$t1 - $t0" | bc)"
    printf '  stockfish %-40s wall %.2fs\n' "$s" "$(echo "$t2 - $t1" | bc)"
  done
done
