#!/usr/bin/env bash
# Formats the C++ sources with the project's .clang-format. With --check it changes nothing and fails,
# naming the places, when a file differs from the style.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# New files count before they are added, so that a commit never brings in one that is not formatted.
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
if [[ "${1:-}" == --check ]]; then
    clang-format --dry-run -Werror "${files[@]}"
else
    clang-format -i "${files[@]}"
fi
