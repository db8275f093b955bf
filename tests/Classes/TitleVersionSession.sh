#!/usr/bin/env bash
# The title's version line at the lower left stays clear of the 3D arm there on a 4:3 screen (852 x 640, where
# the UI is letterboxed) and on a 16:9 one (1136 x 640): the title's frame five seconds in, one pixel a point,
# checked by TitleVersionLine.py, also after the screen is resized from one to the other; the arm and its base
# in those frames free of the dark dots of a face shadowing itself (TitleShadowDots.py); and its start prompt
# outlined in dark over the 3D scene's light floor.
# Usage: TitleVersionSession.sh <player> <data folder> <work folder>
set -u
player="$1" data="$2" work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work" && mkdir -p "$work/bundle/Data" || exit 2
cp -Rl "$data/." "$work/bundle/Data/" || exit 2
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
  python3 "$here/TitleShadowDots.py" "$work/title-$screen.png" || fail "at $screen"
done
# The same after the screen changes shape under the title (a window resized): 1136 x 640 to 852 x 640 and back
# the other way, the frame a second after the resize. (The line once kept the first shape's place: on the arm
# after a resize to 4:3, under the screen's bottom edge after one to 16:9.)
for pair in 1136x640:852x640 852x640:1136x640; do
  first="${pair%:*}" then="${pair#*:}"
  env VORNA_HOME="$work/home-$first-$then" VORNA_PLATFORM=headless VORNA_HEADLESS_CLOCK=virtual \
      VORNA_HEADLESS_SCREEN="$first@1" VORNA_HEADLESS_PNG="$work/title-$first-$then.png" \
      VORNA_HEADLESS_SCRIPT="launch active ticks:240 screen:$then@1 ticks:60 terminate" \
      timeout 120 "$player" > "$work/$first-$then.log" 2>&1
  status=$?
  [ "$status" = 77 ] && exit 77
  [ "$status" = 0 ] || { tail -n 20 "$work/$first-$then.log"; fail "the run from $first to $then failed ($status)"; }
  python3 "$here/TitleVersionLine.py" "$work/title-$first-$then.png" || fail "resized from $first to $then"
done
echo "TitleVersionSession: the version line clear of the arm at 852x640 and 1136x640, and after resizes between them"

# The start prompt "Tap START to play" stands over the 3D scene's light floor and spark light (1136 x 640, the
# name panel's OK tapped, a second on): its white letters are outlined in dark, so they read against it. In
# the prompt's rows and columns (UI (0, -30), 240 x 30 units about it), most of the white text pixels (every
# channel above 215) have a dark one (every channel under 90) within two pixels; unoutlined, the floor around
# them is light and none has.
env VORNA_HOME="$work/home-prompt" VORNA_PLATFORM=headless VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCREEN=1136x640@1 \
    VORNA_HEADLESS_PNG="$work/prompt.png" \
    VORNA_HEADLESS_SCRIPT="launch active ticks:260 touch:began:2:638:440 ticks:2 touch:ended:2:638:440 ticks:60 terminate" \
    timeout 120 "$player" > "$work/prompt.log" 2>&1 || { tail -n 20 "$work/prompt.log"; fail "the prompt's run failed"; }
python3 - "$work/prompt.png" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png import read_png
width, height, bottom_up = read_png(sys.argv[1])
def pixel(x, y):
    return bottom_up(x, height - 1 - y)[:3]
white = [(x, y) for y in range(338, 368) for x in range(450, 688) if min(pixel(x, y)) > 215]
outlined = [(x, y) for x, y in white
            if any(max(pixel(x + dx, y + dy)) < 90 for dx in range(-2, 3) for dy in range(-2, 3))]
if len(white) < 200:
    sys.exit("TitleVersionSession: the start prompt is not drawn: %d white pixels" % len(white))
if len(outlined) < len(white) / 2:
    sys.exit("TitleVersionSession: the start prompt is not outlined: %d of its %d white pixels by a dark one"
             % (len(outlined), len(white)))
print("TitleVersionSession: the start prompt outlined: %d of its %d white pixels by a dark one" % (len(outlined), len(white)))
PYTHON
