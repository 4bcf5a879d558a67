#!/usr/bin/env bash
# Installs what a fresh Debian machine must provide to build and test the engine.
# Does nothing when everything is present.
set -euo pipefail

packages=(g++ cmake make libgtest-dev)
# The real front end and peers the game-play tests and the match script use.
packages+=(xboard xvfb xauth fairymax pgn-extract polyglot glaurung toga2)
# The 3-man distance-to-mate tables and their probe library, the oracle of the tablebase tests.
packages+=(gaviotatb libgaviotatb-dev)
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
