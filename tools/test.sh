#!/usr/bin/env bash
# Sets up and builds Vocitor, then runs every test (benchmarks are not tests: see bench/).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/setup.sh"
cd "$root"
ctest --preset "${VOCITOR_PRESET:-dev}" -j "$(nproc)" "$@"
