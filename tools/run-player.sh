#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the player on the sample data.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORNA_BUILD_DIR:-$root/build}"
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
player="$build/Classes/VornaPlayer"
if [ -x "$player" ]; then
  exec "$player" "$@"
fi
echo "run-player: built everything; the player is not built yet."
echo "run-player: once it exists this runs $player headless on $build/Data."
