#!/usr/bin/env bash
# The Windows build under wine with a host pipe on standard input, as Linux
# xboard starts it: wine cannot peek such a pipe, so only a reader of the
# engine's own sees the lines while it searches.
# Usage: host_pipe_test.sh WINE_RUN VARKEL_EXE
set -u
wine_run=$(readlink -f "$1")
exe=$(readlink -f "$2")
limit=60  # seconds for any answer: wine on a loaded machine; the searches last 100
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

coproc ENGINE { exec "$wine_run" "$exe" 2>&1; }
to_engine=${ENGINE[1]}
exec {from_engine}<&"${ENGINE[0]}"  # kept open when the engine has ended
engine_pid=$ENGINE_PID

fail() {
  echo "FAIL: $1"
  kill "$engine_pid" 2>/dev/null
  exit 1
}
send() { printf '%s\n' "$@" >&"$to_engine"; }

# Reads the engine's output until a line starts with $1; fails after $limit s.
expect() {
  local deadline=$((SECONDS + limit)) line
  while ((SECONDS < deadline)); do
    IFS= read -r -t $((deadline - SECONDS)) line <&"$from_engine" || break
    line=${line%$'\r'}
    [[ $line == "$1"* ]] && return 0
  done
  fail "no line starting \"$1\" within $limit s ($2)"
}

send xboard "protover 2"
expect "feature done=1" "start-up"

# A search with a time limit ends and moves with no more input coming.
send new post "st 1" go
start=$SECONDS
expect "move " "st 1 search"
echo "st 1: moved after $((SECONDS - start)) s"

# "?" ends a 100-second search at once.
send new "st 100" go
expect $'\t' "a thinking line"
start=$SECONDS
send "?"
expect "move " "? during the search"
echo "st 100: moved $((SECONDS - start)) s after ?"

# A ping during analysis is answered at once.
send analyze
expect $'\t' "a thinking line of the analysis"
send "ping 8"
expect "pong 8" "ping during the analysis"
send exit

# The end of input still ends the engine.
exec {to_engine}>&-
deadline=$((SECONDS + limit))
while kill -0 "$engine_pid" 2>/dev/null && ((SECONDS < deadline)); do
  read -r -t 1 _ <&"$from_engine"
done
kill -0 "$engine_pid" 2>/dev/null && fail "the engine did not end with its input"
wait "$engine_pid"
status=$?
((status == 0)) || fail "the engine ended with status $status at the end of its input"
echo "PASS"
