#!/usr/bin/env bash
# The title scene through a resized screen on OpenGL ES 3: headless, a run per size (four landscape sizes of
# other shapes than the first, and a portrait one) resized to from the first screen, each frame after it
# drawn at the new size with the title's picture (most pixels not black: a framebuffer that lost its
# depth buffer presented black frames), START of the same shape after a resize to 480 x 400 as before it
# (the first resolution was once stretched over the new screen), and one run through all five sizes in turn; then, where Xvfb and
# xdotool are installed, the SDL window resized the same way by the window manager's request. No run may
# log an incomplete framebuffer or an OpenGL ES error.
# Usage: ResizeSession.sh <player> <data folder> <work folder>
set -u
player="$1" data="$2" work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/VirtualDisplay.sh"
rm -rf "$work" && mkdir -p "$work/bundle/Data" || exit 2
cp -Rl "$data/." "$work/bundle/Data/" || exit 2
export MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { echo "ResizeSession: $*"; exit 1; }
clean_log() {
  ! grep -E "Framebuffer is not complete|OpenGLES error" "$1" | head -n 3 | grep . || fail "$2 logged GL errors"
}
# Prints "W H share" of a PNG: its size and the share of its pixels that are not black.
lit_share() {
  python3 - "$1" <<'PY'
import os, sys
sys.path.insert(0, os.environ["HERE"])
from TitleFrame import read_png
w, h, pixel = read_png(sys.argv[1])
lit = sum(1 for y in range(0, h, 2) for x in range(0, w, 2) if max(pixel(x, y)) > 12)
print(w, h, "%.3f" % (lit / float(((w + 1) // 2) * ((h + 1) // 2))))
PY
}
export HERE="$here"
run() {
  local name="$1" script="$2"
  env VORNA_BUNDLE_PATH="$work/bundle" VORNA_HOME="$work/home-$name" VORNA_LANGUAGES=en VORNA_PLATFORM=headless \
      VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCREEN=480x270@1 VORNA_HEADLESS_REPORT=1 \
      VORNA_HEADLESS_SCRIPT="$script" VORNA_HEADLESS_PNG="$work/$name.png" timeout 120 "$player" > "$work/$name.log" 2>&1 \
    || { tail -n 20 "$work/$name.log"; fail "the run $name failed"; }
}
run first "launch active ticks:30"
if grep -q "no rendering context could be made" "$work/first.log"; then
  echo "ResizeSession: no OpenGL ES context here"; exit 77
fi
sizes="600x350 640x360 400x225 560x315 270x480"
for size in $sizes; do
  run "$size" "launch active ticks:30 screen:$size ticks:12"
  clean_log "$work/$size.log" "the run resized to $size"
  read -r w h share <<<"$(lit_share "$work/$size.png")"
  echo "ResizeSession: headless $size: a $w x $h frame, $share of it lit"
  [ "${w}x${h}" = "$size" ] || fail "the last frame after the resize to $size is $w x $h"
  python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) >= 0.9 else 1)" "$share" || fail "the frame at $size is black"
done
# The title's START button keeps its shape through a resize to 480 x 400 (the UI fits the new screen): the
# width to the height of its blue in the frame, as on the first screen (the first resolution was once drawn
# on, stretched over the new screen: two thirds as wide for its height).
start_shape() {
  python3 - "$1" <<'PY'
import os, sys
sys.path.insert(0, os.environ["HERE"])
from TitleFrame import read_png
w, h, pixel = read_png(sys.argv[1])
xs, ys = [], []
for y in range(h):
    for x in range(w):
        r, g, b = pixel(x, y)[:3]
        if b > 140 and r < 50 and g < 90:  # the button's deep blue, not the scene's light blue squares
            xs.append(x), ys.append(y)
print("%.3f" % ((max(xs) - min(xs) + 1) / float(max(ys) - min(ys) + 1)) if len(xs) > 50 else "none")
PY
}
run shape-square "launch active ticks:30 screen:480x400 ticks:60"
first_shape="$(start_shape "$work/first.png")" square_shape="$(start_shape "$work/shape-square.png")"
echo "ResizeSession: START's width to height $first_shape on the first screen, $square_shape resized to 480 x 400"
python3 -c "import sys; a, b = float(sys.argv[1]), float(sys.argv[2]); sys.exit(0 if abs(b / a - 1) < 0.2 else 1)" \
    "$first_shape" "$square_shape" 2>/dev/null || fail "START changed its shape through the resize ($first_shape, then $square_shape)"
script="launch active ticks:30"
for size in $sizes; do script="$script screen:$size ticks:8"; done
run all "$script"
clean_log "$work/all.log" "the run through every size"
read -r w h share <<<"$(lit_share "$work/all.png")"
[ "${w}x${h}" = 270x480 ] && python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) >= 0.9 else 1)" "$share" \
  || fail "the last frame through every size is $w x $h, $share lit"
echo "ResizeSession: headless through every size: the last frame $w x $h, $share lit"

# The window.
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "ResizeSession: no Xvfb or xdotool: the window part skipped"; exit 0; }
mkdir -p "$work/screen"
game=""
cleanup() {
  [ -n "$game" ] && { kill "$game" 2>/dev/null; wait "$game" 2>/dev/null; }
  kill "$server" 2>/dev/null; wait "$server" 2>/dev/null
}
virtual_display_start "$work" 800x600x24 || { echo "ResizeSession: $virtual_display_fault: the window part skipped"; exit 0; }
trap cleanup EXIT
# Asked for a window wider than the 800 x 600 screen, the player opens it on the screen with room for a window
# manager's frame (16 pixels across, 64 down: 784 x 536 for the window), its shape kept.
env -u WAYLAND_DISPLAY VORNA_BUNDLE_PATH="$work/bundle" VORNA_HOME="$work/home-window" VORNA_LANGUAGES=en \
    VORNA_PLATFORM=sdl VORNA_SDL_WINDOW=960x540 VORNA_SDL_FRAMES=3600 "$player" >"$work/window.log" 2>&1 &
game=$!
window="$(virtual_display_window '^Vorna$' "$game")"
[ -n "$window" ] || { tail -n 20 "$work/window.log"; fail "no window named Vorna appeared"; }
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 784 ] && [ "$HEIGHT" = 441 ] || fail "the 960 x 540 window on the 800 x 600 screen is $WIDTH x $HEIGHT, not 784 x 441"
grep -q "The window of 960x540 is larger than the screen's 800x600: it opens at 784x441" "$work/window.log" \
  || fail "the fitted window was not reported"
dump="$work/screen/Xvfb_screen0"
for size in 600x350 640x360 400x225 560x315 270x480; do
  xdotool windowsize "$window" "${size%x*}" "${size#*x}"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "${WIDTH}x${HEIGHT}" = "$size" ] || fail "the window did not take the size $size ($WIDTH x $HEIGHT)"
  # The window's middle and a point near its corner show the title (not black) within a few seconds.
  python3 "$here/WindowPixels.py" "$dump" "$X" "$Y" "$WIDTH" "$HEIGHT" 20 \
      "$((WIDTH / 2)),$((HEIGHT / 2))!=0,0,0" "8,8!=0,0,0" >/dev/null \
    || fail "the window at $size shows black"
  echo "ResizeSession: window $size drawn"
done
sleep 1
clean_log "$work/window.log" "the resized window"
echo "ResizeSession: every size drawn, no GL error"
