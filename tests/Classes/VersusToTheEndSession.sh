#!/usr/bin/env bash
# A versus bout and a timed series played to their ends in the player on the sample data (virtual clock,
# 568 x 320 at one pixel a point, the hero's drive of content/demos/hero.txt handing over to its versus
# drives), each back in the menu scene "Hub" with no way left open in the battle:
#   versus: the two pilots fight (VersusPilotSession.sh's weak opponent: 400 hit points, four of the
#           player's hero's 100s fell it); the opponent's gauge "VersusGauge" shows at the top right and
#           falls as it is hit: its red fill (0.9, 0.2, 0.18), 248 units at half a pixel a unit, spans 124
#           pixels of row 22 at frame 120 (4 s in, before the AI hero's pilot moves) and 124 x hp / 400 at
#           frame 450 (hit but not yet felled: 93, 62 or 31), none at frame 800 (felled). The bout's
#           result holds on the bout panel, then the battle leaves for the menu; the save holds the bout.
#           Under the gauge the opponent's display shows the AI hero's figure (its orange tunic) inside its
#           frame.
#   series: the timed drive ("demo.Timed" 2, "demo.TimedSeries" 2, the same save) fells the timed-mode
#           hero twice: after the first bout the battle loads again through the battle-loading scene, after
#           the second it leaves for the menu; the save holds the three bouts won by the player's hero.
# The last frame of each run is the menu: its blue STORY button (fill (0.05, 0.19, 0.66)) at its centre.
# Usage: VersusToTheEndSession.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an
# OpenGL ES context.
set -u
player="$1" data="$2" work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work" && mkdir -p "$work/bundle/Data" || exit 2
cp -Rl "$data/." "$work/bundle/Data/" || exit 2

# run <name> <home> <preference lines> <ticks> <screenshot frame>
run() {
  local name="$1" home="$work/$2"
  local prefs="$home/Library/Preferences/com.vorna.player.defaults"
  mkdir -p "$(dirname "$prefs")" || exit 2
  # The drives' own preferences replaced, the save kept.
  if [ -f "$prefs" ]; then grep -v -E $'^i\tdemo\\.' "$prefs" > "$prefs.kept"; mv "$prefs.kept" "$prefs"; fi
  printf "$3" >> "$prefs"
  VORNA_BUNDLE_PATH="$work/bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 \
    VORNA_HEADLESS_SCREEN=568x320@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" VORNA_FIRST_LEVEL=DemoHeroDrive \
    VORNA_HEADLESS_PNG="$work/$name.png" VORNA_SCREENSHOT="$5:$work/$name-shot.png" VORNA_HEADLESS_SCRIPT="launch active ticks:$4 terminate" \
    timeout 200 "$player" > "$work/$name.txt" 2>&1
  local status=$?
  grep -E "^(VersusPilot:|TimedDrive:|BattleScreenController:|headless:)" "$work/$name.txt"
  [ "$status" -eq 0 ] || { tail -n 40 "$work/$name.txt"; echo "VersusToTheEndSession: $name: exit status $status"; exit 1; }
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$work/$name.txt"; then
    echo "VersusToTheEndSession: no OpenGL ES context here: skipped"; exit 77
  fi
  for line in "Exception" "is not built yet"; do
    if grep -qF -- "$line" "$work/$name.txt"; then grep -m3 -A8 -F -- "$line" "$work/$name.txt"; echo "VersusToTheEndSession: $name: '$line'"; exit 1; fi
  done
}
pilot='i\tbattle.HeroKind\t0\ni\tdemo.VersusPilot\t1\n'
run gauge-hit gauge "$pilot" 1220 450
run gauge-felled gauge-felled "$pilot" 1620 800
run versus main "$pilot" 2700 120
run series main 'i\tbattle.HeroKind\t0\ni\tdemo.Timed\t2\ni\tdemo.TimedSeries\t2\n' 2700 60

python3 - "$here/demos" "$work" "$here/../../scripts/game/state/GameStateKeys.h" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[1])
from png import read_png
from checked_save import check_int, read_prefs, salt_keys
work = sys.argv[2]
def fail(why):
    sys.exit("VersusToTheEndSession: " + why)
def log(name):
    return [l.rstrip("\n") for l in open("%s/%s.txt" % (work, name))]
def scenes(lines):
    found = [m.group(1) for m in (re.fullmatch(r"SoundManager: level loaded at [0-9.]+: (\w+)", l) for l in lines) if m]
    return " ".join(found)
def count(lines, text):
    return sum(1 for l in lines if l == text)
def near(c, t, d=24):
    return all(abs(a - b) <= d for a, b in zip(c, t))
def fill(name):
    # The gauge's red fill along row 22 (from the top) at the frame's right half.
    width, height, pixel = read_png("%s/%s" % (work, name))
    return sum(1 for x in range(width // 2, width) if near(pixel(x, height - 1 - 22)[:3], (229, 51, 46)))
def menu_shown(name):
    width, height, pixel = read_png("%s/%s.png" % (work, name))
    blue = sum(1 for y in range(180, 200) for x in range(250, 320) if near(pixel(x, height - 1 - y)[:3], (14, 48, 169), 12))
    return blue

# The opponent's display under the gauge: the AI hero's copy inside its frame (UI (252, 168) of the screen,
# 112 units square: pixels 382-438, 48-104), its orange tunic (1, 0.5, 0) in the figure's 0.98 tint seen
# through the frame's faint plate (its fill (0.05, 0.06, 0.10) at 0.85 x 0.3 alpha).
def tunic(name):
    width, height, pixel = read_png("%s/%s" % (work, name))
    a = 0.85 * 0.3
    seen = tuple(round(255 * (t * 0.98 * (1 - a) + f * a)) for t, f in zip((1.0, 0.5, 0.0), (0.05, 0.06, 0.10)))
    inside = sum(1 for y in range(48, 105) for x in range(382, 439) if near(pixel(x, height - 1 - y)[:3], seen, 10))
    return inside, seen
inside, seen = tunic("versus-shot.png")
print("VersusToTheEndSession: the opponent's display: %d pixels of its tunic %s inside its frame" % (inside, seen))
if inside < 40: fail("the opponent's display does not show the AI hero's figure inside its frame")

full, hit, felled = fill("versus-shot.png"), fill("gauge-hit-shot.png"), fill("gauge-felled-shot.png")
print("VersusToTheEndSession: the opponent's gauge spans %d, %d and %d pixels" % (full, hit, felled))
if abs(full - 124) > 2: fail("the full gauge spans %d pixels, not 124" % full)
if not any(abs(hit - 124 * hp // 400) <= 2 for hp in (300, 200, 100)): fail("the hit gauge spans %d pixels: no 100s off its 400" % hit)
if felled > 2: fail("the felled opponent's gauge still spans %d pixels" % felled)

versus = log("versus")
if scenes(versus) != "Title DemoHeroDrive Battle Hub": fail("the versus run's scenes were: " + scenes(versus))
for line in ("VersusPilot: caption 'YOU WIN'", "VersusPilot: done", "BattleScreenController: the bouts are over, back to the menu"):
    if count(versus, line) != 1: fail("the versus run logged '%s' %d times" % (line, count(versus, line)))
if any(l.startswith("BattleScreenController: the series goes on") for l in versus): fail("a single versus bout went on to another")
if versus.index("VersusPilot: done") > versus.index("BattleScreenController: the bouts are over, back to the menu"):
    fail("the battle left before the bout's result was shown")

series = log("series")
if scenes(series) != "Title DemoHeroDrive Battle BattleLoading Battle Hub": fail("the series' scenes were: " + scenes(series))
expected = ["TimedDrive: bout 1 of the series, 2 to play, mode on True",
            "TimedDrive: the new score 'Bouts:2-0', saved wins: hero 2, timed-mode hero 0",
            "BattleScreenController: the series goes on, bouts left 1",
            "TimedDrive: bout 2 of the series, 1 to play, mode on True",
            "TimedDrive: the new score 'Bouts:3-0', saved wins: hero 3, timed-mode hero 0",
            "BattleScreenController: the bouts are over, back to the menu"]
at = -1
for line in expected:
    if count(series, line) != 1: fail("the series logged '%s' %d times" % (line, count(series, line)))
    if series.index(line) < at: fail("the series logged '%s' out of its order" % line)
    at = series.index(line)

for name in ("versus", "series"):
    blue = menu_shown(name)
    print("VersusToTheEndSession: %s: the menu's STORY button, %d pixels" % (name, blue))
    if blue < 600: fail("the last frame of the %s run is not the menu (%d pixels of its STORY button)" % (name, blue))

prefs, keys = read_prefs(work + "/main/Library/Preferences/com.vorna.player.defaults"), salt_keys(sys.argv[3])
wrong = check_int(prefs, keys, "battle.HeroBoutWins", "3")
if wrong: fail(wrong)
if "battle.TimedHeroBoutWins" in prefs:
    wrong = check_int(prefs, keys, "battle.TimedHeroBoutWins", "0")
    if wrong: fail(wrong)
print("VersusToTheEndSession: the save holds the three bouts won, with their checksums")
PYTHON
echo "VersusToTheEndSession: the versus bout and the timed series ended in the menu, the gauge fell, the save holds the bouts"
