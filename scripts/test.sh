#!/usr/bin/env bash
# Builds vexlo and runs every test: installs what is missing, builds the optimised tree and the
# AddressSanitizer/UBSan, ThreadSanitizer and fuzzing trees, then runs one CTest over all of them
# (the other trees' suites run as tests of the optimised tree). The output ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
for preset in asan tsan fuzz; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done
cmake --preset default -DVEXLO_CHECK_TREES="asan;soak;tsan;fuzz" >/dev/null
cmake --build --preset default
ctest --preset default
