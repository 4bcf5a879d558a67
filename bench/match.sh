#!/usr/bin/env bash
# Plays a match of the engine against a Debian engine under xboard (headless)
# from varied opening lines, each line with both colours, and prints the score
# with an Elo estimate and its 95% error bar. A benchmark, not a test.
#
# Usage: bench/match.sh [-e fairymax|phalanx|glaurung|toga2|stockfish|varkel] [-n GAMES]
#                       [-m MOVES] [-t MINUTES] [-i INCREMENT] [-j PARALLEL] [-b VARKEL]
#                       [-T THREADS] [-p] [-B OPPONENT_VARKEL] [-O OPPONENT_THREADS]
# Defaults: fairymax, 20 games, 40 moves in 1 minute (-t 0:10 is 10 seconds),
# no increment, 4 matches at once, Varkel on one thread, no pondering (-p: both
# engines ponder). UCI engines play through polyglot with one thread and no
# own book. "-e varkel" plays Varkel against itself (or the binary -B) on -O
# threads (default 1). bench/soak_check.sh then judges the games and the records.
set -euo pipefail

export PATH=$PATH:/usr/games   # Debian's engines and polyglot live there
opponent=fairymax games=20 moves=40 minutes=1 increment=0 jobs=4 threads=1 ponder=false
other_threads=1 other=""
top=$(cd "$(dirname "$0")/.." && pwd)
varkel=$top/build/varkel
"$top/scripts/install-deps.sh" match
while getopts "e:n:m:t:i:j:b:T:pB:O:" opt; do
  case $opt in
    e) opponent=$OPTARG ;; n) games=$OPTARG ;; m) moves=$OPTARG ;; t) minutes=$OPTARG ;;
    i) increment=$OPTARG ;; j) jobs=$OPTARG ;; b) varkel=$OPTARG ;; T) threads=$OPTARG ;;
    p) ponder=true ;; B) other=$OPTARG ;; O) other_threads=$OPTARG ;;
    *) sed -n '2,13p' "$0"; exit 2 ;;
  esac
done
varkel=$(realpath "$varkel")
other=$(realpath "${other:-$varkel}")
[ -x "$varkel" ] || { echo "no engine at $varkel (build it, or give -b)"; exit 2; }
for tool in /usr/games/xboard /usr/bin/xvfb-run /usr/games/pgn-extract; do
  [ -x "$tool" ] || { echo "missing $tool (scripts/install-deps.sh match installs it)"; exit 2; }
done

uci="" names=() me=Varkel
case $opponent in
  varkel) second="$other"
    # Both are Varkel: the PGN tags tell them apart by their thread counts.
    me="Varkel-T$threads" names=(-fn "$me" -sn "Opponent-T$other_threads") ;;
  fairymax) second="/usr/games/fairymax" ;;
  phalanx) second="/usr/games/phalanx -b- -l-" ;;
  glaurung|toga2|stockfish) second="/usr/games/$opponent"; uci="-sUCI -secondOptions OwnBook=false" ;;
  *) echo "unknown opponent $opponent"; exit 2 ;;
esac
# A missing opponent would leave xboard waiting on an error dialog nobody sees.
[ -x "${second%% *}" ] || { echo "missing opponent ${second%% *}"; exit 2; }

work=$(mktemp -d /tmp/varkel-match-XXXXXX)
echo "match directory: $work"

# Opening lines: a spread of the longer lines of the ECO collection, each
# played twice (colours reversed) by one xboard run.
eco=/usr/share/pgn-extract/eco.pgn
pairs=$(( (games + 1) / 2 ))
/usr/games/pgn-extract -s -C -N -V --notags -w 2000 "$eco" 2>/dev/null |
  awk -v want="$pairs" '
    BEGIN { RS = "" }
    { plies = NF - 1 - int((NF - 1 + 1) / 3); if (plies >= 8) lines[++n] = $0 }
    END { for (i = 1; i <= want; i++)
            printf "[Event \"opening %d\"]\n[Result \"*\"]\n\n%s\n\n", i, lines[1 + (i * 7919) % n] }' \
  > "$work/openings.pgn"

# xboard plays any -inc, even 0, as an incremental control and then ignores
# -mps: a control of moves per session is given without it.
inc=""
[ "$increment" != 0 ] && inc="-inc $increment"

run_part() {  # part first_pair npairs
  local part=$1 first=$2 n=$3 dir=$work/part$1
  mkdir -p "$dir/varkel" "$dir/opponent"
  # The engine reads its thread count from the start-up file of its directory.
  echo "mt $threads" > "$dir/varkel/.varkelrc"
  [ "$opponent" = varkel ] && echo "mt $other_threads" > "$dir/opponent/.varkelrc"
  awk -v a="$first" -v n="$n" 'BEGIN { RS = ""; ORS = "\n\n" } NR > 2 * a && NR <= 2 * (a + n)' \
    "$work/openings.pgn" > "$dir/openings.pgn"
  # shellcheck disable=SC2086
  # A hung run is stopped after twice the longest time the games can take.
  local limit=$(( 2 * n * 2 * (${minutes%%:*} * 60 + 60) * (150 / moves + 1) + 120 ))
  (cd "$dir" && timeout "$limit" xvfb-run -a /usr/games/xboard -noGUI -mg $((2 * n)) \
    -fcp "$varkel" -fd "$dir/varkel" -scp "$second" -sd "$dir/opponent" $uci "${names[@]}" \
    -tc "$minutes" -mps "$moves" $inc -ponderNextMove $ponder -smpCores 1 \
    -lgf "$dir/openings.pgn" -lgi -2 -rewindIndex 0 \
    -sgf "$dir/games.pgn" -testClaims true -autoCallFlag true -popupExitMessage false \
    -saveSettingsOnExit false -settingsFile /dev/null -soundProgram true -egtFormats "" \
    -matchPause 500 -debug -nameOfDebugFile "$dir/xboard.debug" > "$dir/xboard.out" 2>&1) || true
}

per=$(( (pairs + jobs - 1) / jobs ))
part=0 first=0
while [ "$first" -lt "$pairs" ]; do
  n=$per; [ $((first + n)) -gt "$pairs" ] && n=$((pairs - first))
  run_part $part $first $n &
  part=$((part + 1)); first=$((first + n))
done
wait

cat "$work"/part*/games.pgn > "$work/games.pgn"
/usr/games/pgn-extract -s -o "$work/checked.pgn" "$work/games.pgn" 2> "$work/pgn-extract.err" || true

# Score from the engine's side: its name is in the White or Black tag.
awk -v me="$me" '
  /^\[White "/ { white = index($0, "\"" me) > 0 }
  /^\[Result "/ {
    r = $2; gsub(/[]"]/, "", r)
    if (r == "1/2-1/2") d++
    else if ((r == "1-0" && white) || (r == "0-1" && !white)) w++
    else if (r == "1-0" || r == "0-1") l++
    else u++
  }
  END {
    n = w + l + d
    printf "games %d: +%d -%d =%d (unfinished %d)\n", n, w, l, d, u
    if (n == 0) exit
    s = (w + d / 2) / n
    var = (w * (1 - s) ^ 2 + d * (0.5 - s) ^ 2 + l * s ^ 2) / n
    se = sqrt(var / n)
    printf "score %.1f%%\n", 100 * s
    lo = s - 1.96 * se; hi = s + 1.96 * se
    if (s <= 0 || s >= 1) { printf "Elo: %s (no estimate at a score of %d%%)\n", (s >= 1 ? "+inf" : "-inf"), 100 * s; exit }
    elo = -400 * log(1 / s - 1) / log(10)
    elo_lo = (lo <= 0) ? -999 : -400 * log(1 / lo - 1) / log(10)
    elo_hi = (hi >= 1) ? 999 : -400 * log(1 / hi - 1) / log(10)
    printf "Elo %+.0f  (95%%: %+.0f .. %+.0f, +-%.0f)\n", elo, elo_lo, elo_hi, (elo_hi - elo_lo) / 2
  }' "$work/games.pgn"
grep -h "final score" "$work"/part*/xboard.out || true
[ -s "$work/pgn-extract.err" ] && { echo "pgn-extract complaints:"; head "$work/pgn-extract.err"; }
"$top/bench/soak_check.sh" "$work" || true
exit 0
