#!/usr/bin/env bash
# Checks that every C++ file of the repository is laid out as .clang-format
# says; names the files that are not (exit 1). Fix them with clang-format -i.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "check-format: every file is formatted"
