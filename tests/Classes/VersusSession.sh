#!/usr/bin/env bash
# The versus AI hero in the player's battle on the sample data (virtual clock, 568 x 320 at one pixel a
# point): the hero's drive (content/demos/hero.txt, VORNA_FIRST_LEVEL=DemoHeroDrive) with the saved
# preference "demo.Versus" hands over to the versus drive (scripts/demos/Hero/VersusDriveBodies.cpp), which
# saves versus mode and the opponent's four skills before the battle loads, so the stage director makes the
# AI hero from its prefab at x 28, z 0.2; the drive plays the AI hero through its own commands, logging
# "VersusDrive: ..." lines: it runs at 10 units a second facing the player's hero and reaches it, a request
# starts the first strike (the strike box named as a strike) and a second queues the second strike, both
# end; a dash ends at the stage's left bound (-4) or after 7 units; a jump rises 4.5 and lands; skill 1 (the
# jump strike 101) locks its slot and, released, leaves its cool-down running; at the end it stands about
# 2.5 units left of the player's hero. The last frame read back: the AI hero's orange tunic (1, 0.5, 0, a
# colour nothing else on the screen has) is one figure of at least 120 pixels, the player's hero's blue
# tunic 32 pixels a unit (the camera's 10 units over 320 rows) times the logged distance to its right.
# Usage: VersusSession.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an
# OpenGL ES context.
set -u
player="$1" data="$2" work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
bundle="$work/bundle" home="$work/home"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$(dirname "$prefs")" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
printf 'i\tbattle.HeroKind\t0\ni\tdemo.Versus\t1\n' > "$prefs"
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 \
       VORNA_HEADLESS_SCREEN=568x320@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" VORNA_FIRST_LEVEL=DemoHeroDrive VORNA_HEADLESS_PNG="$work/last.png"
output="$(VORNA_HEADLESS_SCRIPT="launch active ticks:1400 terminate" timeout 200 "$player" 2>&1)"
status=$?
echo "$output" | grep -E "^(VersusDrive:|headless:|player:)"
[ "$status" -eq 0 ] || { echo "$output" | tail -n 40; echo "VersusSession: exit status $status"; exit 1; }
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
  echo "VersusSession: no OpenGL ES context here: skipped"
  exit 77
fi
if grep -qF -- "Exception" <<<"$output"; then
  grep -m3 -A8 -F Exception <<<"$output"; echo "VersusSession: a script failed"; exit 1
fi
grep -E '^VersusDrive: ' <<<"$output" > "$work/drive.txt"
python3 - "$here/demos" "$work" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[1])
from png import read_png
work = sys.argv[2]
lines = [l[len("VersusDrive: "):].rstrip("\n") for l in open(work + "/drive.txt")]
def fail(why):
    print("VersusSession:", why); print("\n".join(lines)); sys.exit(1)
def one(pattern):
    found = [m for m in (re.fullmatch(pattern, l) for l in lines) if m]
    if len(found) != 1:
        fail("expected one line like '%s', found %d" % (pattern, len(found)))
    return found[0]
one(r"the versus battle runs; the AI hero VersusHero\(Clone\) stands at x 28\.00, z 0\.20, bounds -4\.00 to 40\.00")
one("skills 101 106 201 107")
one(r"moving True, run bool True, speed 10\.00, facing left True")
one("reached the player's hero: True")
one("strike requested: first True, hit HeroStrike")
one("strike requested again: second queued True")
one("strikes over: first False, second False, streak 0")
one("dash started: dashing True")
dashed = float(one(r"dashed ([0-9.]+), dashing False").group(1))
if not 0.5 < dashed <= 7.0: fail("the dash went %.2f" % dashed)
one("jump started: jumping True")
peak = float(one(r"jumped to ([0-9.]+) and landed at y 0\.00, jumping False").group(1))
if not 4.3 <= peak <= 4.5: fail("the jump rose to %.2f, not about 4.5" % peak)
one("skill 1 used: busy True, hit HeroStrike")
one("skill 1 over: busy False, fill above 0 True")
offset = float(one(r"standing at (-?[0-9.]+) from the player's hero").group(1))
if not -2.5 <= offset <= 2.5: fail("the AI hero stands %.2f from the player's hero" % offset)
if lines[-1] != "done": fail("the drive did not finish")
width, height, pixel = read_png(work + "/last.png")
def near(c, t, d=12): return all(abs(a - b) <= d for a, b in zip(c, t))
orange = [(x, y) for y in range(height) for x in range(width) if near(pixel(x, y)[:3], (255, 128, 0))]
if len(orange) < 120: fail("the AI hero's tunic shows %d pixels" % len(orange))
xs = [x for x, _ in orange]
if max(xs) - min(xs) > 32: fail("the orange pixels span %d to %d: more than one figure" % (min(xs), max(xs)))
cx = sum(xs) / len(xs)
side = 1 if offset < 0 else -1
lo, hi = (int(cx), int(cx) + 120) if side > 0 else (int(cx) - 120, int(cx))
blue = [x for y in range(height) for x in range(max(lo, 0), min(hi, width)) if near(pixel(x, y)[:3], (56, 107, 219))]
if len(blue) < 60: fail("no player's hero beside the AI hero (%d blue pixels)" % len(blue))
apart = (sum(blue) / len(blue) - cx) * side
if abs(apart - abs(offset) * 32) > 8: fail("the figures are %.1f pixels apart, not %.1f" % (apart, abs(offset) * 32))
print("VersusSession: the AI hero ran, struck, dashed %.2f, jumped %.2f, used skill 101; %d pixels of it, %.1f pixels from the player's hero" % (dashed, peak, len(orange), apart))
PYTHON
