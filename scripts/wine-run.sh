#!/usr/bin/env bash
# Runs a Windows program under wine, quietly, in a wine prefix of the Windows
# build's own (VARKEL_WINEPREFIX, by default build-win64/wine). The first run
# sets the prefix up, once, while concurrent runs wait for it.
set -e
root=$(dirname "$(readlink -f "$0")")/..
export WINEPREFIX=${VARKEL_WINEPREFIX:-$root/build-win64/wine}
export WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  flock "$WINEPREFIX.lock" sh -c '[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1'
fi
exec wine "$@"
