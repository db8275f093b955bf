#!/usr/bin/env bash
# The tutorial guide in the player's first battle, on the sample data and a fresh save (virtual clock, 568 x
# 320 at one pixel a point, the UI at half scale: a UI point (x, y) is the pixel (284 + x / 2, 160 - y / 2)).
# The opening opens the guide and shows its first page, boxes A (UI y 120) over B (y -40), about 3.4 s into
# the battle, B tappable a second later; each tap moves it on: B to C (y 110) over D (y -55, the potion
# count), D to E, E to F, F to G (all three at y 0) and G closes it. Four runs, their last frames read back:
#   first:  5 s in: A and B's white texts, nothing where D stands;
#   fading: 3.9 s in, B shown a fraction of a second: A's white text, B's still fading in (untappable, it looks
#           so: shown whole at once, its "Tap here" took a first tap that did nothing);
#   second: B tapped: C and D's texts, B gone;
#   early:  B tapped, then D tapped half a second after it shows: D's collider is still off, so C and D stay;
#   closed: every box tapped in turn: no guide text left, and the save records the tutorial as done;
#   escaped, escaped-early, escaped-closed: the same with Escape (the back key) for the taps: it presses the
#           page's tappable box (the battle's pause, which it opens elsewhere, never opens under the guide);
#   square: the first run on a 4:3 screen (852 x 640 points at half a pixel a point, the walk's taps at the same
#           points of the menus' UI, fitted to the width), 5 s in: the boxes, at three quarters of their size,
#           stand left of the on-screen controls at the lower right and leave them in view;
#   portrait: the first run turned to a 540 x 960 screen as the battle loads: the guide's boxes between the
#           clock and the controls, clear of both and of the HUD;
#   turned: the same screen turned to while the guide shows: the guide placed again, the same.
# Usage: GuideSession.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an OpenGL ES
# context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" work="$3"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

. "$here/BattleWalk.sh"
b="$(tap 40 284 180)" d="$(tap 41 284 187)" e="$(tap 42 284 160)" f="$(tap 43 284 160)" g="$(tap 44 284 160)"

# run <name> <script>: one session on a fresh save; its last frame in <name>.png, its save in $work/<name>/home.
run() {
  local name="$1" script="$2" bundle="$work/$1/bundle" home="$work/$1/home"
  mkdir -p "$bundle/Data" "$home" || exit 2
  cp -Rl "$data/." "$bundle/Data/" || exit 2
  local output
  output="$(VORNA_HEADLESS_SCREEN="${screen:-568x320@1}" VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_PNG="$work/$name.png" \
            VORNA_HEADLESS_SCRIPT="$script terminate" "$player" 2>&1)"
  local status=$?
  printf '%s\n' "$output" > "$work/$name/output.txt"
  echo "$output" | grep -E "^(SoundManager: level loaded|headless:|player:)"
  [ "$status" -eq 0 ] || { echo "$output"; echo "GuideSession: exit status $status"; exit 1; }
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
    echo "GuideSession: no OpenGL ES context here: skipped"
    exit 77
  fi
  for line in "Exception" "corrupted" "No text for the key: battle.guide" "Coroutine couldn't be started"; do
    if grep -qF -- "$line" <<<"$output"; then echo "GuideSession: unexpected output: $line"; exit 1; fi
  done
}

run first "$walk ticks:300"
run fading "$walk ticks:232"
run second "$walk ticks:300 $b ticks:100"
run early "$walk ticks:300 $b ticks:55 $d ticks:100"
run closed "$walk ticks:300 $b ticks:100 $d ticks:100 $e ticks:100 $f ticks:100 $g ticks:120"
# Escape, the back key, instead of the taps: it presses the page's tappable box, as the taps above do, and,
# as they do, nothing while the box is not yet tappable.
run escaped "$walk ticks:300 keyboard:escape ticks:100"
run escaped-early "$walk ticks:300 $b ticks:55 keyboard:escape ticks:100"
run escaped-closed "$walk ticks:300 keyboard:escape ticks:100 keyboard:escape ticks:100 keyboard:escape ticks:100 keyboard:escape ticks:100 keyboard:escape ticks:120"
# The walk's taps, points of the 568 x 320 screen (two UI units a point), at the same UI points of the 852 x
# 640 screen, whose menus fit the UI's 1136 units to its width (three quarters of a point a unit).
square_walk="$(sed -E 's/touch:([a-z]+):([0-9]+):([0-9]+):([0-9]+)/\n\1 \2 \3 \4\n/g' <<<"$walk" |
  awk 'NF == 4 && $1 ~ /^(began|ended|moved)$/ { printf " touch:%s:%s:%d:%d", $1, $2, 426 + ($3 - 284) * 1.5, 320 + ($4 - 160) * 1.5; next }
       { printf " %s", $0 }' | tr -s ' ')"
screen=852x640@0.5 run square "${square_walk# } ticks:300"
# A portrait screen (540 x 960 points at half a pixel a point) from the battle's loading on: the walk on 16:9.
run portrait "$walk screen:540x960@0.5 ticks:300"
# The same screen turned while the guide shows: the guide is placed again for it.
run turned "$walk ticks:300 screen:540x960@0.5 ticks:30"

prefs="$work/closed/home/Library/Preferences/com.vorna.player.defaults"
if ! grep -qP '^i\tbattle.TutorialDone\t1$' "$prefs" 2>/dev/null; then
  echo "GuideSession: the closed guide did not record the tutorial as done"; cat "$prefs" 2>/dev/null; exit 1
fi
if ! grep -qP '^i\tbattle.TutorialDone\t1$' "$work/escaped-closed/home/Library/Preferences/com.vorna.player.defaults" 2>/dev/null; then
  echo "GuideSession: the guide closed by Escape did not record the tutorial as done"; exit 1
fi
if grep -qP '^i\tbattle.TutorialDone\t1$' "$work/early/home/Library/Preferences/com.vorna.player.defaults" 2>/dev/null; then
  echo "GuideSession: the tutorial was recorded before the guide closed"; exit 1
fi

python3 - "$here/demos" "$work" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from png import read_png

# The guide texts are white (22 UI points: 11 pixels high); a box's band is its text's rows, 8 above and
# below its centre row, over the box's columns. Rows count from the top.
# B's and D's bands end and start between B's text (rows 179 to 183) and D's (184 to 191), just below it.
bands = {"A": (92, 108), "B": (172, 183), "C": (97, 113), "D": (185, 196), "EFG": (152, 168)}
def whites(path):
    width, height, pixel = read_png(path)
    assert (width, height) == (568, 320), "%s is %dx%d" % (path, width, height)
    counts = {}
    for name, (first_row, last_row) in bands.items():
        counts[name] = sum(1 for y in range(first_row, last_row + 1) for x in range(164, 404)
                           if all(c >= 235 for c in pixel(x, height - 1 - y)[:3]))
    return counts
frames = {name: whites("%s/%s.png" % (sys.argv[2], name))
          for name in ("first", "fading", "second", "early", "closed", "escaped", "escaped-early", "escaped-closed")}
for name, counts in frames.items():
    print("%s: white text pixels by box band %s" % (name, counts))
def expect(ok, what):
    if not ok:
        sys.exit("GuideSession: " + what)
first, second, early, closed = (frames[n] for n in ("first", "second", "early", "closed"))
expect(first["A"] > 40 and first["B"] > 40, "the first page (boxes A and B) is not drawn")
expect(first["D"] < 10, "box D shows on the first page")
fading = frames["fading"]
expect(fading["A"] > 40 and fading["B"] < 10, "box B did not fade in over its untappable second (%s)" % fading)
expect(second["C"] > 40 and second["D"] > 40, "the second page (boxes C and D) is not drawn after the tap on B")
expect(second["B"] < 10, "box B still shows after its tap")
expect(early["C"] > 40 and early["D"] > 40 and early["EFG"] < 10, "a tap on D before its second was up moved the guide on")
expect(all(v < 10 for v in closed.values()), "guide text is left after the guide closed")
escaped, escaped_early, escaped_closed = (frames[n] for n in ("escaped", "escaped-early", "escaped-closed"))
expect(escaped["C"] > 40 and escaped["D"] > 40 and escaped["B"] < 10, "Escape on the first page did not move the guide on")
expect(escaped_early["C"] > 40 and escaped_early["D"] > 40 and escaped_early["EFG"] < 10,
       "Escape before box D's second was up moved the guide on")
expect(all(v < 10 for v in escaped_closed.values()), "guide text is left after five presses of Escape")

# The 4:3 frame (426 x 320 pixels; rows from the top): the guide at three quarters of its size, left of the
# controls' column and above the joystick: box A's text over rows 100 to 114, box B's over 162 to 174, both
# between columns 93 and 273; the box's colour at A's empty left end (110, 110). The controls stand clear of the
# boxes: the fourth skill slot (its middle at (310, 175)), the third slot's lower part, the first slot's upper
# part and the jump button's (at (252, 245), (240, 272), (307, 270)) do not show the box's colour. (Dropped 156
# units at its full size, box A lay over the fourth slot and box B over the other three.)
width, height, pixel = read_png("%s/square.png" % sys.argv[2])
expect((width, height) == (426, 320), "the 4:3 frame is %dx%d" % (width, height))
def top(x, y):
    return pixel(x, height - 1 - y)[:3]
for name, (first_row, last_row) in (("A", (100, 114)), ("B", (162, 174))):
    text = sum(1 for y in range(first_row, last_row + 1) for x in range(93, 274) if all(c >= 235 for c in top(x, y)))
    print("square: box %s's white text pixels %d" % (name, text))
    expect(text > 25, "box %s's text does not show where the 4:3 guide stands" % name)
own = top(110, 110)
for x, y in ((310, 175), (252, 245), (240, 272), (307, 270)):
    seen = top(x, y)
    expect(any(abs(a - b) > 6 for a, b in zip(seen, own)),
           "a guide box covers the control at (%d, %d): %s, the box being %s" % (x, y, seen, own))

# The portrait frame (270 x 480 pixels, rows from the top): the battle's UI keeps 852 units across, so the 4:3
# layout stands across the width, taller: the HUD's bars and the clock at the top, the controls at the bottom
# (below row 360), the guide in the middle. The rows that hold the guide boxes' colour (more than 20 pixels of it)
# lie between rows 170 and 340, clear of the HUD and the controls, and none of them is a row of the clock's white
# digits (rows 4 to 24, columns 160 to 200: 40 units below the top, 562 from the left), which are there. (Cut at
# its sides, the 16:9 layout once piled the controls, the clock and the guide's boxes on each other.)
def portrait(name):
    width, height, pixel = read_png("%s/%s.png" % (sys.argv[2], name))
    expect((width, height) == (270, 480), "the %s frame is %dx%d" % (name, width, height))
    def at(x, y):
        return pixel(x, height - 1 - y)[:3]
    def count(y, test):
        return sum(1 for x in range(width) if test(at(x, y)))
    in_box = lambda c: all(abs(a - b) <= 6 for a, b in zip(c, own))
    box_rows = [y for y in range(height) if count(y, in_box) > 20]
    # Boxes 480 units wide at three quarters of their size: 114 of the screen's 270 pixels (852 units) across;
    # at their full size 152.
    widest = max([count(y, in_box) for y in box_rows] or [0])
    expect(widest <= 130, "the guide's boxes are %d pixels wide on the %s screen: not fitted to it" % (widest, name))
    clock_rows = [y for y in range(4, 25) if sum(1 for x in range(160, 201) if all(v >= 235 for v in at(x, y))) > 2]
    print("%s: the boxes' rows %s to %s (%d), the clock's white rows %s" %
          (name, box_rows[0] if box_rows else "-", box_rows[-1] if box_rows else "-", len(box_rows), clock_rows))
    expect(len(box_rows) > 30, "the guide's boxes do not show on the %s screen" % name)
    expect(all(170 <= y <= 340 for y in box_rows), "a guide box reaches the HUD or the controls on the %s screen" % name)
    expect(len(clock_rows) >= 3, "the clock's digits do not show on the %s screen" % name)
    expect(not set(box_rows) & set(clock_rows), "a guide box lies across the clock on the %s screen" % name)
portrait("portrait")
portrait("turned")
PYTHON
echo "GuideSession: the guide's pages showed and moved on under the taps; the tutorial is recorded"
