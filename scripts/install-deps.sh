#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for the given purposes; does
# nothing when everything is present.
# Usage: scripts/install-deps.sh [test] [match] [ci]
#   (always) the compiler, CMake, GoogleTest and the Gaviota tablebase oracle,
#            to build and run the tests
#   test     the real front end, peer and PGN judge that the game tests use
#   match    the opponents of bench/match.sh (UCI engines through polyglot)
#   ci       the formatter that .ci/run checks the code with
set -euo pipefail

packages=(g++ cmake make libgtest-dev)
# The 3-man distance-to-mate tables and their probe library: the tablebase
# tests link it as their oracle.
packages+=(gaviotatb libgaviotatb-dev)
for purpose in "$@"; do
  case $purpose in
    test) packages+=(xboard xvfb xauth fairymax pgn-extract) ;;
    match) packages+=(xboard xvfb xauth fairymax pgn-extract polyglot glaurung toga2) ;;
    ci) packages+=(clang-format git) ;;
    *) echo "install-deps: unknown purpose $purpose" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q </dev/null
$sudo apt-get install -y -q "${missing[@]}" </dev/null
