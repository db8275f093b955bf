#!/usr/bin/env bash
# The title scene drawn through the Metal device (VORNA_GFX=metal: the project's Metal-shaped layer on
# OpenGL ES 3) against the OpenGL ES 3 device, in one scripted headless session each: both present the same
# frames, both rebuild their surfaces when the device turns to portrait (the last frame is portrait), and
# the Metal frame matches the OpenGL ES one at the corners exactly and over at least 99% of its pixels
# within 8 levels per channel (99.99% today: the shaders draw through their Metal programs, the shadow-map
# variants and the light on the floor under the title included).
# Usage: MetalSession.sh <player> <data folder> <work folder>
set -u
player="$1" data="$2" work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work" && mkdir -p "$work/bundle/Data" || exit 2
cp -Rl "$data/." "$work/bundle/Data/" || exit 2
run() {
  local name="$1"; shift
  env "$@" VORNA_BUNDLE_PATH="$work/bundle" VORNA_HOME="$work/home-$name" VORNA_LANGUAGES=en \
      VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCREEN=284x160@1 VORNA_HEADLESS_REPORT=1 \
      VORNA_HEADLESS_SCRIPT="launch active ticks:40 rotate:1 ticks:40" VORNA_HEADLESS_PNG="$work/$name.png" \
      VORNA_PLATFORM=headless MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" timeout 120 "$player" > "$work/$name.log" 2>&1
}
run gles || { cat "$work/gles.log"; echo "MetalSession: the OpenGL ES run failed"; exit 1; }
if grep -q "no rendering context could be made" "$work/gles.log"; then
  echo "MetalSession: no OpenGL ES context here"; exit 77
fi
run metal VORNA_GFX=metal || { cat "$work/metal.log"; echo "MetalSession: the Metal run failed"; exit 1; }
grep -qF "Initializing Metal device caps" "$work/metal.log" || { cat "$work/metal.log"; echo "MetalSession: no Metal device"; exit 1; }
gles_frames="$(grep -o 'headless: [0-9]* ticks, [0-9]* frames presented' "$work/gles.log")"
metal_frames="$(grep -o 'headless: [0-9]* ticks, [0-9]* frames presented' "$work/metal.log")"
echo "OpenGL ES 3: $gles_frames"
echo "Metal:       $metal_frames"
[ -n "$metal_frames" ] && [ "$gles_frames" = "$metal_frames" ] || { echo "MetalSession: the frames presented differ"; exit 1; }
python3 "$here/CompareFrames.py" "$work/gles.png" "$work/metal.png" 0.99 || exit 1
size="$(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%d x %d' % struct.unpack('>II', d[16:24]))" "$work/metal.png")"
[ "$size" = "160 x 284" ] || { echo "MetalSession: the last frame is $size, not the portrait 160 x 284"; exit 1; }
echo "MetalSession: portrait $size after the turn"
