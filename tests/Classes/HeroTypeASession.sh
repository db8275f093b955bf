#!/usr/bin/env bash
# The standalone hero in the player's battle on the sample data (virtual clock, 568 x 320 at one pixel a
# point): the standalone hero's drive (content/demos/hero-type-a.txt, VORNA_FIRST_LEVEL=DemoHeroTypeA) loads
# the battle, switches the battle's own melee hero off (it stays on the battle manager object as its hero
# base) and adds a `HeroTypeA`, which it plays through the standalone hero's own operations, logging
# "HeroTypeADrive: ..." lines (the target's touches come as "HeroDrive: target touched by ..."). Checked:
#   its start-up's spawner plays for the hero base; idle on the ground; the knob to the right walks at 6 x
#   (2 - move factor) units a second, then runs at 10 x; a jump 4.5 up and back on the ground; a dash of 7
#   units; three strike presses queue the second and third strikes on its own flags (the hero base's stay
#   clear); the strike box touches the target as "HeroStrike", each hit counted by both heroes (the target's
#   hit-landed message goes to the battle manager object by name); nine hits ready the skill animation,
#   whose clip's events come in order 0, 8, 7 and end it; the reset for the result ends in the finish pose
#   (mode 2: the idle bool off) or idle (mode 1); the standing strike (201, cool-down 6 s) pressed on it
#   plays for the hero base (busy, released after 1.8 s, its clock restarted), while the standalone hero's
#   clock is never restarted: its overlay stays empty and the button pressable.
# Two frames read back, at the slot's place on the screen (which the drive logs): half a second after the
# release in a second run where the same skill is pressed on the battle's own hero (its cool-down overlay, a
# dark radial fill, covers the button: many dark pixels), and at the end of the standalone run (none).
# Usage: HeroTypeASession.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an
# OpenGL ES context.
set -u
player="$1" data="$2" work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work" && mkdir -p "$work" || exit 2
# run <name> <ticks> <prefs lines>: one session in a bundle of its own; its last frame in <name>.png, its
# output in <name>.txt.
run() {
  local name="$1" ticks="$2" lines="$3" bundle="$work/$1/bundle" home="$work/$1/home"
  local prefs="$home/Library/Preferences/com.vorna.player.defaults"
  mkdir -p "$bundle/Data" "$(dirname "$prefs")" || exit 2
  cp -Rl "$data/." "$bundle/Data/" || exit 2
  printf "$lines" > "$prefs"
  VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 \
    VORNA_HEADLESS_SCREEN=568x320@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" VORNA_FIRST_LEVEL=DemoHeroTypeA VORNA_HEADLESS_PNG="$work/$name.png" \
    VORNA_HEADLESS_SCRIPT="launch active ticks:$ticks terminate" timeout 200 "$player" > "$work/$name.txt" 2>&1
  local status=$?
  grep -E "^(HeroTypeADrive:|headless:|player:)" "$work/$name.txt"
  [ "$status" -eq 0 ] || { tail -n 40 "$work/$name.txt"; echo "HeroTypeASession: $name: exit status $status"; exit 1; }
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$work/$name.txt"; then
    echo "HeroTypeASession: no OpenGL ES context here: skipped"
    exit 77
  fi
  if grep -qF -- "Exception" "$work/$name.txt"; then
    grep -m3 -A8 -F Exception "$work/$name.txt"; echo "HeroTypeASession: $name: a script failed"; exit 1
  fi
}
run standalone 1400 'i\tbattle.HeroKind\t0\n'
run base 500 'i\tbattle.HeroKind\t0\ni\tdemo.HeroTypeABase\t1\n'
python3 - "$here/demos" "$work" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[1])
from png import read_png
from hero_moves import check_moves
work = sys.argv[2]
def drive(name):
    text = open("%s/%s.txt" % (work, name)).read()
    lines = [l[len("HeroTypeADrive: "):] for l in text.splitlines() if l.startswith("HeroTypeADrive: ")]
    touches = [l[len("HeroDrive: "):] for l in text.splitlines() if l.startswith("HeroDrive: target touched by ")]
    factor = re.search(r"PlayerStats: move time factor ([0-9.]+)", text)
    return lines, touches, float(factor.group(1)) if factor else None
lines, touches, factor = drive("standalone")
def fail(why, shown=lines):
    print("HeroTypeASession:", why); print("\n".join(shown)); sys.exit(1)
def one(pattern, among=None):
    among = lines if among is None else among
    found = [m for m in (re.fullmatch(pattern, l) for l in among) if m]
    if len(found) != 1:
        fail("expected one line like '%s', found %d" % (pattern, len(found)), among)
    return found[0]
if factor is None: fail("no move time factor in the log")
one(r"the battle runs; a standalone hero added True, the hero base's updates off")
one(r"the standalone hero started: its spawner plays for the hero base True, its own spawner True")
check_moves(one, fail, factor)
one(r"strike pressed \(1\): first True, second queued False, third queued False, the hero base's first False")
one(r"strike pressed \(2\): first True, second queued True, third queued False, the hero base's first False")
one(r"strike pressed \(3\): first (True|False), second queued True, third queued True, the hero base's first False")
# The wave's enemies (copies of their prefabs) walk into the target too; only the hero's own hits count here.
touches = [t for t in touches if not t.endswith("(Clone)")]
if not touches or any(t != "target touched by HeroStrike" for t in touches): fail("the target's touches were %s" % touches)
counts = one(r"combo count ([0-9]+), the hero base's ([0-9]+)")
if int(counts.group(1)) != len(touches) or int(counts.group(2)) != len(touches):
    fail("combo counts %s and %s for %d hits" % (counts.group(1), counts.group(2), len(touches)))
streak = one(r"streak ([0-9]+), combo ready True")
if int(streak.group(1)) < 9: fail("a streak of %s after nine more hits" % streak.group(1))
after = lines[lines.index(streak.group(0)) + 1:]
events = [l for l in after[:after.index("skill animation playing False, combo ready False")] if l.startswith("animation event ")]
if events != ["animation event 0", "animation event 8", "animation event 7"]: fail("the skill animation's events were %s" % events)
one(r"reset for the result \(2\): idle bool False")
one(r"reset for the result \(1\): idle bool True")
one(r"skill 201 in slot 3 of both heroes")
one(r"slot 3 pressed: hero base busy True, standalone busy False")
released = float(one(r"released after ([0-9.]+) s").group(1))
if not 1.8 <= released <= 1.9: fail("the standing strike was released after %.2f s, not 1.8" % released)
slot = one(r"slot 3: overlay fill 0\.00, button True, hero base clock 0\.00, standalone clock ([0-9.]+) of 6\.00")
if not float(slot.group(1)) > 6.0 + released: fail("the standalone clock %s was restarted" % slot.group(1))
where = one(r"slot 3 on the screen at ([0-9.]+) ([0-9.]+)")
if lines[-1] != "done": fail("the drive did not finish")
base, _, _ = drive("base")
one(r"slot 3 pressed: hero base busy True, standalone busy False", base)
one(r"slot 3: overlay fill 0\.9[0-9], button False, hero base clock 0\.[0-9]+", base)
if one(r"slot 3 on the screen at ([0-9.]+ [0-9.]+)", base).group(1) != "%s %s" % where.groups(): fail("the slot moved between the runs", base)
if base[-1] != "done": fail("the comparison drive did not finish", base)
# The frames: dark pixels (mean channel below 40) on the button's disc, 18 pixels around the slot's centre
# (the frame is read bottom row first, as the screen position counts).
cx, cy = int(float(where.group(1))), int(float(where.group(2)))
def dark(name):
    width, height, pixel = read_png("%s/%s.png" % (work, name))
    count = 0
    for y in range(cy - 18, cy + 19):
        for x in range(cx - 18, cx + 19):
            if (x - cx) ** 2 + (y - cy) ** 2 <= 18 * 18 and sum(pixel(x, y)[:3]) < 120:
                count += 1
    return count
standalone_dark, base_dark = dark("standalone"), dark("base")
if base_dark < 200: fail("the hero base's cool-down overlay shows only %d dark pixels" % base_dark, base)
if standalone_dark > 20: fail("the standalone hero's slot shows %d dark pixels: its overlay filled" % standalone_dark)
print("HeroTypeASession: %d hits, events 0 1 7, the skill played for the hero base; the slot's dark pixels: %d on the hero base, %d on the standalone hero"
      % (len(touches), base_dark, standalone_dark))
PYTHON
