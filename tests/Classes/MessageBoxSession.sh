#!/usr/bin/env bash
# The system's alert over the menu, headless on the virtual clock at one pixel a point (1136 x 640), from a first
# play of the sample data (the title, the loading tips, the story entrance and the menu tutorial as
# OptionsSession.sh taps them). Nobody is signed in to the game service here, so the options popup's
# Leaderboards button ((200, 120) of the popup: (768, 200) on the screen) brings up the sign-in alert. Then:
# a tap on the popup's Music button ((368, 140)), under the alert, which must not reach the game; the alert's OK
# (the panel's lowest quarter, about (568, 440)); the Music button again, which now turns the music off.
# Checked: the frame with the alert (VORNA_SCREENSHOT) against the last frame, where it has gone: the panel
# where a centred panel half the screen's width and half its height falls, (284, 160) to (852, 480), its light
# grey at its inner edges, its title and text dark and its button's title blue inside it; the game's frame
# around it dimmed to 60% of the same pixels of the last frame; the last frame's panel area the game's own; and
# the saved music setting, off, toggled once.
# The case "window" then plays the same in the SDL window on a virtual X server (1136 x 640, one pixel a point),
# on the save the headless run left: START, the options, Leaderboards by the mouse (xdotool); the screen read back
# until the panel shows at its inner corners; Music under it, OK, the screen read until the panel has gone,
# Music again; Leaderboards again, whose alert the keyboard's Return takes away; the window closed: the music
# setting, off after the headless run, is on again (toggled once).
# Usage: MessageBoxSession.sh <player> <data folder> <work folder> [window]. Exit status 77 (skipped) without an
# OpenGL ES context, or for the window without Xvfb and xdotool.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/VirtualDisplay.sh"
player="$1" data="$2" work="$3" case="${4:-headless}"
bundle="$work/bundle" home="$work/home" log="$work/player.log"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { tail -n 40 "$log"; echo "MessageBoxSession: $1"; exit 1; }

tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
intro="launch active ticks:20 $(tap 1 518 365) ticks:260 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:120"
for tip in 1 2 3 4; do intro="$intro $(tap $((10 + tip)) 988 560) ticks:118"; done
intro="$intro ticks:120 ticks:120"
for line in 1 2 3; do intro="$intro $(tap $((20 + line)) 606 170) ticks:60"; done
intro="$intro ticks:180"
tutorial="ticks:100"
for page in 1 2 3 4 5 6; do tutorial="$tutorial $(tap $((30 + page)) 998 595) ticks:70"; done
# The options popup (1088, 35), Leaderboards; present 1042 is 10 ticks after the alert came up.
alert="$(tap 50 1088 35) ticks:30 $(tap 51 768 200) ticks:20 $(tap 52 368 140) ticks:20"
after="$(tap 53 568 440) ticks:20 $(tap 54 368 140) ticks:20 terminate"

# One frame in sixty drawn, as the headless sessions do (the screenshot's frame and the last ones always are).
VORNA_HEADLESS_DRAW_EVERY="${VORNA_HEADLESS_DRAW_EVERY:-60}" VORNA_SCREENSHOT="1042:$work/alert.png" VORNA_HEADLESS_PNG="$work/last.png" \
  VORNA_HEADLESS_SCRIPT="$intro $tutorial $alert $after" timeout 200 "$player" >"$log" 2>&1 || fail "the run failed"
if [ ! -s "$work/alert.png" ]; then
  grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log" || { echo "MessageBoxSession: no OpenGL ES context here: skipped"; exit 77; }
  fail "no frame with the alert was written"
fi
for line in "Exception" "No text for the key" "has no receiver"; do
  grep -qF -- "$line" "$log" && { grep -m3 -A4 -F -- "$line" "$log"; fail "unexpected output: $line"; }
done
grep -qF -- "MenuScreen: options: cycle 0, music on" "$log" || fail "the options popup did not open"
python3 - "$work/alert.png" "$work/last.png" "$prefs" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[4])
from png import decode_png
from checked_save import read_prefs

def frame(path):
    width, height, channels, rows = decode_png(path)
    return width, height, lambda x, y: tuple(rows[y][channels * x:channels * x + 3])

width, height, alert = frame(sys.argv[1])
_, _, last = frame(sys.argv[2])
# The panel from the screen's size alone: centred, half the width and half the height.
left, top, right, bottom = width // 4, height // 4, width * 3 // 4, height * 3 // 4
button_top = top + (bottom - top) * 3 // 4
grey = (242, 242, 242)
near = lambda a, b, tolerance=3: all(abs(p - q) <= tolerance for p, q in zip(a, b))
faults = []
for x, y in ((left + 2, top + 2), (right - 3, top + 2), (left + 2, bottom - 3), (right - 3, bottom - 3),
             (left + 2, (top + bottom) // 2), (right - 3, (top + bottom) // 2), ((left + right) // 2, top + 4)):
    if not near(alert(x, y), grey):
        faults.append("the panel at (%d, %d) is %s, not %s" % (x, y, alert(x, y), grey))
count = lambda x0, y0, x1, y1, test: sum(test(alert(x, y)) for y in range(y0, y1) for x in range(x0, x1))
dark = lambda p: max(p) < 110
blue = lambda p: p[2] > 200 and p[2] - p[0] > 80
if count(left, top, right, top + (bottom - top) // 4, dark) < 100:
    faults.append("no title in the panel's top")
if count(left, top + (bottom - top) // 4, right, button_top, dark) < 100:
    faults.append("no text in the panel's middle")
if count(left, button_top + 2, right, bottom, blue) < 100:
    faults.append("no blue button title in the panel's lowest quarter")
# Outside the panel the alert's frame is the last frame's pixels at 60%, wherever the game shows the same
# (the options popup's frame and the menu behind it; the Music button's label changed meanwhile).
dimmed = checked = 0
for y in range(8, height - 8, 24):
    for x in range(8, width - 8, 24):
        if left - 4 <= x < right + 4 and top - 4 <= y < bottom + 4:
            continue
        if 278 <= x < 458 and 118 <= y < 162:
            continue
        want = tuple(round(v * 0.6) for v in last(x, y))
        checked += 1
        dimmed += near(alert(x, y), want, 4)
if dimmed < checked * 0.95:
    faults.append("only %d of %d pixels around the panel are the game's dimmed to 60%%" % (dimmed, checked))
# Gone in the last frame: the panel's inner edge is the options popup again.
if sum(near(last(x, top + 2), grey) for x in range(left + 2, right - 2, 8)) > 2:
    faults.append("the last frame still shows the panel")
prefs = read_prefs(sys.argv[3])
if prefs.get("SoundOffA") != "1":
    faults.append("the music setting is %r: the tap under the alert reached the game, or the one after OK did not"
                  % prefs.get("SoundOffA"))
if faults:
    sys.exit("MessageBoxSession: " + "; ".join(faults))
print("MessageBoxSession: the alert showed over the dimmed menu (%d of %d pixels), swallowed the tap under it, "
      "and went with OK" % (dimmed, checked))
PYTHON
[ "$case" = window ] || exit 0

command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "MessageBoxSession: no Xvfb or xdotool: skipped"; exit 77; }
mkdir -p "$work/screen" || exit 2
virtual_display_start "$work" || { echo "MessageBoxSession: $virtual_display_fault: skipped"; exit 77; }
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
log="$work/window.log"
env -u WAYLAND_DISPLAY -u VORNA_HEADLESS_CLOCK -u VORNA_HEADLESS_REPORT -u VORNA_HEADLESS_SCREEN VORNA_PLATFORM=sdl \
  VORNA_SDL_WINDOW=1136x640 VORNA_SDL_FRAMES=14400 "$player" >"$log" 2>&1 &
run=$!
stop() { kill "$run" 2>/dev/null; wait "$run" 2>/dev/null; }
window="$(virtual_display_window '^Vorna$' "$run")"
[ -n "$window" ] || { stop; fail "no window named Vorna appeared"; }
eval "$(xdotool getwindowgeometry --shell "$window")"
click() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1; sleep 0.1; xdotool mouseup 1; }
# Clicks ($2, $3) until the log has a line matching $1: at most $4 clicks, $5 tenths of a second apart.
click_until() {
  for _ in $(seq "$4"); do
    click "$2" "$3"
    for _ in $(seq "$5"); do grep -qE -- "$1" "$log" && return 0; sleep 0.1; done
  done
  return 1
}
# Whether the window shows the panel at its inner corners ($1: 1 shows, 0 does not).
panel() {
  python3 - "$work/screen/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" "$1" "$here" <<'PYTHON'
import sys
sys.path.insert(0, sys.argv[7])
from TitleFrame import read_xwd
width, height, pixel = read_xwd(sys.argv[1], *(int(v) for v in sys.argv[2:6]))
left, top, right, bottom = width // 4, height // 4, width * 3 // 4, height * 3 // 4
corners = [pixel(x, y)[:3] for x, y in ((left + 2, top + 2), (right - 3, top + 2), (left + 2, bottom - 3), (right - 3, bottom - 3))]
shown = all(all(abs(c - 242) <= 3 for c in p) for p in corners)
sys.exit(0 if shown == (sys.argv[6] == "1") else 1)
PYTHON
}
await_panel() { for _ in $(seq 50); do panel "$1" && return 0; sleep 0.2; done; return 1; }
# The title takes START once its game service sign-in has been answered and its intro has run: the intro's
# hold is on the game's clock, which a loaded machine slows; its end enables the offer-wall link, whose line
# says the start prompt shows. The menu scene follows on a save. START is clicked once: a click made again
# while the menu loads (a slow load prints nothing until it ends) would land on the menu.
for _ in $(seq 1200); do grep -qE -- "Game Center: (signed in|not signed in)" "$log" && break; sleep 0.1; done
if ! grep -qE -- "Game Center: (signed in|not signed in)" "$log"; then
  stop
  grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log" || { echo "MessageBoxSession: no OpenGL ES context here: skipped"; exit 77; }
  fail "the title did not start in the window"
fi
for _ in $(seq 1200); do grep -qF -- "OfferWallLink: handlers added" "$log" && break; sleep 0.1; done
grep -qF -- "OfferWallLink: handlers added" "$log" || { stop; fail "the title's intro did not end in the window"; }
click_until ": Hub$" 468 465 1 1200 || { stop; fail "START did not open the menu in the window"; }
# The menu's options button, clicked until the popup opens (a click made again while it opens lands on the
# same button of the top bar, which the popup leaves uncovered): 60 s at most.
click_until "MenuScreen: options:" 1088 35 20 30 || { stop; fail "the options popup did not open in the window"; }
# A click while the alert is up goes nowhere, so Leaderboards is clicked again until the panel shows.
shown=0
for _ in $(seq 5); do
  click 768 200
  await_panel 1 && { shown=1; break; }
done
[ "$shown" = 1 ] || { stop; fail "the window does not show the alert's panel"; }
click 368 140
sleep 0.5
panel 1 || { stop; fail "the panel went with a click under it"; }
click 568 440
await_panel 0 || { stop; fail "the panel is still on the screen after OK"; }
click 368 140
sleep 1
# Leaderboards again; the keyboard's Return (the window focused) takes the alert away as its OK does.
shown=0
for _ in $(seq 5); do
  click 768 200
  await_panel 1 && { shown=1; break; }
done
[ "$shown" = 1 ] || { stop; fail "the window does not show the alert's panel a second time"; }
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key Return
await_panel 0 || { stop; fail "the panel is still on the screen after Return"; }
python3 "$here/CloseWindow.py" "${DISPLAY#:}" "$window" || { stop; fail "the close message could not be sent"; }
timeout 60 tail --pid="$run" -f /dev/null || { stop; fail "the player did not end when its window was closed"; }
grep -qF -- "Exception" "$log" && { grep -m3 -A8 -F Exception "$log"; fail "a script failed in the window"; }
python3 - "$prefs" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from checked_save import read_prefs
value = read_prefs(sys.argv[1]).get("SoundOffA")
if value != "0":
    sys.exit("MessageBoxSession: the music setting after the window is %r, not '0': the click under the alert "
             "reached the game, or the one after OK did not" % value)
print("MessageBoxSession: in the window the alert showed, kept the click under it and went with OK")
PYTHON
