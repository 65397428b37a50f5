#!/usr/bin/env bash
# Builds vexlo and runs every test: installs what is missing, builds the configurations, then runs
# CTest. The output ends with CTest's own summary line.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
ctest --preset default
