#!/usr/bin/env bash
# Runs a test suite (EPD with bm/am, or the line format) at a fixed time per
# position and prints the runner's summary.
# Usage: bench/run_suite.sh SUITE [seconds per position] [varkel binary]
set -euo pipefail
suite=$(realpath "$1")
seconds=${2:-1}
varkel=$(realpath "${3:-build/varkel}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'st %s\ntest %s\nquit\n' "$seconds" "$suite" | "$varkel" | sed -n '/^test results summary:/,/^total time/p'
