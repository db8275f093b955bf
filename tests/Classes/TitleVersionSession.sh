#!/usr/bin/env bash
# The title's version line at the lower left stays clear of the 3D arm there on a 4:3 screen (852 x 640, where
# the UI is letterboxed) and on a 16:9 one (1136 x 640): the title's frame five seconds in, one pixel a point,
# checked by TitleVersionLine.py.
# Usage: TitleVersionSession.sh <player> <data folder> <work folder>
set -u
player="$1" data="$2" work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work" && mkdir -p "$work/bundle/Data" || exit 2
cp -R "$data/." "$work/bundle/Data/" || exit 2
export MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" VORNA_BUNDLE_PATH="$work/bundle" VORNA_LANGUAGES=en
fail() { echo "TitleVersionSession: $*"; exit 1; }
for screen in 852x640 1136x640; do
  env VORNA_HOME="$work/home-$screen" VORNA_PLATFORM=headless VORNA_HEADLESS_CLOCK=virtual \
      VORNA_HEADLESS_SCREEN="$screen@1" VORNA_HEADLESS_FRAMES=300 VORNA_HEADLESS_PNG="$work/title-$screen.png" \
      timeout 120 "$player" > "$work/$screen.log" 2>&1
  status=$?
  [ "$status" = 77 ] && exit 77
  [ "$status" = 0 ] || { tail -n 20 "$work/$screen.log"; fail "the run at $screen failed ($status)"; }
  python3 "$here/TitleVersionLine.py" "$work/title-$screen.png" || fail "at $screen"
done
echo "TitleVersionSession: the version line clear of the arm at 852x640 and 1136x640"
