#!/usr/bin/env bash
# One bout of the timed-mode battle in the player on the sample data (virtual clock, 568 x 320 at one pixel
# a point): the hero's drive (content/demos/hero.txt, VORNA_FIRST_LEVEL=DemoHeroDrive) with the saved
# preference "demo.Timed" hands over to the timed drive (scripts/demos/Hero/TimedDriveBodies.cpp), which
# saves timed mode and a weak opponent (30 hit points, no defence, no skills) before the battle loads, keeps
# the opponent's pilot off and logs "TimedDrive: ..." lines. Checked: the battle screen links the timed-mode
# hero the stage director made, hides the bout panel and sets the clock to 60 s; the opening pans the camera
# and the far view to x 25 before it lets the enemies act; the bout ends with the hero's slow motion and the
# HUD hidden, the caption (local scale 1.5, 1.5, 0), the bout panel's title and the score before the bout is
# counted, then the score with the winner's one more, and the saved bout counts with their checksums.
#   lost: nobody strikes, the clock runs out (time up is a lost bout): "YOU LOSE", "BOUT LOST",
#         "Bouts:0-0" then "Bouts:0-1"; the save holds 0 and 1.
#   won:  the player's hero strikes the opponent until it falls: "YOU WIN", "BOUT WON", a save that already
#         holds 2 and 3 bouts shows "Bouts:2-3" then "Bouts:3-3" and holds 3 and 3.
# The bout's end goes on into the matchup panel: the HUD's two portraits move onto the bout panel and slide
# in, and the damage each hero dealt counts up under the score (log, and the two portraits in the frame).
# The frame read back while the bout panel shows its score: the title's gold label (1, 0.85, 0.2), a colour
# nothing else on the screen has, is drawn where the title stands
# (about 85 rows from the top, centred) and not in the score's rows below it; the portraits stand at the
# frame's two sides. The run ends while the bout's result holds, before the battle leaves for the menu.
# Usage: TimedSession.sh <player> <data folder> <work folder> <lost|won>. Exit status 77 (skipped) without
# an OpenGL ES context.
set -u
player="$1" data="$2" work="$3" case="$4"
here="$(cd "$(dirname "$0")" && pwd)"
bundle="$work/bundle" home="$work/home"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$(dirname "$prefs")" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
case "$case" in
  lost) printf 'i\tbattle.HeroKind\t0\ni\tdemo.Timed\t1\n' > "$prefs"; ticks=4550 expect="YOU LOSE|BOUT LOST|Bouts:0-0|Bouts:0-1|0|1" ;;
  won) printf 'i\tbattle.HeroKind\t0\ni\tdemo.Timed\t2\n' > "$prefs"
       # A save that holds 2 and 3 bouts, each with its checksum (salt slot 0).
       python3 - "$here/demos" "$here/../../scripts/game/state/GameStateKeys.h" >> "$prefs" <<'PYTHON' || exit 2
import hashlib, sys
sys.path.insert(0, sys.argv[1])
from checked_save import salt_keys
keys = salt_keys(sys.argv[2])
for key, value in (("battle.HeroBoutWins", 2), ("battle.TimedHeroBoutWins", 3)):
    chk = hashlib.md5(("int|Brenzil.Vorna.Secret.2741|%s|%d" % (keys[0], value)).encode()).hexdigest()
    print("i\t%s\t%d\ni\t%s.idx\t0\ns\t%s.chk\t%s" % (key, value, key, key, chk))
PYTHON
       ticks=1020 expect="YOU WIN|BOUT WON|Bouts:2-3|Bouts:3-3|3|3" ;;
  *) echo "TimedSession: unknown case $case"; exit 2 ;;
esac
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 \
       VORNA_HEADLESS_SCREEN=568x320@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" VORNA_FIRST_LEVEL=DemoHeroDrive VORNA_HEADLESS_PNG="$work/last.png"
output="$(VORNA_HEADLESS_SCRIPT="launch active ticks:$ticks terminate" timeout 250 "$player" 2>&1)"
status=$?
echo "$output" | grep -E "^(TimedDrive:|headless:|player:)"
[ "$status" -eq 0 ] || { echo "$output" | tail -n 40; echo "TimedSession: exit status $status"; exit 1; }
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
  echo "TimedSession: no OpenGL ES context here: skipped"
  exit 77
fi
if grep -qF -- "Exception" <<<"$output"; then
  grep -m3 -A8 -F Exception <<<"$output"; echo "TimedSession: a script failed"; exit 1
fi
grep -E '^TimedDrive: ' <<<"$output" > "$work/drive.txt"
python3 - "$here/demos" "$work" "$case" "$expect" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[1])
from png import read_png
work, case = sys.argv[2], sys.argv[3]
caption, title, before, after, hero_wins, timed_wins = sys.argv[4].split("|")
lines = [l[len("TimedDrive: "):].rstrip("\n") for l in open(work + "/drive.txt")]
def fail(why):
    print("TimedSession (%s):" % case, why); print("\n".join(lines)); sys.exit(1)
def one(pattern):
    found = [m for m in (re.fullmatch(pattern, l) for l in lines) if m]
    if len(found) != 1:
        fail("expected one line like '%s', found %d" % (pattern, len(found)))
    return found[0]
one(r"the timed-mode hero linked True, the bout panel hidden True, the clock at 60\.00")
one(r"the camera released at x 25\.00, the far view at x 25\.00, enemies active True")
# The opening lines, the game's defaults (no line is set): the timed-mode hero's as the pan starts, the
# player's hero's as control is handed over; and the arena's own backdrop.
one(re.escape("the arena's backdrop shown True, the timed-mode hero says 'You won't last a minute.'"))
one(re.escape("the player's hero says 'Let's settle this!'"))
over = one(r"the bout over: clock (-?[0-9.]+), running False, time scale ([0-9.]+), presses ([0-9]+)")
if float(over.group(2)) > 0.2: fail("no slow motion at the bout's end (time scale %s)" % over.group(2))
if case == "lost" and float(over.group(1)) > 0.0: fail("the lost bout ended with %s s on the clock" % over.group(1))
if case == "won" and not (float(over.group(1)) > 40.0 and int(over.group(3)) >= 1): fail("the won bout did not end by a strike")
one(re.escape("caption '%s', scale 1.50 1.50 0.00, HUD shown False" % caption))
one(re.escape("the bout panel: title '%s', score '%s'" % (title, before)))
one(re.escape("the new score '%s', saved wins: hero %s, timed-mode hero %s" % (after, hero_wins, timed_wins)))
# The matchup panel the bout's end goes on into: the HUD's portraits on the bout panel at their places, and
# the damage each hero dealt counted up (the won bout's one strike of 120 x 0.25 = 30, a normal hit).
left_stats = "30/0/0" if case == "won" else "0/0/0"
one(re.escape("the matchup: portraits on the bout panel True, at x 107.50 and 981.00, stats '%s' and '0/0/0'" % left_stats))
if lines[-1] != "done": fail("the drive did not finish")
width, height, pixel = read_png(work + "/last.png")
# The title at 150 of the UI's 640 units above the middle: about 235 rows up from the frame's bottom row
# (the frame is read bottom row first), centred; the score 30 rows below it.
def gold(x0, x1, y0, y1):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if all(abs(a - b) <= 16 for a, b in zip(pixel(x, y)[:3], (255, 217, 51))))
title_pixels, score_rows = gold(184, 384, 215, 255), gold(184, 384, 180, 215)
if title_pixels < 40: fail("the bout panel's title shows %d gold pixels" % title_pixels)
if score_rows > title_pixels // 4: fail("gold below the title (%d pixels): not the title's label" % score_rows)
# The portraits, 48 units square (24 pixels), each the HUD atlas's red fill (0.9, 0.2, 0.18) under its
# tint: the left one's (0.2, 0.8, 0.6) makes (0.18, 0.16, 0.11), the right one's (0.8, 0.2, 0.6) makes
# (0.72, 0.04, 0.11); at 107.5 and 981 of the panel's 1136 units from the screen's left edge, about 54 and
# 490 pixels from the frame's left, 73 units (36 rows) above its middle.
def colour_at(target, x0, x1, y0=0, y1=None):
    return sum(1 for y in range(y0, y1 or height) for x in range(x0, x1) if all(abs(a - b) <= 16 for a, b in zip(pixel(x, y)[:3], target)))
rows = (height // 2 + 36 - 14, height // 2 + 36 + 14)
left = colour_at((46, 41, 28), 40, 68, *rows)
right = colour_at((184, 10, 28), 476, 504, *rows), colour_at((184, 10, 28), 0, 466)
if left < 400: fail("no left portrait at x 54 (%d pixels of its colour)" % left)
if right[0] < 400 or right[1] > right[0] // 4: fail("the right portrait is not at x 490 (%d there, %d elsewhere)" % right)
print("TimedSession (%s): %d gold title pixels; portraits of %d and %d pixels" % (case, title_pixels, left, right[0]))
PYTHON
python3 - "$here/demos" "$prefs" "$here/../../scripts/game/state/GameStateKeys.h" "$expect" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from checked_save import check_int, read_prefs, salt_keys
prefs, keys = read_prefs(sys.argv[2]), salt_keys(sys.argv[3])
hero_wins, timed_wins = sys.argv[4].split("|")[4:]
for key, expected in (("battle.HeroBoutWins", hero_wins), ("battle.TimedHeroBoutWins", timed_wins)):
    if expected == "0" and key not in prefs:
        continue  # never written: no bout won yet
    wrong = check_int(prefs, keys, key, expected)
    if wrong:
        sys.exit("TimedSession: " + wrong)
print("the save: bouts %s and %s, with their checksums" % (hero_wins, timed_wins))
PYTHON
echo "TimedSession ($case): the timed-mode set-up, the pan, the bout's end, its caption and score and the save as expected"
