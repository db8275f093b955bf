#!/usr/bin/env bash
# The hero's health in the player's battle (virtual clock, 568 x 320 at one pixel a point): the walk to the
# battle of stage 101 by scripted taps (BattleWalk.sh), on the tests' health data (tests/content/health,
# laid over the sample data): the sample enemies stand, and the tests' striker "HeroTestHitter" seeds the
# battle's generators (35210), gives the hero an evasion chance of 30 % and 200 hit points (a new game's
# character values give none) and every 0.8 s lays its strike box
# over the hero as the next attack of its schedule (a named attack, a direct hit, status A, a hit under it,
# a freeze, a hit while frozen, status B, a direct hit, repeated), logging what the health shows 0.1 s later.
# Checked from the log: every strike lowers the hit points by its damage (never below 0) or is evaded (no
# damage, never while frozen); criticals and evasions both come; status A, status B and freeze show while
# they run; every number is a popup taken from the shared pool of 20 (shown + free = 20); the hit points
# reach 0 and the health reports the defeat to the battle screen. Checked from two frames: the gauge's red
# fill (UI (-320, 275), 248 x 22 UI units at half scale: columns 62 to 186, rows 17 to 28 from the top)
# reaches the column its hit points give in a run stopped mid-battle, and is gone at 0; the bars' captions
# stand beside the bars' right ends.
# Usage: HealthSession.sh <player> <data folder> <tests' health data folder> <work folder>. Exit status 77
# (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" test_data="$3" work="$4"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

. "$here/BattleWalk.sh"

# run <name> <script>: one session in a bundle of its own, its last frame in <name>.png, its output in
# <name>.txt.
run() {
  local name="$1" script="$2" bundle="$work/$1/bundle" home="$work/$1/home"
  mkdir -p "$bundle/Data" "$home/Library/Preferences" || exit 2
  cp -Rl "$data/." "$bundle/Data/" && cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
  # A player who has been through the tutorial: the opening hands over instead of opening the guide.
  printf 'i\tbattle.TutorialDone\t1\n' > "$home/Library/Preferences/com.vorna.player.defaults" || exit 2
  local output
  output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_PNG="$work/$name.png" \
            VORNA_HEADLESS_SCRIPT="$script terminate" timeout 280 "$player" 2>&1)"
  local status=$?
  printf '%s\n' "$output" > "$work/$name.txt"
  echo "$output" | grep -E "^(HeroTestHitter:|HeroHealth:|headless:|player:)"
  [ "$status" -eq 0 ] || { echo "$output" | tail -n 60; echo "HealthSession: exit status $status"; exit 1; }
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
    echo "HealthSession: no OpenGL ES context here: skipped"
    exit 77
  fi
  if grep -qF -- "Exception" <<<"$output"; then
    grep -m3 -B2 -A8 -F Exception <<<"$output"; echo "HealthSession: a script failed"; exit 1
  fi
  # Every status message's text is in the sample data's tables.
  if grep -qF -- "No text for the key" <<<"$output"; then
    grep -F -- "No text for the key" <<<"$output" | head -3; echo "HealthSession: a text the battle looks up is missing"; exit 1
  fi
  if grep -qF -- "is not built yet" <<<"$output"; then
    grep -F -- "is not built yet" <<<"$output" | head -3; echo "HealthSession: an operation not built yet was called"; exit 1
  fi
}

run middle "$walk ticks:290"
run end "$walk ticks:900"
python3 - "$here/demos" "$work/middle.txt" "$work/middle.png" "$work/end.txt" "$work/end.png" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[1])
from png import read_png

LINE = re.compile(r"HeroTestHitter: strike (\d+) (Atk\d+) (\w+): hp (\d+) of (\d+), damage (\d+), critical (True|False), "
                  r"evaded (True|False), status A (True|False), status B (True|False), frozen (True|False), popups (\d+) \(pool free (-?\d+)\)")
def strikes(path):
    text = open(path, encoding="utf-8", errors="replace").read()
    found = [m.groups() for m in LINE.finditer(text)]
    return text, [dict(n=int(g[0]), name=g[1], tag=g[2], hp=int(g[3]), max=int(g[4]), damage=int(g[5]), critical=g[6] == "True",
                       evaded=g[7] == "True", a=g[8] == "True", b=g[9] == "True", frozen=g[10] == "True", shown=int(g[11]),
                       free=int(g[12])) for g in found]
def fail(why):
    sys.exit("HealthSession: " + why)

text, end = strikes(sys.argv[4])
if not end:
    fail("the striker logged no strike")
maximum = end[0]["max"]
hp = maximum
for s in end:
    if s["max"] != maximum:
        fail("strike %d: the maximum changed to %d" % (s["n"], s["max"]))
    if s["evaded"]:
        if s["damage"] != 0 or s["hp"] != hp:
            fail("strike %d was evaded but took %d (hp %d to %d)" % (s["n"], s["damage"], hp, s["hp"]))
        if s["frozen"]:
            fail("strike %d was evaded by a frozen hero" % s["n"])
    elif s["hp"] != max(0, hp - s["damage"]):
        fail("strike %d: hp %d less damage %d is not %d" % (s["n"], hp, s["damage"], s["hp"]))
    if s["shown"] < 1 or s["shown"] + s["free"] != 20:
        fail("strike %d: %d popups shown and %d free in the pool of 20" % (s["n"], s["shown"], s["free"]))
    hp = s["hp"]
kinds = {s["tag"] for s in end}
if not {"EnemyAttack", "DirectHit", "StatusA", "StatusB", "Freeze"} <= kinds:
    fail("the strikes' kinds were only %s" % sorted(kinds))
if not any(s["critical"] for s in end) or not any(s["evaded"] for s in end):
    fail("no critical or no evasion among %d strikes" % len(end))
for s in end:
    if s["tag"] == "StatusA" and not s["a"]: fail("strike %d: status A does not run after its hit" % s["n"])
    if s["tag"] == "StatusB" and not s["b"]: fail("strike %d: status B does not run after its hit" % s["n"])
    if s["tag"] == "Freeze" and not s["frozen"]: fail("strike %d: the hero is not frozen after the freeze" % s["n"])
# The hit after a freeze (0.8 s later, inside its 2 s) finds the hero frozen, and one after status A finds it on.
for before, after in zip(end, end[1:]):
    if before["tag"] == "Freeze" and not after["frozen"]: fail("strike %d: the freeze did not last to the next hit" % after["n"])
    if before["tag"] == "StatusA" and not after["a"]: fail("strike %d: status A did not last to the next hit" % after["n"])
if end[-1]["hp"] != 0 or "HeroTestHitter: the hero's health reached 0 after %d strikes" % end[-1]["n"] not in text:
    fail("the hit points did not reach 0 (last %d)" % end[-1]["hp"])
if "HeroTestHitter: the hero's health reached 0 after %d strikes; the battle is over" % end[-1]["n"] not in text:
    fail("the defeat was not reported to the battle screen")
print("HealthSession: %d strikes from %d to 0 hit points, %d critical, %d evaded, every number from the pool" %
      (len(end), maximum, sum(s["critical"] for s in end), sum(s["evaded"] for s in end)))

# The gauge: red fill pixels in rows 18 to 27 from the top over columns 62 to 186; the rightmost one.
def red_extent(path):
    width, height, pixel = read_png(path)
    assert (width, height) == (568, 320), "%s is %dx%d" % (path, width, height)
    right, count = None, 0
    for x in range(56, 193):
        for top in range(18, 28):
            r, g, b, _ = pixel(x, height - 1 - top)
            if r > 170 and g < 110 and b < 110:
                count += 1
                right = x if right is None or x > right else right
    return right, count
_, middle = strikes(sys.argv[2])
if not middle:
    fail("the mid-battle run logged no strike")
shown_hp = middle[-1]["hp"]
right, count = red_extent(sys.argv[3])
expected = 62 + 124 * shown_hp / maximum
print("HealthSession: mid-battle %d of %d hit points: the fill's right edge at column %s, expected about %.1f (%d red pixels)" %
      (shown_hp, maximum, right, expected, count))
if right is None or abs(right - expected) > 4:
    fail("the gauge's fill does not end where %d of %d hit points put it" % (shown_hp, maximum))
right, count = red_extent(sys.argv[5])
print("HealthSession: at 0 hit points the gauge shows %d red pixels" % count)
if count > 6:
    fail("the gauge still shows its fill at 0 hit points")
# The bars' captions "HP" and "SP" (white, 18 units high) beside the bars' right ends, 400 UI units from the
# screen's left edge and 45 and 85 from its top: columns 190 to 213, rows 17 to 28 and 37 to 48 from the top
# hold their glyphs' white pixels (the sky behind them is a dark blue).
width, height, pixel = read_png(sys.argv[3])
for name, rows in (("HP", range(17, 29)), ("SP", range(37, 49))):
    white = sum(1 for x in range(190, 214) for top in rows if min(pixel(x, height - 1 - top)[:3]) > 215)
    print("HealthSession: the %s caption beside its bar: %d white pixels" % (name, white))
    if white < 6:
        fail("the %s caption is not beside its bar (%d white pixels there)" % (name, white))
PYTHON
echo "HealthSession: the striker lowered the hero's health to 0"
