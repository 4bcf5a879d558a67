#!/usr/bin/env bash
# Speed-up of the search on several threads: "bench" (fixed depths) at each
# thread count, in interleaved rounds since wall-clock speed drifts. Prints the
# nodes per second and the time to reach the bench depths at each count, and
# their speed-up over one thread (best round of each). A benchmark, not a test.
# Usage: bench/thread_scaling.sh [varkel binary] [rounds] [thread counts...]
set -euo pipefail
varkel=$(realpath "${1:-build/varkel}")
rounds=${2:-3}
shift $(($# > 2 ? 2 : $#))
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1 2 4 8)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A best_nps best_time
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
  for t in "${counts[@]}"; do
    out=$(cd "$work" && printf 'mt %s\nbench\nquit\n' "$t" | "$varkel")
    nps=$(sed -n 's/^Raw nodes per second: \([0-9]*\).*/\1/p' <<<"$out")
    time=$(sed -n 's/^Total elapsed time: //p' <<<"$out")
    nodes=$(sed -n 's/^Total nodes: //p' <<<"$out")
    echo "round $round, $t threads: $nps nps, $time s, $nodes nodes"
    [ "${best_nps[$t]:-0}" -lt "$nps" ] && best_nps[$t]=$nps
    if [ -z "${best_time[$t]:-}" ] || awk "BEGIN { exit !($time < ${best_time[$t]}) }"; then
      best_time[$t]=$time
    fi
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
one=${counts[0]}
for t in "${counts[@]}"; do
  awk -v t="$t" -v n="${best_nps[$t]}" -v s="${best_time[$t]}" \
    -v n1="${best_nps[$one]}" -v s1="${best_time[$one]}" \
    'BEGIN { printf "%d threads: %d nps (x%.2f), bench depths in %.2f s (x%.2f)\n", t, n, n / n1, s, s1 / s }'
done
