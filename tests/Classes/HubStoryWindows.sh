#!/usr/bin/env bash
# The first visit's hub story under the hub's windows, headless at one pixel a UI unit (1136 x 640, the UI's
# origin at the screen's centre (568, 320)), on the sample data from a fresh save: the title, the name, the tips
# and the hub, whose story tells its first line (the dialogue box, 600 x 160 at (38, 150): (306, 90)-(906, 250)
# on the screen, inside the story's frame, 640 x 200: (286, 70)-(926, 270)). The hub takes taps meanwhile.
# Five runs of the same walk, each one step longer, each ending on its last frame:
#   told      the line told whole: the frame's left edge (296, 120) differs from the character panel beside it
#             (200, 180);
#   inventory the character panel's Inventory ((251, 498)): the frame's edge shows the character panel as its
#             neighbour does (the story neither over nor under the inventory);
#   closed    Inventory again: the story's box drawn exactly as told (the same line), and the shop's panel still
#             waiting for the story's end (the STAGES button's place (948, 260) as when told);
#   event     EVENT ((148, 120)): the closed event's popup with its shade; the frame's edge and the box's top
#             (560, 120), outside the popup, show what lies behind them shaded (the character panel, the clear
#             colour at (1100, 30));
#   event-ok  the popup's OK ((568, 410)): the box drawn as told again.
# The story's first line is the only one told (no line went on unseen), and the hub logged each hold and each
# return. Usage: HubStoryWindows.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an
# OpenGL ES context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
player="$1" data="$2" work="$3"
rm -rf "$work" && mkdir -p "$work" || exit 2
tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
walk="launch active ticks:20 $(tap 1 518 365) ticks:260 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:120"
for tip in 1 2 3 4; do walk="$walk $(tap $((10 + tip)) 988 560) ticks:118"; done
walk="$walk await:900:MenuScreen%3A%20story%20line%201%20of ticks:300"
steps=("" "$(tap 20 251 498) ticks:120" "$(tap 21 251 498) ticks:120" "$(tap 22 148 120) ticks:120" "$(tap 23 568 410) ticks:120")
names=(told inventory closed event event-ok)
for run in 0 1 2 3 4; do
  name="${names[$run]}" bundle="$work/${names[$run]}/bundle" home="$work/${names[$run]}/home"
  mkdir -p "$bundle/Data" "$home" && cp -Rl "$data/." "$bundle/Data/" || exit 2
  walk="$walk ${steps[$run]}"
  VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
    VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" \
    VORNA_HEADLESS_PNG="$work/$name.png" VORNA_HEADLESS_SCRIPT="$walk terminate" \
    timeout 200 python3 "$here/PlayAwaiting.py" "$player" >"$work/$name.log" 2>&1 ||
    { tail -n 30 "$work/$name.log"; echo "HubStoryWindows: the $name run failed"; exit 1; }
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$work/$name.log"; then
    echo "HubStoryWindows: no OpenGL ES context here: skipped"
    exit 77
  fi
  if grep -qF -- "Exception" "$work/$name.log"; then
    grep -m3 -A4 -F Exception "$work/$name.log"; echo "HubStoryWindows: a script failed in the $name run"; exit 1
  fi
done
log="$work/event-ok.log"
[ "$(grep -c '^MenuScreen: story line' "$log")" = 1 ] && grep -q '^MenuScreen: story line 1 of 3$' "$log" ||
  { grep '^MenuScreen: story line' "$log"; echo "HubStoryWindows: a line other than the first was told"; exit 1; }
[ "$(grep -c '^MenuScreen: the story waits under a window$' "$log")" = 2 ] &&
  [ "$(grep -c '^MenuScreen: the story shows again$' "$log")" = 2 ] ||
  { grep '^MenuScreen: the story' "$log"; echo "HubStoryWindows: not two holds and two returns logged"; exit 1; }

python3 - "$work" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png import decode_png
frames = {}
for name in ("told", "inventory", "closed", "event", "event-ok"):
    width, height, _, rows = decode_png("%s/%s.png" % (sys.argv[1], name))
    assert (width, height) == (1136, 640), "the %s frame is %d x %d" % (name, width, height)
    frames[name] = rows
def pixel(name, x, y):
    return tuple(frames[name][y][4 * x:4 * x + 3])
def near(a, b, tolerance=4):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))
def fail(text):
    sys.exit("HubStoryWindows: " + text)
# Told: the story's frame stands over the character panel.
if near(pixel("told", 296, 120), pixel("told", 200, 180), 12):
    fail("the told story's frame is not drawn: %s at its edge" % (pixel("told", 296, 120),))
if near(pixel("told", 560, 120), pixel("told", 1100, 30), 12):
    fail("the told story's box is not drawn: %s in it" % (pixel("told", 560, 120),))
# Under a window the story's frame is gone: the character panel shows through where it stood, as beside it.
for name in ("inventory", "event"):
    if not near(pixel(name, 296, 120), pixel(name, 200, 180)):
        fail("with the %s open the story's frame shows: %s at its edge, %s on the character panel"
             % (name, pixel(name, 296, 120), pixel(name, 200, 180)))
if not near(pixel("event", 560, 120), pixel("event", 1100, 30)):
    fail("with the event's popup open the story's box shows: %s in it, %s behind the hub"
         % (pixel("event", 560, 120), pixel("event", 1100, 30)))
# Back: the box as it was told, pixel for pixel but for a few (the line's text and place unchanged).
for name, window in (("closed", "inventory"), ("event-ok", "event's popup")):
    differing = sum(1 for y in range(90, 250) for x in range(306, 906)
                    if not near(pixel(name, x, y), pixel("told", x, y)))
    if differing > 600:
        fail("after the %s closed the story's box differs from the told one in %d of 96000 pixels" % (window, differing))
    print("HubStoryWindows: after the %s closed the box is as told (%d pixels of 96000 differ)" % (window, differing))
if not near(pixel("closed", 948, 260), pixel("told", 948, 260)):
    fail("the inventory's close showed the shop's panel during the story: %s where STAGES stands"
         % (pixel("closed", 948, 260),))
PYTHON
echo "HubStoryWindows: the story hid under the inventory and the event's popup and came back with its first line"
