#!/usr/bin/env bash
# The first battle in the player (stage 101, the sample enemies with their behaviours), on the tests'
# first-battle data (tests/content/firstbattle, laid over the sample data): its session log
# "BattleSessionLog" seeds the battle's generators (35210), gives the hero a strike of 100 without criticals
# and 30000 hit points (a new game's character values give it none), and logs the hero, the camera, the wave,
# the kills, the coins earned and each enemy's set-up, chase, attack, hits, stun and death.
#   headless: 568 x 320 at one pixel a point on the virtual clock, from the title by taps (BattleWalk.sh) to
#             the battle's opening, then the joystick held to the right (the knob 60 points out) for 11.7 s:
#             the hero runs along the first section, the camera following it, to the brute at the wave's last
#             slot (x 100: four slots 20 apart from 20 past the section's start); then the attack button
#             pressed three times and a rest. Checked from the log: the wave's enemies spawned, the hero's
#             run from x 0 and its stop; the brute's set-up with its 1000 hit points (the level's base 100 x
#             its factor 10), its chase once the hero comes within its sight of 16, its first attack in its
#             far band (3 to 5 units), the hero's strikes taking 100 each (no criticals) with the bar at the
#             hit points' share, the slimes, the bat and the brute chasing and attacking the hero, whose hit
#             points fall by their blows (15, 25 and 100, half again as a critical); from the last frame
#             (read back): the brute's bar, its red fill from its left edge as wide as the hit points left of
#             76.8 pixels (60 design units of a 25th of a unit); from the
#             save: the started battles counted. Then the fight, a second run whose save gives the hero a
#             strike of 250 (so the boss falls within the stage's 180 s): the hero advances in short runs and
#             strikes while the wave's enemies come to it, turns about at the brute, then goes on into the
#             second section to its right edge, and from there runs back to the boss, strikes and returns,
#             again and again: the first wave's two slimes, the bat and the brute struck down 250 at a time and
#             dead, the coins earned a sum of their coin rewards, the second wave's boss set up at x 180,
#             chasing within 24 and attacking within 10, struck down in ten strikes and dead; the stage
#             cleared once after it; the save opening stage 102, holding the gold earned and the boss's item
#             revealed by the results.
#   window:   the same battle in a window (SDL back end, 1136 x 640) on a virtual X server, from the title
#             by mouse clicks: the joystick dragged right with the mouse and held, the attack button
#             clicked; the hero's run and the camera's follow from the log.
# Usage: FirstBattleSession.sh <player> <data folder> <first-battle data folder> <work folder> <case>. Exit
# status 77 (skipped) without an OpenGL ES context, or without Xvfb and xdotool for the window.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/VirtualDisplay.sh"
player="$1" data="$2" test_data="$3" work="$4" case="$5"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { echo "FirstBattleSession: $*"; exit 1; }

. "$here/BattleWalk.sh"

# A bundle of the sample data with the tests' first-battle data over it, and a home whose save says the
# player has been through the tutorial (the opening hands over instead of opening the guide).
bundle="$work/bundle" home="$work/home"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
mkdir -p "$bundle/Data" "$(dirname "$prefs")" || exit 2
cp -Rl "$data/." "$bundle/Data/" && cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
printf 'i\tbattle.TutorialDone\t1\n' > "$prefs" || exit 2

# The log's checks, shared by both cases: the set-up line, the wave's enemies, the hero's run from the
# origin past x 30 and its stop, the camera following (at rest 4.2 ahead of the hero, the rig's look-ahead).
check_log() {
  python3 - "$1" "$2" <<'PYTHON'
import re, sys
path, case = sys.argv[1], sys.argv[2]
text = open(path, encoding="utf-8", errors="replace").read()
def fail(why):
    sys.exit("FirstBattleSession: " + why)
if "BattleSessionLog: " not in text:
    fail("the session log wrote nothing")
if not re.search(r"^BattleSessionLog: [0-9.]+ s: the hero strikes for 100 and has 30000 hit points$", text, re.M):
    fail("the hero was not readied for the session")
SUMMARY = re.compile(r"^BattleSessionLog: ([0-9.]+) s: hero x (-?[0-9.]+), camera (-?[0-9.]+) (-?[0-9.]+), hp (\d+) of (\d+); "
                     r"wave (\d+), kills (\d+), coins earned (\d+), drops (\d+), enemies (\d+)$", re.M)
rows = [dict(t=float(m[1]), x=float(m[2]), cx=float(m[3]), cy=float(m[4]), hp=int(m[5]), wave=int(m[7]),
             kills=int(m[8]), coins=int(m[9]), enemies=int(m[11])) for m in SUMMARY.finditer(text)]
if len(rows) < 6:
    fail("only %d summary lines" % len(rows))
if not all(r["wave"] == 1 for r in rows) or max(r["enemies"] for r in rows) < 2:
    fail("the first wave's enemies did not spawn (enemies %s)" % sorted({r["enemies"] for r in rows}))
if rows[0]["x"] != 0.0:
    fail("the hero did not stand at the origin at first (x %.2f)" % rows[0]["x"])
xs = [r["x"] for r in rows]
moving = [b - a for a, b in zip(xs, xs[1:]) if b != a]
if not moving or sum(d > 0 for d in moving) < 3:
    fail("the hero did not run to the right: %s" % xs)
if max(xs) < 30.0:
    fail("the hero ran only to x %.2f" % max(xs))
if xs[-1] != xs[-2]:
    fail("the hero did not stop: %s" % xs[-3:])
# The camera followed the hero: while it runs from a few frames' lag behind it (a unit in a frame or two; a loaded
# machine's long window frames let the hero run further before the rig catches up, so three units) to the rig's
# look-ahead 4.2 ahead of it; at the end within the view's half width of it.
LAG = 3.0 if case == "window" else 1.0
last = rows[-1]
running = [r for r, n in zip(rows, rows[1:]) if n["x"] > r["x"] + 5 and r["x"] > 10]
if not running or any(not r["x"] - LAG <= r["cx"] <= r["x"] + 4.25 for r in running[1:]) or abs(last["cx"] - last["x"]) > 6 or abs(last["cy"] + 0.6) > 0.2:
    fail("the camera did not follow the hero: %s" % [(r["x"], r["cx"]) for r in rows])
print("FirstBattleSession: %s: the hero ran from x 0 to x %.2f past %d enemies' wave; the camera followed to x %.2f"
      % (case, last["x"], max(r["enemies"] for r in rows), last["cx"]))
PYTHON
}

case "$case" in
  headless)
    script="$walk ticks:200 touch:began:1:44:275 ticks:2 touch:moved:1:74:275 ticks:2 touch:moved:1:104:275 ticks:700"
    script="$script touch:ended:1:104:275 ticks:10"
    for strike in 1 2 3; do script="$script $(press $((1 + strike)) 519 275) ticks:18"; done
    script="$script ticks:150"
    output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 \
              VORNA_HEADLESS_SCREEN=568x320@1 VORNA_HEADLESS_PNG="$work/last.png" \
              VORNA_HEADLESS_SCRIPT="$script terminate" timeout 280 "$player" 2>&1)"
    status=$?
    printf '%s\n' "$output" > "$work/output.txt"
    grep -E "^(BattleSessionLog:|headless:|player:)" "$work/output.txt"
    [ "$status" -eq 0 ] || { tail -n 40 "$work/output.txt"; fail "exit status $status"; }
    grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$work/output.txt" || {
      echo "FirstBattleSession: no OpenGL ES context here: skipped"; exit 77; }
    for line in "Exception" "is not built yet" "is refused" "No text for the key" "corrupted"; do
      if grep -qF -- "$line" "$work/output.txt"; then grep -m3 -B2 -A8 -F -- "$line" "$work/output.txt"; fail "unexpected output: $line"; fi
    done
    check_log "$work/output.txt" headless || exit 1
    # The brute's fight from the log, and its bar in the last frame: the camera at rest, 32 pixels a unit
    # (orthographic size 5 over 320 rows), the screen's centre column 284 at the camera's x.
    python3 - "$here/demos" "$work/output.txt" "$work/last.png" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[1])
from png import read_png
text = open(sys.argv[2], encoding="utf-8", errors="replace").read()
def fail(why):
    sys.exit("FirstBattleSession: " + why)
def lines(pattern):
    return [m.groups() for m in re.finditer(r"^BattleSessionLog: ([0-9.]+) s: " + pattern + "$", text, re.M)]
setup = lines(r"Brute\(Clone\) set up with (\d+) hit points at x (-?[0-9.]+)")
if len(setup) != 1 or setup[0][1:] != ("1000", "100.00"):
    fail("the brute's set-up: %s" % setup)
chases = lines(r"Brute\(Clone\) chases at distance ([0-9.]+)")
if not chases or not 15.0 < float(chases[0][1]) <= 16.0:
    fail("the brute did not start its chase as the hero came within 16: %s" % chases)
attacks = lines(r"Brute\(Clone\) attacks at distance ([0-9.]+), x (-?[0-9.]+)")
if not attacks or not 3.0 < float(attacks[0][1]) < 5.0 or float(attacks[0][0]) < float(chases[0][0]):
    fail("the brute's first attack was not in its far band after the chase: %s" % attacks)
takes = lines(r"Brute\(Clone\) takes (\d+) at distance [0-9.]+: hp (-?\d+) of (\d+), bar ([0-9.]+)")
if not takes:
    fail("no strike of the hero reached the brute")
hp = 1000
for _, damage, left, maximum, bar in takes:
    hp -= 100
    if (int(damage), int(left), int(maximum)) != (100, hp, 1000) or abs(float(bar) - hp / 1000.0) > 0.005:
        fail("a strike took %s to %s of %s (bar %s), not 100 to %d" % (damage, left, maximum, bar, hp))
heroes = [int(m[0]) for m in re.findall(r"hero x -?[0-9.]+, camera -?[0-9.]+ -?[0-9.]+, hp (\d+) of (30000)", text)]
# The enemies' blows at level 1 (the level's damage base 20 x the enemy's factor): the slime 15, the bat 25,
# the brute 100; a critical blow 1.5 times, to the nearest (halves to even). A summary second may hold three.
import itertools
blows = {15, 25, 100, 22, 38, 150}
sums = {sum(c) for n in (1, 2, 3) for c in itertools.combinations_with_replacement(sorted(blows), n)}
drops = [a - b for a, b in zip(heroes, heroes[1:]) if a != b]
if not drops or any(d not in sums for d in drops):
    fail("the hero's hit points fell by %s, not by the enemies' blows" % drops)
print("FirstBattleSession: the brute chased from %s, attacked from %s, took %d strikes down to %d of 1000; the hero took %d"
      % (chases[0][1], attacks[0][1], len(takes), hp, 30000 - heroes[-1]))
cameras = [float(c) for c in re.findall(r"camera (-?[0-9.]+) -?[0-9.]+, hp", text)]
if abs(cameras[-1] - cameras[-2]) > 0.05:
    fail("the camera did not come to rest (%s)" % cameras[-3:])
brute = float(attacks[-1][2])
width, height, pixel = read_png(sys.argv[3])
assert (width, height) == (568, 320), "%dx%d" % (width, height)
left = 284 + (brute - 1.2 - cameras[-1]) * 32
right = left + 76.8 * hp / 1000.0
def red(x, top):
    r, g, b, _ = pixel(x, height - 1 - top)
    return r > 170 and g < 110 and b < 110
rows = [top for top in range(30, 160) if sum(red(x, top) for x in range(int(left) + 2, int(right) - 1)) > 0.8 * (right - left - 3)]
if not rows:
    fail("no hit-point bar's fill at columns %.1f to %.1f" % (left, right))
band = rows[len(rows) // 2]
cols = [x for x in range(int(left) - 12, int(left + 76.8) + 12) if red(x, band)]
print("FirstBattleSession: the brute's bar fills columns %d to %d in row %d, expected %.1f to %.1f (%d of 1000)" % (cols[0], cols[-1], band, left, right, hp))
if abs(cols[0] - left) > 3 or abs(cols[-1] - right) > 3:
    fail("the bar's fill does not end where the brute's hit points put it")
PYTHON
    grep -qxF "$(printf 'i\tbattle.BattlesStarted\t1')" "$prefs" || fail "the save does not count the battle"
    echo "FirstBattleSession: the save counts the battle"
    # The fight's save gives the hero a strike of 250, so that the boss's 1800 hit points fall within the
    # stage's time limit of 180 s.
    rm -rf "$home" && mkdir -p "$(dirname "$prefs")" || exit 2
    printf 'i\tbattle.TutorialDone\t1\ni\tsession.HeroStrike\t250\n' > "$prefs" || exit 2
    script="$walk ticks:200 $fight ticks:60"
    output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCREEN=568x320@1 \
              VORNA_HEADLESS_SCRIPT="$script terminate" timeout 280 "$player" 2>&1)"
    status=$?
    printf '%s\n' "$output" > "$work/fight.txt"
    [ "$status" -eq 0 ] || { tail -n 40 "$work/fight.txt"; fail "the fight's exit status $status"; }
    for line in "Exception" "is not built yet" "is refused" "corrupted"; do
      if grep -qF -- "$line" "$work/fight.txt"; then grep -m3 -B2 -A8 -F -- "$line" "$work/fight.txt"; fail "unexpected output in the fight: $line"; fi
    done
    python3 - "$work/fight.txt" "$here/../../content/tables/items.csv" <<'PYTHON' || exit 1
import itertools, re, sys
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
item_ids = {int(line.split(",")[0]) for line in open(sys.argv[2], encoding="utf-8").read().splitlines()[1:] if line}
def fail(why):
    sys.exit("FirstBattleSession: the fight: " + why)
def lines(pattern):
    return [m.groups() for m in re.finditer(r"^BattleSessionLog: ([0-9.]+) s: " + pattern + "$", text, re.M)]
# The first wave: two slimes (150 hit points: the level's 100 x 1.5), the bat (250) and the brute (1000), each
# struck down 250 at a time (the fight's strike), its bar at the share left, and dead at 0 or below.
kinds = {"Slime": 150, "Bat": 250, "Brute": 1000}
set_up = lines(r"(\w+)\(Clone\) set up with (\d+) hit points at x (-?[0-9.]+)")
# (The first four set up; once the boss nears, the radar's flank pairs bring more.)
wave1 = [(n, int(h)) for _, n, h, x in set_up if n in kinds][:4]
if sorted(wave1) != sorted([("Slime", 150), ("Slime", 150), ("Bat", 250), ("Brute", 1000)]):
    fail("the first wave was %s" % wave1)
for name, full in kinds.items():
    takes = lines(name + r"\(Clone\) takes (\d+) at distance [0-9.]+: hp (-?\d+) of (\d+), bar ([0-9.]+)")
    if not takes:
        fail("the %s took no strike" % name)
    for _, damage, hp, maximum, bar in takes:
        if int(damage) != 250 or int(maximum) != full or (int(hp) - full) % 250 != 0 or abs(float(bar) - max(0, int(hp)) / full) > 0.005:
            fail("a strike on the %s: %s to %s of %s, bar %s" % (name, damage, hp, maximum, bar))
deaths = lines(r"(\w+)\(Clone\) dies at x (-?[0-9.]+)")
# The first wave's four fall (the radar's flank pairs, which come once the boss nears, fall beside them).
fallen = [n for _, n, _ in deaths]
if any(fallen.count(n) < [w for w, _ in wave1].count(n) for n in kinds) or any(n not in kinds and n != "Boss" for n in fallen) or fallen.count("Boss") != 1:
    fail("the deaths were %s" % deaths)
SUMMARY = re.compile(r"wave (\d+), kills (\d+), coins earned (\d+), drops \d+, enemies (\d+)$", re.M)
rows = [tuple(int(g) for g in m.groups()) for m in SUMMARY.finditer(text)]
after = [r for r in rows if r[1] >= 4 and r[0] == 2]
if not after:
    fail("the second wave did not follow the first one's four kills: %s" % rows[-3:])
# Coins: a kill's coins are the level's coin base 3 x the enemy's coin factor (slime 2, bat 3, brute 8); the
# coins earned at the clear are the sum of some of the fallen enemies' (those the hero picked up). The
# result's gold count then moves them into the saved gold, so the later rows show none.
cleared = re.findall(r"the stage is cleared; coins earned (\d+), kills \d+$", text, re.M)
coins = int(cleared[-1]) if cleared else after[-1][2]
value = {"Slime": 6, "Bat": 9, "Brute": 24}
possible = {0}
for n in fallen:
    possible |= {p + value.get(n, 0) for p in possible}
if coins not in possible or coins == 0:
    fail("the coins earned, %d, are no sum of the fallen enemies' coins" % coins)
# The second wave: the boss alone (1800 hit points: 100 x 18) on its slot at x 180, chasing within its sight
# of 24 and attacking within 10.
boss = [(h, x) for _, n, h, x in set_up if n == "Boss"]
if boss != [("1800", "180.00")]:
    fail("the boss's set-up: %s" % boss)
chases = lines(r"Boss\(Clone\) chases at distance ([0-9.]+)")
attacks = lines(r"Boss\(Clone\) attacks at distance ([0-9.]+), x (-?[0-9.]+)")
if not chases or not 23.0 < float(chases[0][1]) <= 24.0 or not attacks or not float(attacks[0][1]) < 10.0:
    fail("the boss did not chase within 24 and attack within 10: %s %s" % (chases[:1], attacks[:1]))
# The boss struck down 250 at a time from 1800 to its death (eight strikes), and the stage cleared after it.
takes = [int(h) for _, d, h in lines(r"Boss\(Clone\) takes (\d+) at distance [0-9.]+: hp (-?\d+) of 1800, bar [0-9.]+")]
if takes != list(range(1550, -201, -250)):
    fail("the boss's hit points after the strikes: %s" % takes)
died = float([t for t, n, _ in deaths if n == "Boss"][0])
cleared = lines(r"the stage is cleared; coins earned (\d+), kills (\d+)")
if len(cleared) != 1 or float(cleared[0][0]) < died:
    fail("the stage did not clear once after the boss's death at %.2f s: %s" % (died, cleared))
# A boss drops an item every time (never coins or nothing): one of the item table's, where it fell.
boss_x = [x for _, n, x in deaths if n == "Boss"][0]
items = [(float(t), int(i), x) for t, i, x in lines(r"item (\d+) dropped at x (-?[0-9.]+)")]
if not any(abs(t - died) < 0.05 and x == boss_x and i in item_ids for t, i, x in items):
    fail("the boss dropped no item of the item table where it fell at x %s: %s" % (boss_x, items))
if "battle is lost" in text:
    fail("the battle was lost")
print("FirstBattleSession: the fight: the first wave's four fell (%s), %d coins earned, the second wave's boss chased from %s and attacked from %s;"
      " it died at %.2f s dropping item %d, and the stage cleared at %s s with %s kills"
      % (", ".join("%s at x %s" % (n, x) for _, n, x in deaths), coins, chases[0][1], attacks[0][1], died,
         [i for t, i, x in items if abs(t - died) < 0.05][0], cleared[0][0], cleared[0][2]))
PYTHON
    # The clear opens the next stage in the save (the checked store's row and its checksum beside it).
    grep -qxF "$(printf 'i\tgs.Unlocked0\t102')" "$prefs" && grep -qE "^s	gs\.Unlocked0\.chk	[0-9a-f]{32}$" "$prefs" \
      || fail "the save does not open stage 102 after the clear"
    echo "FirstBattleSession: the save opens stage 102"
    # The results after the clear: the gold the battle earned saved (the save held none before), the boss's
    # item in the owned equipment, once, and the experience of the kills; each checked value beside its
    # checksum in the game state's checked store.
    python3 - "$work/fight.txt" "$prefs" <<'PYTHON' || exit 1
import re, sys
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
save = {}
for line in open(sys.argv[2], encoding="utf-8").read().splitlines():
    kind, key, value = (line.split("\t", 2) + ["", ""])[:3]
    save[key] = value
def fail(why):
    sys.exit("FirstBattleSession: the save after the fight: " + why)
def checked(key):
    if key not in save or not re.fullmatch(r"[0-9a-f]{32}", save.get(key + ".chk", "")):
        fail("%s is not in the checked store: %s" % (key, save.get(key)))
    return save[key]
coins = int(re.findall(r"the stage is cleared; coins earned (\d+), kills \d+$", text, re.M)[0])
if int(checked("gs.Gold0")) != coins:
    fail("the gold saved is %s, not the %d coins the battle earned" % (save.get("gs.Gold0"), coins))
boss_item = int(re.findall(r"^BattleSessionLog: [0-9.]+ s: item (\d+) dropped at x", text, re.M)[-1])
# The owned equipment's three tables (weapons, armour, accessories): the item's kind picks its table.
owned = [i for k in ("gs.Table1", "gs.Table2", "gs.Table3") for i in re.findall(r'Item="(\d+)"', save.get(k, ""))]
if owned.count(str(boss_item)) != 1:
    fail("the owned equipment holds the boss's item %d %d times: %s" % (boss_item, owned.count(str(boss_item)), owned))
if int(checked("gs.Experience0")) <= 0:
    fail("no experience was saved")
print("FirstBattleSession: the save holds the %d gold earned, the boss's item %d once among the owned equipment, and %s experience"
      % (coins, boss_item, save["gs.Experience0"]))
PYTHON
    ;;
  window)
    command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "FirstBattleSession: no Xvfb or xdotool: skipped"; exit 77; }
    mkdir -p "$work/screen"
    virtual_display_start "$work" || { echo "FirstBattleSession: $virtual_display_fault: skipped"; exit 77; }
    trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
    log="$work/window.txt"
    env -u WAYLAND_DISPLAY VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_PLATFORM=sdl VORNA_SDL_WINDOW=1136x640 \
        VORNA_SDL_FRAMES=36000 "$player" >"$log" 2>&1 &
    run=$!
    stop() { kill "$run" 2>/dev/null; wait "$run" 2>/dev/null; }
    window="$(virtual_display_window '^Vorna$' "$run")"
    [ -n "$window" ] || { stop; fail "no window named Vorna appeared"; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # A click at a point of the 568 x 320 layout, in the window's pixels (twice that), the button held a
    # tenth of a second so that a frame sees it down.
    click() { xdotool mousemove --window "$window" $(($1 * 2)) $(($2 * 2)) mousedown 1 && sleep 0.1 && xdotool mouseup 1; }
    . "$here/WindowWalk.sh"
    window_await "^SoundManager: level loaded at [0-9.]+: Title" 900 || {
      stop; grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log" || { echo "FirstBattleSession: no OpenGL ES context here: skipped"; exit 77; }
      tail -n 30 "$log"; fail "the title did not open in the window"; }
    # The title's language, name and START, the loading screen's tips, the menu's battle button, the opening.
    why="$(window_walk "^BattleSessionLog: .* the hero strikes for 100")" || { stop; tail -n 30 "$log"; fail "$why"; }
    # The drag: down on the joystick, right, held until the hero has run past x 32 (the log's summaries, one a
    # second); then the attack button clicked, and the window closed once two summaries after the last click
    # find the hero where it stopped (the log's checks want its run, its stop and the camera at rest).
    xdotool mousemove --window "$window" 88 550 mousedown 1; sleep 0.3
    xdotool mousemove --window "$window" 118 550; sleep 0.2
    xdotool mousemove --window "$window" 208 550
    window_await "^BattleSessionLog: [0-9.]+ s: hero x (3[2-9]|[4-9][0-9]|[1-9][0-9][0-9])\\." 150 || {
      xdotool mouseup 1; stop; tail -n 30 "$log"; fail "the joystick did not run the hero past x 32"; }
    xdotool mouseup 1; sleep 0.5
    for strike in 1 2 3 4 5 6; do xdotool mousemove --window "$window" 1038 550 click 1; sleep 0.5; done
    summaries() { grep -oE "^BattleSessionLog: [0-9.]+ s: hero x -?[0-9.]+" "$log"; }
    before="$(summaries | wc -l)" waited=0
    until [ "$(summaries | wc -l)" -ge $((before + 2)) ] && [ "$(summaries | tail -n 2 | sed 's/.* //' | uniq | wc -l)" = 1 ]; do
      sleep 0.1; waited=$((waited + 1))
      [ "$waited" -lt 150 ] || { stop; tail -n 30 "$log"; fail "the hero did not come to rest after the strikes"; }
    done
    python3 "$here/CloseWindow.py" "${DISPLAY#:}" "$window" || { stop; fail "the close message could not be sent"; }
    timeout 60 tail --pid="$run" -f /dev/null || { stop; fail "the player did not end when its window was closed"; }
    if grep -qF -- "Exception" "$log"; then grep -m3 -A8 -F Exception "$log"; fail "a script failed"; fi
    check_log "$log" window || exit 1
    ;;
  *) fail "unknown case $case" ;;
esac
