#!/usr/bin/env bash
# Checks the games of a match directory (bench/match.sh prints it): the
# results from the engine's side, its time losses, illegal moves and false
# claims as xboard judged them, and that each game's record (game.NNN in the
# engine's directory) holds exactly the moves of that game in xboard's PGN.
# A benchmark, not a test. Exit 1 when any game fails a check.
#
# Usage: bench/soak_check.sh MATCH_DIRECTORY
set -euo pipefail

work=${1:?usage: bench/soak_check.sh MATCH_DIRECTORY}
pgn_extract=/usr/games/pgn-extract
status=0

# One line per game: the SAN moves without check marks or move numbers.
pgn_moves() {
  "$pgn_extract" -s -C -N -V --notags --nomovenumbers --noresults -w 100000 "$1" 2>/dev/null |
    awk 'NF { gsub(/[+#]/, ""); print }'
}

# One line per non-empty game record of the directory: its moves, likewise.
record_moves() {
  local file
  for file in "$1"/game.[0-9][0-9][0-9]; do
    [ -s "$file" ] || continue
    # Records of nine characters and a line end; blank ones are unplayed.
    fold -w 10 "$file" | awk '{ gsub(/[ +#\0]/, ""); if ($0 != "") m = m (m ? " " : "") $0 }
                              END { if (m) print m }'
  done
}

# The outcome of each game: result, xboard's reason, and the engine's colour.
outcomes() {
  awk '
    /^\[White "/ { white = ($0 ~ /Varkel/) }
    /^\[Result "/ { r = $2; gsub(/[]"]/, "", r) }
    /^\[/ { next }
    { line = line " " $0 }
    /^$/ && line ~ /[^ ]/ {
      why = ""
      if (match(line, /\{[^}]*\} *(1-0|0-1|1\/2-1\/2|\*) *$/)) {
        why = substr(line, RSTART + 1, RLENGTH)
        sub(/\}.*/, "", why)
      }
      lost = (r == "1-0" && !white) || (r == "0-1" && white)
      won = (r == "1-0" && white) || (r == "0-1" && !white)
      printf "%s\t%s\t%s\n", (won ? "win" : lost ? "loss" : r == "1/2-1/2" ? "draw" : "unfinished"),
             (white ? "white" : "black"), why
      line = ""
    }' "$1"
}

rm -f "$work/outcomes.txt"
games=0 wins=0 losses=0 draws=0 unfinished=0 time_losses=0 illegal=0 false_claims=0 mismatches=0
for part in "$work"/part*; do
  [ -s "$part/games.pgn" ] || continue
  # A blank line ends the last game too.
  printf '\n' | cat "$part/games.pgn" - > "$part/games.checked.pgn"
  while IFS=$'\t' read -r outcome colour why; do
    games=$((games + 1))
    case $outcome in
      win) wins=$((wins + 1)) ;; loss) losses=$((losses + 1)) ;;
      draw) draws=$((draws + 1)) ;; *) unfinished=$((unfinished + 1)) ;;
    esac
    lower=$(printf '%s' "$why" | tr 'A-Z' 'a-z')
    if [ "$outcome" = loss ]; then
      case $lower in *time*) time_losses=$((time_losses + 1)); echo "time loss: $part ($colour) $why" ;; esac
      case $lower in *illegal*) illegal=$((illegal + 1)); echo "illegal move: $part ($colour) $why" ;; esac
      case $lower in *claim*) false_claims=$((false_claims + 1)); echo "false claim: $part ($colour) $why" ;; esac
    fi
    echo "$outcome $colour {$why}" >> "$work/outcomes.txt"
  done < <(outcomes "$part/games.checked.pgn")
  # Every game must have a record with its moves, and every record a game.
  pgn_moves "$part/games.pgn" | sort > "$part/pgn.moves"
  record_moves "$part/varkel" | sort > "$part/record.moves"
  missing=$(comm -23 "$part/pgn.moves" "$part/record.moves" | wc -l)
  extra=$(comm -13 "$part/pgn.moves" "$part/record.moves" | wc -l)
  if [ "$missing" -ne 0 ] || [ "$extra" -ne 0 ]; then
    mismatches=$((mismatches + missing + extra))
    echo "records differ in $part: $missing games without their record, $extra records without their game"
    comm -3 "$part/pgn.moves" "$part/record.moves" | head -4 | cut -c1-300
  fi
done

echo "games $games: +$wins -$losses =$draws (unfinished $unfinished)"
echo "time losses $time_losses, illegal moves $illegal, false claims $false_claims, record mismatches $mismatches"
[ -f "$work/outcomes.txt" ] && { echo "reasons:"; cut -d' ' -f3- "$work/outcomes.txt" | sort | uniq -c; }
[ $((time_losses + illegal + false_claims + mismatches + unfinished)) -eq 0 ] || status=1
exit $status
