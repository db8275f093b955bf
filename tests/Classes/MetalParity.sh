#!/usr/bin/env bash
# One scene drawn through the Metal device (VORNA_GFX=metal: the project's Metal-shaped layer on OpenGL ES 3)
# and through the OpenGL ES 3 device, in one scripted headless session each on the virtual clock: the last
# frames may differ in at most 0.5% of their pixels by more than 32 levels (ParityFrames.py).
# Usage: MetalParity.sh <player> <data folder> <work folder> <scene or "title"> <ticks>
set -u
player="$1" data="$2" work="$3" scene="$4" ticks="$5"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work" && mkdir -p "$work/bundle/Data" || exit 2
cp -Rl "$data/." "$work/bundle/Data/" || exit 2
first=()
[ "$scene" != title ] && first=(VORNA_FIRST_LEVEL="$scene")
run() {
  local name="$1"; shift
  env "$@" "${first[@]}" VORNA_BUNDLE_PATH="$work/bundle" VORNA_HOME="$work/home-$name" VORNA_LANGUAGES=en \
      VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCREEN=568x320@1 VORNA_HEADLESS_PNG="$work/$name.png" \
      VORNA_HEADLESS_SCRIPT="launch active ticks:$ticks terminate" VORNA_PLATFORM=headless \
      MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" timeout 120 "$player" > "$work/$name.log" 2>&1
}
run gles || { cat "$work/gles.log"; echo "MetalParity: the OpenGL ES run failed"; exit 1; }
if grep -q "no rendering context could be made" "$work/gles.log"; then
  echo "MetalParity: no OpenGL ES context here"; exit 77
fi
run metal VORNA_GFX=metal || { cat "$work/metal.log"; echo "MetalParity: the Metal run failed"; exit 1; }
grep -qF "Initializing Metal device caps" "$work/metal.log" || { cat "$work/metal.log"; echo "MetalParity: no Metal device"; exit 1; }
if grep -F "Shader Unsupported" "$work/metal.log"; then echo "MetalParity: a shader has no Metal program"; exit 1; fi
python3 "$here/ParityFrames.py" "$work/gles.png" "$work/metal.png" "$scene"
