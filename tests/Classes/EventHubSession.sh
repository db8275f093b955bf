#!/usr/bin/env bash
# The hub's event entry in the player (virtual clock from 12:30 UTC on 20 December, when event window 3 is
# open), for a player who has done the tutorial, at the frontier on stage 1-2 (the save's stage 102) while the
# hub's story box tells its line.
# Cases "popup-1136" (English, a 1136 x 640 screen) and "popup-852" (German, 852 x 640; both at half a pixel a
# point): the title's START, then the hub's EVENT button. The frame of the open popup shows the popup's window
# where the story box stands, and the hub dimmed by the popup's shade around it, the story hidden under the
# window: where the two would overlap (UI x -250 to 250, y 80 to 200) mostly the window's own colour (0.1, 0.12,
# 0.24), and along the story box's top above the window (x -250 to 330, y 214 to 226) none of the box's colour
# (0.12, 0.16, 0.32), bright or dimmed as the character panel (0.20, 0.30, 0.55) is at UI (-400, 0). The story
# box once drew over the popup's title and texts, and then under its shade.
# Case "restart": a save that kept the event's stage 20002 as its current stage (the game closed during or
# after an event): the title's START and the hub; the save then holds the story's stage 102 again.
# Case "unlock" (1136 x 640, English, 10:30, no window open): the EVENT button's closed popup ("The next event
# opens at 12:00", its window (0.18, 0.18, 0.22)), then five days pass (clock:+432100) and the facility's unlock
# countdown ends under it: the frame some 100 ticks later still shows the popup's window whole and no name prompt
# (its red X (0.70, 0.25, 0.25) at UI (325, 155)); the popup's OK closes it and only then the prompt opens (the
# last frame: its X, no closed popup). The prompt once opened over the popup and covered it whole.
# Usage: EventHubSession.sh <player> <data folder> <work folder> <case>. Exit status 77 (skipped) without an
# OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/FirstStart.sh"
player="$1" data="$2" work="$3" case="$4"
case "$case" in
  popup-1136) points="1136 640" language=English current=102 ;;
  popup-852) points="852 640" language=German current=102 ;;
  restart) points="1136 640" language=English current=20002 ;;
  unlock) points="1136 640" language=English current=102 ;;
  *) echo "EventHubSession: no case $case"; exit 2 ;;
esac
read -r width height <<<"$points"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN="${width}x${height}@0.5" TZ=UTC \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { echo "EventHubSession: $*"; exit 1; }

keys="$here/../../scripts/game/state/GameStateKeys.h"
# A tap at a point of the UI (1136 x 640 units fitted whole to the screen, centred), in the screen's points.
tap() {
  python3 - "$width" "$height" "$@" <<'TAP'
import sys
w, h, touch, ux, uy = (float(v) for v in sys.argv[1:])
s = min(w / 1136.0, h / 640.0)
x, y = int(round(w / 2 + s * ux)), int(round(h / 2 - s * uy))
print("touch:began:%d:%d:%d ticks:2 touch:ended:%d:%d:%d" % (touch, x, y, touch, x, y))
TAP
}
# The title's START; the hub's EVENT button and 60 ticks for its popup.
walk="launch active ticks:300 $(tap 1 0 -120) ticks:460"
[ "$case" = restart ] || walk="$walk $(tap 2 -420 200) ticks:60"
# unlock: five days on, 120 ticks, the closed popup's OK (UI (0, -90)), 60 ticks.
[ "$case" = unlock ] && walk="$walk clock:+432100 ticks:120 $(tap 3 0 -90) ticks:60"
clock="12:30"
[ "$case" = unlock ] && clock="10:30"
bundle="$work/bundle" home="$work/home"
# A first start writes the save; the frontier's stage, the current stage and the tutorial's flag are written over it.
first_start_save "$bundle" "$home" "$data" "$work/first.txt" VORNA_HEADLESS_DATE="2026-12-20T${clock%:*}:29:00Z"
case $? in 0) ;; 1) fail "the first start wrote no save" ;; *) exit 2 ;; esac
python3 - "$prefs" "$keys" "$here/demos" "$language" "$current" <<'SAVE' || exit 2
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import salt_keys, write_prefs
write_prefs(sys.argv[1], {"Language": ("s", sys.argv[4]), "battle.TutorialDone": ("i", "1"), "gs.PlayerName": ("c", "Player"),
                          "gs.IntA": ("ci", "1"), "gs.ModeValueA0": ("ci", "1"), "flow.Step": ("s", "flow.StepA"),
                          "flow.Text": ("s", "Hero"), "gs.Current0": ("ci", sys.argv[5]), "gs.Unlocked0": ("ci", "102")},
            salt_keys(sys.argv[2]))
SAVE
# Frame 410 (a frame every second tick): the popup open 50 ticks; in case unlock frame 470, five days on and
# 100 ticks after them, before the OK.
shot=""
[ "$case" = restart ] || shot="410:$work/popup.png"
[ "$case" = unlock ] && shot="470:$work/popup.png"
output="$(VORNA_HEADLESS_DATE="2026-12-20T$clock:00Z" VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" \
          VORNA_SCREENSHOT="$shot" VORNA_HEADLESS_PNG="$work/last.png" VORNA_HEADLESS_SCRIPT="$walk terminate" "$player" 2>&1)"
status=$?
printf '%s\n' "$output" > "$work/output.txt"
echo "$output" | grep -E "^(SoundManager: level loaded|headless:|player:)"
[ "$status" -eq 0 ] || { echo "$output" | tail -n 30; fail "exit status $status"; }
grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output" || { echo "EventHubSession: no OpenGL ES context here: skipped"; exit 77; }
for line in "Exception" "corrupted" "does not load"; do
  if grep -qF -- "$line" <<<"$output"; then fail "unexpected output: $line"; fi
done

python3 - "$here/demos" "$prefs" "$keys" "$work/popup.png" "$case" "$width" "$height" "$work/last.png" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
import png
from checked_save import check_int, read_prefs, salt_keys
def fail(why):
    sys.exit("EventHubSession: " + why)
case, width, height = sys.argv[5], float(sys.argv[6]), float(sys.argv[7])
prefs, keys = read_prefs(sys.argv[2]), salt_keys(sys.argv[3])
wrong = check_int(prefs, keys, "gs.Current0", "102")
if wrong:
    fail(wrong + " after the hub's start")
if case == "restart":
    print("EventHubSession: the saved event stage 20002 is the story's stage 102 again at the hub")
    sys.exit(0)
w, h, channels, rows = png.decode_png(sys.argv[4])
scale = 0.5 * min(width / 1136.0, height / 640.0)  # pixels a UI unit
def pixels(x0, x1, y0, y1):
    """The frame's pixels in a rectangle of UI units (y up from the screen's middle)."""
    left, right = int(round(w / 2 + scale * x0)), int(round(w / 2 + scale * x1))
    top, bottom = int(round(h / 2 - scale * y1)), int(round(h / 2 - scale * y0))
    return [tuple(rows[y][channels * x:channels * x + 3]) for y in range(top, bottom) for x in range(left, right)]
if case == "unlock":
    if prefs.get("flow.Unlocked") != "1":
        fail("the facility is not unlocked five days on (flow.Unlocked %s)" % prefs.get("flow.Unlocked"))
    closed, red = (45.9, 45.9, 56.1), (178.5, 63.75, 63.75)
    def share(frame, x0, x1, y0, y1, colour):
        global w, h, channels, rows
        w, h, channels, rows = frame
        part = pixels(x0, x1, y0, y1)
        return sum(1 for p in part if all(abs(a - b) <= 3 for a, b in zip(p, colour))) / float(len(part))
    before, after = png.decode_png(sys.argv[4]), png.decode_png(sys.argv[8])
    # The closed popup's window beside its message and button, and the prompt's X.
    sides = lambda frame: min(share(frame, -260, -170, -140, 140, closed), share(frame, 170, 260, -140, 140, closed))
    x_button = lambda frame: share(frame, 298, 312, 135, 175, red)
    if sides(before) < 0.9 or x_button(before) > 0.1:
        fail("five days on, before its OK, the closed popup shows %.0f%% of its window and the name prompt's X %.0f%%"
             % (100 * sides(before), 100 * x_button(before)))
    if sides(after) > 0.1 or x_button(after) < 0.9:
        fail("after the popup's OK the closed popup shows %.0f%% of its window and the name prompt's X %.0f%%"
             % (100 * sides(after), 100 * x_button(after)))
    print("EventHubSession: unlock: the closed popup stayed whole over the unlock; its OK, then the name prompt")
    sys.exit(0)
window, box = (25.5, 30.6, 61.2), (30.6, 40.8, 81.6)
inside = pixels(-250, 250, 80, 200)
own = sum(1 for p in inside if all(abs(a - b) <= 3 for a, b in zip(p, window)))
if own < 0.6 * len(inside):
    fail("where the popup's window and the story box overlap, %d of %d pixels are the window's colour" % (own, len(inside)))
strip = pixels(-250, 330, 214, 226)
panel = (51.0, 76.5, 140.25)
shaded = pixels(-402, -398, -2, 2)[0]
dimmed = tuple(b * c / p for b, c, p in zip(box, shaded, panel))
seen = [p for p in strip if any(all(abs(a - b) <= 4 for a, b in zip(p, colour)) for colour in (box, dimmed))]
if len(seen) > 0.02 * len(strip):
    fail("%d of %d pixels along the story box's top above the popup show the box (%s), bright or dimmed (%s)"
         % (len(seen), len(strip), seen[0], ", ".join("%.0f" % c for c in dimmed)))
print("EventHubSession: %s: the popup's window where the story box stands (%d of %d pixels its own), the box hidden"
      % (case, own, len(inside)))
PYTHON
