#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: tools/run-tests.sh [ctest arguments...]   (build folder: $VORNA_BUILD_DIR, default build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORNA_BUILD_DIR:-$root/build}"
jobs="$(nproc)"
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs"
cd "$build"
# Software rendering settings for the headless GL tests.
export MESA_SHADER_CACHE_DISABLE=true
ctest -j "$jobs" --timeout 300 --output-on-failure "$@"
