#!/usr/bin/env bash
# Checks the layers of src/: every #include "X" of a file F is allowed when X
# lies in F's own layer or in a lower one. From the bottom up:
#   0 chess.h, lock.h, globals.*, interface/console/ and platform/windows/
#     (the bottom library; the Windows platform code is part of it there)
#   1 board/
#   2 egtb/, and beside it eval/ (neither includes the other)
#   3 search/
#   4 the interpreter (interface/), book/, tools/ and the EPD kit's glue
#     (epd/epdglue*), which share one library
# Beside them the EPD kit proper (the rest of epd/) is a library of its own
# at the bottom: its files include only the kit, and the glue includes it.
# Anything else is printed as "F:line includes X"; the status is then 1.
# Usage: scripts/check-layers.sh [SOURCE_DIR] (default: src of this checkout)
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
cd "$src"

# "layer rank" of a path relative to src/, or nothing for a path outside them.
layer_of() {
  case $1 in
    chess.h | lock.h | globals.h | globals.cpp | interface/console/* | platform/windows/*)
      echo "bottom 0" ;;
    board/*) echo "board 1" ;;
    egtb/*) echo "egtb 2" ;;
    eval/*) echo "eval 2" ;;
    search/*) echo "search 3" ;;
    epd/epdglue*) echo "top 4" ;;
    epd/*) echo "epdkit 0" ;;
    interface/* | book/* | tools/*) echo "top 4" ;;
  esac
}

# A file named relative to src/, else to the including file's folder.
resolve() {
  local file=$1 target=$2
  if [ -f "$target" ]; then
    echo "$target"
  elif [ -f "$(dirname "$file")/$target" ]; then
    realpath --relative-to=. "$(dirname "$file")/$target"
  fi
}

status=0
while IFS= read -r file; do
  file=${file#./}
  read -r layer rank <<<"$(layer_of "$file")" || true
  if [ -z "${layer:-}" ]; then
    echo "$file is in no layer"
    status=1
    continue
  fi
  while IFS=: read -r line target; do
    target=${target#*\"}
    target=${target%%\"*}
    resolved=$(resolve "$file" "$target")
    allowed=0
    if [ -n "$resolved" ]; then
      read -r target_layer target_rank <<<"$(layer_of "$resolved")" || true
      if [ -n "${target_layer:-}" ] &&
        { [ "$target_layer" = "$layer" ] || [ "$target_rank" -lt "$rank" ]; }; then
        allowed=1
      fi
      unset target_layer target_rank
    fi
    if [ $allowed -eq 0 ]; then
      echo "src/$file:$line includes $target"
      status=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  unset layer rank
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
exit $status
