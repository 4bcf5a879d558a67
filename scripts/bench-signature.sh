#!/usr/bin/env bash
# The behaviour signature: builds the engine, runs the one-thread benchmark and
# compares its node total with the last "Bench: N" trailer in the git log.
# Every commit that can change search or evaluation states the total in its
# message body that way, changed or not, so that no change of behaviour is silent.
# Usage: scripts/bench-signature.sh [BUILD_DIR]    (exit 0 when they agree)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/${1:-build}
cd "$top"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" >/dev/null
stated=$(git log --format=%B | sed -n 's/^Bench: \([0-9][0-9]*\)[[:space:]]*$/\1/p' | head -n 1)
# The program writes its log and game files into the working directory.
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
nodes=$(cd "$run" && printf 'bench\nquit\n' | "$build/varkel" 2>&1 |
  sed -n 's/^Total nodes: \([0-9][0-9]*\)$/\1/p')
if [ -z "$nodes" ]; then
  echo "bench-signature: the benchmark printed no node total"
  exit 1
fi
if [ -z "$stated" ]; then
  echo "bench-signature: no \"Bench: N\" trailer in the git log (bench gives $nodes)"
  exit 1
fi
if [ "$nodes" != "$stated" ]; then
  echo "bench-signature: bench gives $nodes nodes, the last Bench: trailer says $stated"
  echo "  (state \"Bench: $nodes\" in the body of the commit that changes it)"
  exit 1
fi
echo "bench-signature: $nodes nodes, as the last Bench: trailer says"
