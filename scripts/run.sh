#!/usr/bin/env bash
# Builds vexlo and starts the viewer: installs what is missing, builds, runs build/default/src/vexlo.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --target vexlo
exec build/default/src/vexlo "$@"
