#!/usr/bin/env bash
# The hub's popups keep the taps beside their windows from the hub behind them, in the player (virtual clock,
# 568 x 320 at one pixel a point, the UI at half scale: a UI point (x, y) is the pixel (284 + x / 2, 160 - y / 2)),
# on the sample data, for a player past the tutorial (START at 5 s). Each run opens a popup, then taps a hub
# button outside its window; their last frames read back against the bare hub's ("bare": no popup opened):
#   offer:     the first timed offer (the daily offer at UI (260, 225); its window (0.10, 0.12, 0.22) 560 x 520 at the centre),
#              then the hub's STAGES (UI (380, 62)): no stage screen loaded;
#   challenge: the challenge popup (CHALLENGE, UI (0, -260); its window (0.10, 0.12, 0.25) 520 x 500 at UI
#              (0, -20)), then STAGES: no stage screen loaded;
#   options:   the options (the top bar's, UI (520, 285); their window (0.12, 0.13, 0.24) 760 x 560 at UI
#              (0, -30)), then the top bar's SHOP (UI (-180, 285)): no shop window over them (its first tab,
#              orange, would stand at UI (-300, 220), on the options' window).
# In each the hub around the window is dimmed by the popup's blocker: the STAGES button at four tenths of its
# colour in the bare hub. And on a 19.5:9 screen (693 x 320, the menus' 1136 units centred, 62 pixels of
# background each side; "bare-wide" the hub alone): the options, the blocker stretched over the whole screen,
# the background at the screen's sides dimmed as well. Before the blockers the taps went through: STAGES loaded the stage screen under the
# offer, and SHOP opened the shop over the options. No run logs an exception.
# Usage: HubPopupSession.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an OpenGL
# ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" work="$3"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

. "$here/BattleWalk.sh"
keys="$here/../../scripts/game/state/GameStateKeys.h"
hub="launch active ticks:300 $(tap 1 284 220) ticks:460"

# run <name> <script> [screen]: one session on a save past the tutorial (written over the save a first start
# leaves); its last frame in <name>.png, its log in <name>/output.txt; only the title and the hub loaded.
run() {
  local name="$1" script="$2" bundle="$work/$1/bundle" home="$work/$1/home"
  export VORNA_HEADLESS_SCREEN="${3:-568x320}@1"
  local prefs="$home/Library/Preferences/com.vorna.player.defaults"
  mkdir -p "$bundle" "$(dirname "$prefs")" || exit 2
  ln -s "$(cd "$data" && pwd)" "$bundle/Data" || exit 2
  VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_SCRIPT="launch active ticks:60 terminate" "$player" > "$work/$name/first.txt" 2>&1 || exit 2
  [ -f "$prefs" ] || { echo "HubPopupSession: $name: the first start wrote no save"; exit 1; }
  python3 - "$prefs" "$keys" "$here/demos" <<'SAVE' || exit 2
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import salt_keys, write_prefs
write_prefs(sys.argv[1], {"Language": ("s", "English"), "battle.TutorialDone": ("i", "1"), "gs.PlayerName": ("c", "Player"),
                          "gs.IntA": ("ci", "1"), "gs.ModeValueA0": ("ci", "1"), "flow.Step": ("s", "flow.StepA"),
                          "flow.Text": ("s", "Hero"), "gs.Current0": ("ci", "101"), "gs.Unlocked0": ("ci", "101")},
            salt_keys(sys.argv[2]))
SAVE
  local output
  output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_PNG="$work/$name.png" \
            VORNA_HEADLESS_SCRIPT="$script terminate" "$player" 2>&1)"
  local status=$?
  printf '%s\n' "$output" > "$work/$name/output.txt"
  [ "$status" -eq 0 ] || { echo "$output" | tail -n 30; echo "HubPopupSession: $name: exit status $status"; exit 1; }
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
    echo "HubPopupSession: no OpenGL ES context here: skipped"
    exit 77
  fi
  local scenes
  scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' <<<"$output" | sed 's/.*: //' | tr '\n' ' ')"
  [ "$scenes" = "Title Hub " ] || { echo "HubPopupSession: $name: the scenes loaded were $scenes(a tap beside the popup reached the hub)"; exit 1; }
  for line in "Exception" "No text for the key"; do
    if grep -qF -- "$line" <<<"$output"; then echo "$output" | tail -n 30; echo "HubPopupSession: $name: unexpected output: $line"; exit 1; fi
  done
}

# frame <name> <window r g b> <window x y>: the popup's window still shown at that UI point, the STAGES
# button dimmed against the bare hub's frame, and for the options no shop tab over them.
frame() {
  python3 - "$work" "$@" "$here/demos" <<'FRAME'
import sys
sys.path.insert(0, sys.argv[-1])
from png import near, read_png
work, name = sys.argv[1], sys.argv[2]
window = tuple(int(v) for v in sys.argv[3:6])
wx, wy = int(sys.argv[6]), int(sys.argv[7])
width, height, pixel = read_png("%s/%s.png" % (work, name))
_, _, bare = read_png("%s/bare.png" % work)
def point(x, y):  # a UI point, the UI at half scale around the screen's centre; rows counted from the top
    return int(width / 2 + x / 2), height - 1 - int(height / 2 - y / 2)
problems = []
if not near(pixel(*point(wx, wy))[:3], window, 4):
    problems.append("the popup's window is not shown: %s at UI (%d, %d)" % (pixel(*point(wx, wy))[:3], wx, wy))
lit, dim = bare(*point(380, 62))[:3], pixel(*point(380, 62))[:3]
if min(lit) < 40:
    problems.append("the bare hub's STAGES is %s, too dark to compare" % (lit,))
elif not near(dim, tuple(round(0.4 * c) for c in lit), 4):
    problems.append("the hub's STAGES beside the popup shows %s, not its colour %s dimmed to 0.4" % (dim, lit))
if name == "options":
    tab = pixel(*point(-300, 220))[:3]
    if not near(tab, window, 4):
        problems.append("the options' window at UI (-300, 220) shows %s: the shop opened over them" % (tab,))
for line in problems:
    print("HubPopupSession: %s: %s" % (name, line))
sys.exit(1 if problems else 0)
FRAME
  [ $? -eq 0 ] || exit 1
}

run bare "$hub ticks:200"
run offer "$hub $(tap 2 414 47) ticks:100 $(tap 3 474 129) ticks:200"
frame offer 26 31 56 -250 -200
run challenge "$hub $(tap 2 284 290) ticks:100 $(tap 3 474 129) ticks:200"
frame challenge 26 31 64 -230 -230
run options "$hub $(tap 2 544 17) ticks:100 $(tap 3 194 17) ticks:200"
frame options 31 33 61 -340 0
# The back key (keyboard:escape) closes the top-most popup as its close button does, one a press, and asks to
# quit only with none open: the offer closed by one press leaves the bare hub; over the options their language
# list (the options' third button, UI (200, 180); its dark window over the options', (0.08, 0.10, 0.18) between
# its OK and Close at UI (0, -240), where the options show their window) closes first and the options stay;
# three presses close both and then show the quit dialog (its window (0.12, 0.10, 0.22) 640 x 300 at the
# centre, its red QUIT (0.55, 0.20, 0.20) at UI (0, -60), 320 units wide). Before, each press over a hub popup
# opened the quit dialog on top of it. The shop's notice (its gold tab's first BUY without the gems: "Not enough
# gems", (0.16, 0.08, 0.08) at UI (32, 80)) closes on one press and leaves the shop's window (0.10, 0.12, 0.25)
# there and at UI (-400, -200).
options_lang="$hub $(tap 2 544 17) ticks:100 $(tap 3 384 70) ticks:100"
run back-offer "$hub $(tap 2 414 47) ticks:100 keyboard:escape ticks:200"
run back-lang "$options_lang keyboard:escape ticks:200"
run back-shop "$hub $(tap 2 194 17) ticks:100 $(tap 3 154 231) ticks:100 keyboard:escape ticks:200"
run back-lang-3 "$options_lang keyboard:escape ticks:30 keyboard:escape ticks:30 keyboard:escape ticks:200"
python3 - "$work" "$here/demos" <<'BACK' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png import near, read_png
work = sys.argv[1]
width, height, bare = read_png("%s/bare.png" % work)
def point(x, y):
    return int(width / 2 + x / 2), height - 1 - int(height / 2 - y / 2)
problems = []
def expect(name, x, y, colour, what):
    seen = read_png("%s/%s.png" % (work, name))[2](*point(x, y))[:3]
    if not near(seen, colour, 4):
        problems.append("%s: UI (%d, %d) shows %s, not %s (%s)" % (name, x, y, seen, colour, what))
for name in ("back-offer",):
    for x, y in [(-250, -200), (380, 62), (0, 0), (0, -60)]:
        expect(name, x, y, bare(*point(x, y))[:3], "the bare hub's: the offer closed, no quit dialog")
expect("back-lang", 0, -240, (31, 33, 61), "the options' window, the language list closed")
expect("back-lang", -340, 0, (31, 33, 61), "the options' window still shown")
expect("back-lang-3", -250, 100, (31, 26, 56), "the quit dialog's window")
expect("back-lang-3", -120, -60, (140, 51, 51), "the quit dialog's QUIT")
expect("back-shop", 32, 80, (25, 30, 63), "the shop's window, its notice closed")
expect("back-shop", -400, -200, (25, 30, 63), "the shop's window still shown")
for line in problems:
    print("HubPopupSession: " + line)
sys.exit(1 if problems else 0)
BACK
# The wide screen: the taps 62 pixels right; the sides' background beside the menus' 1136 units.
wide="launch active ticks:300 $(tap 1 346 220) ticks:460"
run bare-wide "$wide ticks:200" 693x320
run options-wide "$wide $(tap 2 606 17) ticks:200" 693x320
python3 - "$work" "$here/demos" <<'WIDE' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png import near, read_png
width, height, bare = read_png("%s/bare-wide.png" % sys.argv[1])
_, _, dimmed = read_png("%s/options-wide.png" % sys.argv[1])
problems = []
for x, y in [(20, 60), (20, 260), (672, 60), (672, 260)]:
    lit, dim = bare(x, y)[:3], dimmed(x, y)[:3]
    if not near(dim, tuple(round(0.4 * c) for c in lit), 2) or lit == dim:
        problems.append("the side at (%d, %d) shows %s under the options, not its colour %s dimmed to 0.4" % (x, y, dim, lit))
for line in problems:
    print("HubPopupSession: options-wide: " + line)
sys.exit(1 if problems else 0)
WIDE
echo "HubPopupSession: passed"
