#!/usr/bin/env bash
# The hero's four skill buttons in the player's battle on the sample data (virtual clock, 568 x 320 at one
# pixel a point): the hero's drive (content/demos/hero.txt, VORNA_FIRST_LEVEL=DemoHeroDrive) with the saved
# preference "demo.HeroSkills" puts one skill in each slot (the body-effect jump strike 101, the weapon rain
# 106, the standing strike 201, the long jump 107) and presses the slots' buttons one after the other as the
# HUD reports them, logging "HeroDrive: ..." lines: each press locks its slot (busy, the button off) with the
# skill's hit on the strike box and its caption ("<name>!"), its effect is in the scene, the slot is released
# after the sequence's time (3.7, 3.2, 1.8 and 3.7 s), its cool-down then shows on the overlay, the button
# stays off and a second press does nothing. Two frames read back: before the rain and 0.8 s into it, when
# the weapon's white-framed copies fall through the middle of the view (at least 800 near-white pixels in
# rows 120 to 239, where before there are at most 250: the skill's caption in its speech bubble, kept on the
# screen below the HUD while the hero's jump takes it above the view, some 100 of them).
# Usage: HeroSkillSession.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an
# OpenGL ES context.
set -u
player="$1" data="$2" work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work" && mkdir -p "$work" || exit 2
# run <name> <ticks>: one session in a bundle of its own; its last frame in <name>.png, its output in <name>.txt.
run() {
  local name="$1" ticks="$2" bundle="$work/$1/bundle" home="$work/$1/home"
  local prefs="$home/Library/Preferences/com.vorna.player.defaults"
  mkdir -p "$bundle/Data" "$(dirname "$prefs")" || exit 2
  cp -Rl "$data/." "$bundle/Data/" || exit 2
  printf 'i\tbattle.HeroKind\t0\ni\tdemo.HeroSkills\t1\n' > "$prefs"
  VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 \
    VORNA_HEADLESS_SCREEN=568x320@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" VORNA_FIRST_LEVEL=DemoHeroDrive VORNA_HEADLESS_PNG="$work/$name.png" \
    VORNA_HEADLESS_SCRIPT="launch active ticks:$ticks terminate" timeout 200 "$player" > "$work/$name.txt" 2>&1
  local status=$?
  [ "$status" -eq 0 ] || { tail -n 40 "$work/$name.txt"; echo "HeroSkillSession: $name: exit status $status"; exit 1; }
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$work/$name.txt"; then
    echo "HeroSkillSession: no OpenGL ES context here: skipped"
    exit 77
  fi
  if grep -qF -- "Exception" "$work/$name.txt"; then
    grep -m3 -A8 -F Exception "$work/$name.txt"; echo "HeroSkillSession: $name: a script failed"; exit 1
  fi
}
run whole 1500
run before 520
run rain 600
grep -E "^HeroDrive:" "$work/whole.txt"
python3 - "$here/demos" "$work" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[1])
from png import read_png
work = sys.argv[2]
lines = [l[len("HeroDrive: "):].rstrip("\n") for l in open(work + "/whole.txt") if l.startswith("HeroDrive: ")]
def fail(why):
    print("HeroSkillSession:", why); print("\n".join(lines)); sys.exit(1)
def one(pattern):
    found = [m for m in (re.fullmatch(pattern, l) for l in lines) if m]
    if len(found) != 1:
        fail("expected one line like '%s', found %d" % (pattern, len(found)))
    return found[0]
one("skills in the slots: 101 106 201 107")
skills = {1: ("101", "HeroStrike", "Rising Cut", "RisingCut", 3.7), 2: ("106", "HeroStrike", "Blade Rain", "WeaponRain", 3.2),
          3: ("201", "HeroStandingStrike", "Standing Blow", "StandingStrike", 1.8), 4: ("107", "HeroStrike", "Long Leap", "LongJump", 3.7)}
for slot, (skill, hit, name, effect, release) in skills.items():
    one(r"slot %d pressed: skill %s, busy True, hit %s, button False, caption %s!" % (slot, skill, hit, name))
    one(r"slot %d effect %s\(Clone\) shown True, body y 0\.00" % (slot, effect))
    took = float(one(r"slot %d released after ([0-9.]+) s, cool-down shown True, button False" % slot).group(1))
    # Each wait of the sequence ends on the first frame at or after its time: a few frames late at most.
    if not release <= took <= release + 0.15:
        fail("slot %d was released after %.2f s, not %.1f s" % (slot, took, release))
    one(r"slot %d pressed in its cool-down: busy False" % slot)
if lines[-1] != "done":
    fail("the drive did not finish")
def white(name):
    width, height, pixel = read_png("%s/%s.png" % (work, name))
    count = 0
    for top in range(120, 240):
        for x in range(width):
            r, g, b, _ = pixel(x, height - 1 - top)
            count += r > 240 and g > 240 and b > 240
    return count
before, rain = white("before"), white("rain")
if not (before <= 250 and rain >= 800):
    fail("near-white pixels in the view's middle: %d before the rain, %d in it" % (before, rain))
print("HeroSkillSession: four slots played and released on time; the rain shows %d near-white pixels (%d before)" % (rain, before))
PYTHON
