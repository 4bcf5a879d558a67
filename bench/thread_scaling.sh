#!/usr/bin/env bash
# Speed-up of the search on several threads, beside stockfish's on the same
# machine at the same moment. Wall-clock speed drifts, so everything is
# measured in interleaved rounds:
# - three middlegame positions searched for a fixed time ("st", stockfish's
#   "go movetime") on 1 and on 8 threads, each engine in turn: nodes per second
#   at 8 threads over 1 thread;
# - "bench" (fixed depths) at each thread count: nodes per second and the time
#   to reach the bench depths.
# Each figure is the median of the rounds (a ratio is taken within one round);
# the load average is printed with each round. A benchmark, not a test.
# Usage: bench/thread_scaling.sh [varkel binary] [rounds] [thread counts...]
# Environment: MOVETIME (seconds per position search, default 10), STOCKFISH
# (default /usr/games/stockfish; an empty value leaves stockfish out),
# POSITIONS=0 (bench only), BENCH=0 (positions only), BASELINE (a second
# varkel binary, measured right after the first at every step: an A/B run).
set -euo pipefail
varkel=$(realpath "${1:-build/varkel}")
engines=("$varkel")
[ -n "${BASELINE:-}" ] && engines+=("$(realpath "$BASELINE")")
rounds=${2:-3}
shift $(($# > 2 ? 2 : $#))
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1 2 4 8)
movetime=${MOVETIME:-10}
stockfish=${STOCKFISH-/usr/games/stockfish}
[ -n "$stockfish" ] && [ ! -x "$stockfish" ] && stockfish=""
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

names=(start kiwipete sicilian)
fens=("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
  # Najdorf, English Attack, after 11...b5.
  "r2q1rk1/3nbppp/p2pbn2/1p2p3/4P1P1/1NN1BP2/PPPQ3P/2KR1B1R w - - 0 12")

load() { cut -d' ' -f1 /proc/loadavg; }

# Nodes per second of one fixed-time search: varkel_nps threads fen.
varkel_nps() {
  local out
  out=$(cd "$work" && printf 'mt %s\nst %s\nsetboard %s\ngo\nquit\n' "$1" "$movetime" "$2" |
    "$varkel" 2>&1)
  sed -n 's/.*time=\([0-9.]*\) .* n=\([0-9]*\) .*/\2 \1/p' <<<"$out" | tail -1 |
    awk '{ printf "%d", $1 / $2 }'
}

stockfish_nps() {
  (printf 'uci\nsetoption name Threads value %s\nsetoption name Hash value 64\nisready\n' "$1"
    printf 'position fen %s\ngo movetime %d\n' "$2" $((movetime * 1000))
    sleep $((movetime + 2))
    echo quit) | "$stockfish" |
    sed -n 's/^info depth.* nodes \([0-9]*\) nps \([0-9]*\).*/\2/p' | tail -1
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A ratio_v ratio_s bench_nps bench_time bench_ratio
one=()
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "positions: ${movetime} s searches; ${engines[*]}${stockfish:+; $stockfish}"
for round in $(seq "$rounds"); do
  if [ "${POSITIONS:-1}" != 0 ]; then
    for i in "${!names[@]}"; do
      fen=${fens[$i]}
      l1=$(load)
      v1=()
      for e in "${!engines[@]}"; do varkel=${engines[$e]} v1+=("$(varkel_nps 1 "$fen")"); done
      [ -n "$stockfish" ] && s1=$(stockfish_nps 1 "$fen")
      l8=$(load)
      v8=()
      for e in "${!engines[@]}"; do varkel=${engines[$e]} v8+=("$(varkel_nps 8 "$fen")"); done
      [ -n "$stockfish" ] && s8=$(stockfish_nps 8 "$fen")
      line="round $round, ${names[$i]}:"
      for e in "${!engines[@]}"; do
        rv=$(awk -v a="${v8[$e]}" -v b="${v1[$e]}" 'BEGIN { printf "%.2f", a / b }')
        ratio_v[$e,${names[$i]}]+="$rv "
        line+=" varkel$([ "$e" = 0 ] || echo " (baseline)") ${v1[$e]} / ${v8[$e]} nps (x$rv),"
      done
      if [ -n "$stockfish" ]; then
        rs=$(awk -v a="$s8" -v b="$s1" 'BEGIN { printf "%.2f", a / b }')
        ratio_s[${names[$i]}]+="$rs "
        line+=" stockfish $s1 / $s8 nps (x$rs)"
      fi
      echo "$line  [load $l1, $l8]"
    done
  fi
  if [ "${BENCH:-1}" != 0 ]; then
    for t in "${counts[@]}"; do
      for e in "${!engines[@]}"; do
        l=$(load)
        out=$(cd "$work" && printf 'mt %s\nbench\nquit\n' "$t" | "${engines[$e]}")
        nps=$(sed -n 's/^Raw nodes per second: \([0-9]*\).*/\1/p' <<<"$out")
        time=$(sed -n 's/^Total elapsed time: //p' <<<"$out")
        nodes=$(sed -n 's/^Total nodes: //p' <<<"$out")
        echo "round $round, bench$([ "$e" = 0 ] || echo " (baseline)") on $t threads: $nps nps," \
          "$time s, $nodes nodes  [load $l]"
        bench_nps[$e,$t]+="$nps "
        bench_time[$e,$t]+="$time "
        [ "$t" = "${counts[0]}" ] && one[$e]=$nps
        bench_ratio[$e,$t]+="$(awk -v a="$nps" -v b="${one[$e]}" 'BEGIN { printf "%.2f", a / b }') "
      done
    done
  fi
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

med() { tr ' ' '\n' <<<"$1" | grep . | median; }
label() { [ "$1" = 0 ] && echo varkel || echo "varkel (baseline)"; }
if [ "${POSITIONS:-1}" != 0 ]; then
  echo
  header="| position |" rule="|---|"
  for e in "${!engines[@]}"; do header+=" $(label "$e") 8/1 threads |" rule+="---|"; done
  echo "$header stockfish 8/1 threads |"
  echo "$rule---|"
  declare -A meds
  for name in "${names[@]}"; do
    row="| $name |"
    for e in "${!engines[@]}"; do
      m=$(med "${ratio_v[$e,$name]}")
      meds[$e]+="$m " row+=" $m |"
    done
    ms=-
    [ -n "$stockfish" ] && ms=$(med "${ratio_s[$name]}") && meds[s]+="$ms "
    echo "$row $ms |"
  done
  row="| median |"
  for e in "${!engines[@]}"; do row+=" $(med "${meds[$e]}") |"; done
  echo "$row $([ -n "$stockfish" ] && med "${meds[s]}" || echo -) |"
fi
if [ "${BENCH:-1}" != 0 ]; then
  for e in "${!engines[@]}"; do
    echo
    echo "| $(label "$e"): bench threads | nps | speed-up (nps) | time to bench depths | speed-up (time) |"
    echo "|---|---|---|---|---|"
    t1=$(med "${bench_time[$e,${counts[0]}]}")
    for t in "${counts[@]}"; do
      awk -v t="$t" -v n="$(med "${bench_nps[$e,$t]}")" -v r="$(med "${bench_ratio[$e,$t]}")" \
        -v s="$(med "${bench_time[$e,$t]}")" -v s1="$t1" \
        'BEGIN { printf "| %d | %d | x%.2f | %.2f s | x%.2f |\n", t, n, r, s, s1 / s }'
    done
  done
fi
