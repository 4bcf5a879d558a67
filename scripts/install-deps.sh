#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for the given purposes; does
# nothing when everything is present.
# Usage: scripts/install-deps.sh [build] [test] [match] [ci]
#   build    (also with no purpose) the compiler, make and CMake: all that
#            building the engine needs
#   test     GoogleTest and the Gaviota tablebase oracle the tests link, the
#            real front end, peer and PGN judge that the game tests use, and
#            the browser and LaTeX that judge the annotator's documents
#   match    the opponents of bench/match.sh (UCI engines through polyglot)
#   ci       the formatter that .ci/run checks the code with, and the
#            cross compiler and wine for the Windows build's tests
set -euo pipefail

packages=(g++ cmake make)
# Large tools installed without the packages they only recommend, which CI
# would spend minutes on: the times fonts are the one part of them LaTeX needs.
lean=()
for purpose in "$@"; do
  case $purpose in
    build) ;;
    test)
      packages+=(libgtest-dev xboard xvfb xauth fairymax pgn-extract)
      # The 3-man distance-to-mate tables and their probe library: the
      # tablebase tests link it as their oracle.
      packages+=(gaviotatb libgaviotatb-dev)
      lean+=(chromium poppler-utils texlive-latex-base texlive-latex-extra texlive-games
        texlive-fonts-recommended) ;;
    match) packages+=(xboard xvfb xauth fairymax phalanx pgn-extract polyglot glaurung toga2 stockfish) ;;
    ci) packages+=(clang-format git g++-mingw-w64-x86-64-posix wine wine64 googletest) ;;
    *) echo "install-deps: unknown purpose $purpose" >&2; exit 2 ;;
  esac
done
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
missing_lean=()
for p in "${lean[@]}"; do installed "$p" || missing_lean+=("$p"); done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_lean[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]} ${missing_lean[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q </dev/null
[ ${#missing[@]} -eq 0 ] || $sudo apt-get install -y -q "${missing[@]}" </dev/null
[ ${#missing_lean[@]} -eq 0 ] ||
  $sudo apt-get install -y -q --no-install-recommends "${missing_lean[@]}" </dev/null
