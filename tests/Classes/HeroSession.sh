#!/usr/bin/env bash
# The player's hero in the player's battle on the sample data (virtual clock, 568 x 320 at one pixel a
# point): the hero's drive (content/demos/hero.txt, VORNA_FIRST_LEVEL=DemoHeroDrive) loads the battle and plays
# its hero through the hero's own commands, logging "HeroDrive: ..." lines; the saved hero kind picks the
# hero (written into the preferences before the run).
#   melee:   kind 0, the melee hero: idle on the ground at the origin; the knob to the right walks at 6 x
#            (2 - move factor) units a second, then runs at 10 x; a jump 4.5 up and back on the ground;
#            a dash of 7 units (the stage's bound far ahead); three strike presses queue the second and third
#            strikes; the strike box touches the target as "HeroStrike", each hit counted on the combo; nine
#            hits ready the skill animation, whose clip's events come in order 0, 8, 7 and end it.
#   shooter: kind 1, the shooting hero: as melee up to the dash, then a pooled shot and a charged shot of
#            charge 15, which touches the target as "ChargedShot"; the skill animation's events as melee.
# Both: the battle camera zooms in while the skill animation plays, and looks ahead to the left once the
# knob has turned the hero left (the camera rig's look-ahead and the camera's x, logged by the drive).
# The move factor is the one the player stats log. Usage: HeroSession.sh <player> <data folder> <work folder>
# <case>. Exit status 77 (skipped) without an OpenGL ES context.
set -u
player="$1" data="$2" work="$3" case="$4"
bundle="$work/bundle" home="$work/home"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$(dirname "$prefs")" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
case "$case" in
  melee) kind=0 ;;
  shooter) kind=1 ;;
  *) echo "HeroSession: unknown case $case"; exit 2 ;;
esac
printf 'i\tbattle.HeroKind\t%s\n' "$kind" > "$prefs"
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" VORNA_FIRST_LEVEL=DemoHeroDrive
output="$(VORNA_HEADLESS_SCRIPT="launch active ticks:900 terminate" timeout 150 "$player" 2>&1)"
status=$?
echo "$output" | grep -E "^(HeroDrive:|PlayerStats:|SoundManager: level loaded|headless:|player:)"
[ "$status" -eq 0 ] || { echo "$output" | tail -n 40; echo "HeroSession: exit status $status"; exit 1; }
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
  echo "HeroSession: no OpenGL ES context here: skipped"
  exit 77
fi
if grep -qF -- "Exception" <<<"$output"; then
  grep -m3 -A8 -F Exception <<<"$output"; echo "HeroSession: a script failed"; exit 1
fi
python3 - "$case" "$(cd "$(dirname "$0")" && pwd)/demos" <<PYTHON || exit 1
import re, sys
sys.path.insert(0, sys.argv[2])
from hero_moves import check_moves
case = sys.argv[1]
text = """$(grep -E '^(HeroDrive:|PlayerStats: move time factor)' <<<"$output")"""
lines = [l[len("HeroDrive: "):] for l in text.splitlines() if l.startswith("HeroDrive: ")]
# The wave's enemies (copies of their prefabs) walk into the target too; only the hero's own hits count here.
lines = [l for l in lines if not (l.startswith("target touched by ") and l.endswith("(Clone)"))]
def fail(why):
    print("HeroSession:", why); print("\n".join(lines)); sys.exit(1)
def one(pattern):
    found = [re.fullmatch(pattern, l) for l in lines]
    found = [m for m in found if m]
    if len(found) != 1:
        fail("expected one line like '%s', found %d" % (pattern, len(found)))
    return found[0]
factor = float(re.search(r"PlayerStats: move time factor ([0-9.]+)", text).group(1))
one("the battle runs; the hero is the %s hero" % ("melee" if case == "melee" else "shooting"))
check_moves(one, fail, factor)
if case == "melee":
    one(r"strike pressed \(1\): first True, second queued False, third queued False")
    one(r"strike pressed \(2\): first True, second queued True, third queued False")
    one(r"strike pressed \(3\): first (True|False), second queued True, third queued True")
    hit = "HeroStrike"
else:
    one("shot pressed")
    one("charged shot released with charge 15")
    hit = "ChargedShot"
touches = [l for l in lines if l.startswith("target touched by ")]
if not touches or any(l != "target touched by " + hit for l in touches): fail("the target's touches were %s" % touches)
count = int(one(r"combo count ([0-9]+)").group(1))
if count != len(touches): fail("combo count %d for %d hits" % (count, len(touches)))
streak = one(r"streak ([0-9]+), combo ready True")
if int(streak.group(1)) != count + 9: fail("streak %s after %d hits and nine more" % (streak.group(1), count))
after = lines[lines.index(streak.group(0)) + 1:]
events = [l for l in after if l.startswith("animation event ")]
if events != ["animation event 0", "animation event 8", "animation event 7"]: fail("the skill animation's events were %s" % events)
one("skill animation playing False, combo ready False")
# The battle camera reads the hero's own state: it zooms in while the skill animation plays (from its normal
# size 5 towards 5 x 1 - 1 = 4 at 2 a second, the last step ending at most one frame's 2 x dt below it),
# and once the hero has turned left it looks 3.5 ahead to the left instead of 4.2 to the right: the camera
# moves left, towards 3.5 left of the hero, from where it stood.
zoom = one(r"the camera zoomed in for the skill: size 5\.00 down to ([0-9.]+)")
if not 3.85 <= float(zoom.group(1)) <= 4.0: fail("the skill's zoom reached size %s, not 4" % zoom.group(1))
before = one(r"the camera looks ahead 4\.20 at x (-?[0-9.]+)")
turn = one(r"the hero turned left: facing left True, the camera looks ahead -3\.50 at x (-?[0-9.]+) from (-?[0-9.]+), the hero at x (-?[0-9.]+)")
camera_x, from_x, hero_x = (float(turn.group(k)) for k in (1, 2, 3))
if not (hero_x - 3.5 < camera_x < from_x and camera_x < hero_x): fail("the camera at x %.2f did not move from %.2f towards %.2f" % (camera_x, from_x, hero_x - 3.5))
if lines[-1] != "done": fail("the drive did not finish")
print("HeroSession: %s: %d hits as %s, events 0 1 7" % (case, count, hit))
PYTHON
