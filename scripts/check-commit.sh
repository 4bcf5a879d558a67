#!/usr/bin/env bash
# Checks what a commit of the given paths would land: clones HEAD, lays the
# working-tree copies of the paths over it, then builds and runs every test there.
# Usage: scripts/check-commit.sh PATH...   (exit 0 when it builds and passes)
# A PATH=FILE argument lays FILE over PATH instead of the working-tree copy (for
# a shared file of which only some hunks are to be committed).
set -euo pipefail
top=$(git rev-parse --show-toplevel)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
git clone -q "$top" "$tmp/main"
for p in "$@"; do
  if [[ "$p" == *=* ]]; then
    mkdir -p "$tmp/main/$(dirname "${p%%=*}")"
    cp "${p#*=}" "$tmp/main/${p%%=*}"
  elif [ -e "$top/$p" ]; then
    mkdir -p "$tmp/main/$(dirname "$p")"
    cp -r "$top/$p" "$tmp/main/$(dirname "$p")/"
  else
    rm -rf "${tmp:?}/main/$p"
  fi
done
cd "$tmp/main" && make test </dev/null
