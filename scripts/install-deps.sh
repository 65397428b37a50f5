#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing, benchmarking and running vexlo need.
# Packages already installed are skipped, so running it again changes nothing.
set -euo pipefail

packages=(
    # compilers and build
    build-essential g++ clang libclang-rt-14-dev cmake ninja-build pkg-config
    # window, input and OpenGL through Mesa
    libglfw3-dev libepoxy-dev libgl1-mesa-dri libglx-mesa0 libx11-dev
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # the end-to-end run: a virtual X server, synthetic input, and an OSC sender we did not write
    xvfb xauth x11-utils xdotool liblo-tools liblo-dev
    # used by the sanitizer runs to symbolize reports
    llvm
    # the format check
    clang-format
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: every package is installed already."
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        SUDO=sudo
    else
        echo "install-deps: these packages are missing: ${missing[*]}" >&2
        echo "install-deps: run this script as root (or install sudo) so that apt-get can install them." >&2
        exit 1
    fi
else
    SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "install-deps: done."
