#!/usr/bin/env bash
# Stage 1-1 played as a new player plays it, in the player on the sample data (the tests' first-battle data
# lays its session log "BattleSessionLog" over it; the save's "session.GameHero" 1 keeps the hero the game
# readies: a new game's strike, critical chance and 1000 hit points): from the title by taps (BattleWalk.sh) to
# the battle, 568 x 320 at one pixel a point on the virtual clock, one frame in 60 drawn.
#   strikes: touches that only walk (the joystick), strike (the attack button) and jump (the jump button): the
#            hero runs to each of the first wave's enemies in turn and strikes in pairs (two strikes, then a rest,
#            so no third strike lunges it past its foe) facing ahead, with a glance back between pairs; on to the
#            second section and the boss, struck in pairs, stepping back and in between. Checked from the log:
#            every strike takes the hero's strike as the game computes it (its "battle attack" line), or a
#            critical strike (x 1.3, a new game's critical damage), from the enemy's hit points, and the bar
#            shows the share left; the wave's four and the boss fall; the stage clears once, within the wave
#            row's time limit, with no potion and no revive: at least two stars (3 within the target time, else
#            2, without a potion); from the save: the stage's best rating of the clear. Then the session's
#            opening alone, ended just after its first hit: the slime's bar, read back from the last frame,
#            stands above the slime with its red fill at the share of the hit points the log gives, and the
#            hit's number (the damage popup) is drawn between the bar and the slime.
#   skills:  the same session with every strike pair replaced by presses of the four skill slots and no jump,
#            played past the time limit: the stage does not clear (the clock runs out or the hero falls), and
#            for a reason the log names: the presses played the skill (its strikes landed on the wave) and an
#            enemy the stage needs felled stands at the end with the hit points its last hit left it (or all
#            of them: the boss, or the wave's last enemy before the boss comes).
#   window:  the opening in a window (SDL back end, 1136 x 640) on a virtual X server, from the title by mouse
#            clicks: the joystick dragged right and let go, the slime let come, the attack button clicked; from
#            the log the slime's hit taking the strike, and from the server's screen dump the slime's bar
#            above it, filled at a share of its hit points the log gives.
# Usage: StrikesClearFirstStage.sh <player> <data folder> <first-battle data folder> <work folder> <case>. Exit
# status 77 (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/VirtualDisplay.sh"
player="$1" data="$2" test_data="$3" work="$4" case="$5"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { echo "StrikesClearFirstStage: $*"; exit 1; }

. "$here/BattleWalk.sh"

bundle="$work/bundle" home="$work/home"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
mkdir -p "$bundle/Data" "$(dirname "$prefs")" || exit 2
cp -Rl "$data/." "$bundle/Data/" && cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
printf 'i\tbattle.TutorialDone\t1\ni\tsession.GameHero\t1\n' > "$prefs" || exit 2

# The on-screen controls of the 568 x 320 HUD: the joystick's base, the attack and jump buttons, the four
# skill slots.
stick_y=275 attack="519:275" jump_button="462:289"
skill_slots="384:289 393:233 449:230 454:170"

# The session's touches, appended in place ($fight). `run <dx> <ticks>`: the knob dragged dx points from the
# base and held. `pair <rest>`: two presses of the attack button (the second queues the next strike while
# the first plays), then a rest longer than the combo's window, so no third strike (which lunges) follows.
fight=""
run() { local x0=$(( $1 > 0 ? 44 : 74 )); fight+=" touch:began:1:$x0:$stick_y ticks:2 touch:moved:1:$(( x0 + $1 / 2 )):$stick_y ticks:2 touch:moved:1:$(( x0 + $1 )):$stick_y ticks:$2 touch:ended:1:$(( x0 + $1 )):$stick_y ticks:4"; }
strike_pair() { fight+=" touch:began:2:$attack ticks:6 touch:ended:2:$attack ticks:12 touch:began:3:$attack ticks:6 touch:ended:3:$attack ticks:$1"; }
skill_presses() {
  local slot id=2
  for slot in $skill_slots; do fight+=" touch:began:$id:$slot ticks:3 touch:ended:$id:$slot ticks:3"; id=$((id + 1)); done
  fight+=" ticks:$1"
}
pair() { if [ "$case" = skills ]; then skill_presses "$1"; else strike_pair "$1"; fi; }
# A wave enemy's fight: pairs ahead, one behind after a glance back.
block() { local k; for ((k = 0; k < $1; k++)); do pair 40; pair 40; run -60 1; pair 40; run 60 1; done; }
# The first wave: the two slimes, the bat and the brute, 20 apart; each comes to the hero once it is in sight.
run 60 200; block 3; run 60 140; block 3; run 60 140; block 4; run 60 140; block 4
# Into the second section and up to the boss; then pairs, a step back and one in.
run 60 360; run 60 100
for ((k = 0; k < 60; k++)); do pair 30; run -60 3; run 60 3; done
fight="${fight# }"
# The opening, to the first glance back (the strikes case's picture): the run and the first two pairs.
opening="${fight%% touch:began:1:74:$stick_y *}"
if [ "$case" = window ]; then
  command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "StrikesClearFirstStage: no Xvfb or xdotool: skipped"; exit 77; }
  mkdir -p "$work/screen"
  virtual_display_start "$work" || { echo "StrikesClearFirstStage: $virtual_display_fault: skipped"; exit 77; }
  trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
  log="$work/window.txt"
  env -u WAYLAND_DISPLAY VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_PLATFORM=sdl VORNA_SDL_WINDOW=1136x640 \
      VORNA_SDL_FRAMES=36000 "$player" >"$log" 2>&1 &
  run=$!
  stop() { kill "$run" 2>/dev/null; wait "$run" 2>/dev/null; }
  window="$(virtual_display_window '^Vorna$' "$run")"
  [ -n "$window" ] || { stop; fail "no window named Vorna appeared"; }
  eval "$(xdotool getwindowgeometry --shell "$window")"
  await() { window_await "$@"; }
  # A click at a point of the 568 x 320 layout, in the window's pixels (twice that).
  click() { xdotool mousemove --window "$window" $(($1 * 2)) $(($2 * 2)) mousedown 1 && sleep 0.1 && xdotool mouseup 1; }
  . "$here/WindowWalk.sh"
  await "^SoundManager: level loaded at [0-9.]+: Title" 900 || {
    stop; grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log" || { echo "StrikesClearFirstStage: no OpenGL ES context here: skipped"; exit 77; }
    tail -n 30 "$log"; fail "the title did not open in the window"; }
  # The title's language, name and START, the loading screen's tips, the menu's battle button, the opening.
  why="$(window_walk "^BattleSessionLog: .* the game's hero strikes for")" || { stop; tail -n 30 "$log"; fail "$why"; }
  # The joystick dragged right and held until the first slime sees the hero, let go; the slime comes to it;
  # then the attack button clicked until a hit lands.
  xdotool mousemove --window "$window" 88 550 mousedown 1; sleep 0.2
  xdotool mousemove --window "$window" 148 550; sleep 0.1
  xdotool mousemove --window "$window" 208 550
  await "^BattleSessionLog: .* Slime\(Clone\) chases at distance" 100 || true
  xdotool mouseup 1
  await "^BattleSessionLog: .* Slime\(Clone\) attacks at distance" 100 || true
  # On a loaded machine the drag is held longer and the hero may run past the slime: every sixth miss the
  # joystick is nudged the other way (left, then right), turning the hero about.
  # Each click is a short tap: the press strikes at once, even one that a loaded machine's long frame sees only
  # as begun and ended; a longer hold repeats the attack, and a second strike before the screen dump could fell
  # the slime and take its bar away.
  # Each tap waits for the hit or for the game's next summary line (a second of game time, however long the
  # machine takes for it): the taps count the battle's time, 45 s of it at most.
  turn=-40 hit="^BattleSessionLog: .* Slime\(Clone\) takes" summary="^BattleSessionLog: [0-9.]+ s: hero x "
  for strike in $(seq 45); do
    summaries="$(grep -cE "$summary" "$log")"
    xdotool mousemove --window "$window" 1038 550 mousedown 1; sleep 0.1; xdotool mouseup 1
    waited=0
    until grep -qE "$hit" "$log" || [ "$(grep -cE "$summary" "$log")" -gt "$summaries" ]; do
      kill -0 "$run" 2>/dev/null || break
      sleep 0.1; waited=$((waited + 1))
      [ "$waited" -lt 600 ] || break
    done
    grep -qE "$hit" "$log" && break
    kill -0 "$run" 2>/dev/null || { tail -n 30 "$log"; fail "the player ended during the strikes"; }
    [ "$waited" -lt 600 ] || { stop; tail -n 30 "$log"; fail "the battle's summaries stopped during the strikes"; }
    if [ $((strike % 6)) -eq 0 ]; then
      xdotool mousemove --window "$window" 88 550 mousedown 1; sleep 0.1
      xdotool mousemove --window "$window" $((88 + turn)) 550; sleep 0.15
      xdotool mouseup 1; turn=$((-turn))
    fi
  done
  # The strike's line ("Take this!") stands over the hero for 1.5 s, and with the slime close its bubble can
  # hide the slime's bar as the slime bobs: screen dumps every 50 ms for a second after the hit, one of which
  # must show the bar (the combo's next strike may fell the slime within that second, and take its bar away).
  dumps=""
  for shot in $(seq 20); do
    sleep 0.05
    cp "$work/screen/Xvfb_screen0" "$work/hit-$shot.xwd"
    dumps="$dumps${dumps:+,}$work/hit-$shot.xwd"
  done
  python3 "$here/CloseWindow.py" "${DISPLAY#:}" "$window" || { stop; fail "the close message could not be sent"; }
  timeout 60 tail --pid="$run" -f /dev/null || { stop; fail "the player did not end when its window was closed"; }
  if grep -qF -- "Exception" "$log"; then grep -m3 -A8 -F Exception "$log"; fail "a script failed"; fi
  python3 - "$log" "$dumps" "$here" "$X" "$Y" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[3])
from TitleFrame import read_xwd
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
def fail(why):
    sys.exit("StrikesClearFirstStage: window: " + why)
# The log writes the bar's share to two decimals, rounded: half a step off, and a hair for the float's own.
BAR_STEP = 0.005 + 1e-9
attack = re.findall(r"^PlayerStats: battle attack (\d+)$", text, re.M)
takes = re.findall(r"^BattleSessionLog: [0-9.]+ s: Slime\(Clone\) takes (\d+) at distance [0-9.]+: hp (-?\d+) of (\d+), bar (-?[0-9.]+)", text, re.M)
if not attack:
    fail("the battle's attack was never logged")
if not takes:
    fail("no strike reached the slime in the window: %s" % re.findall(r"^BattleSessionLog: .* takes .*$", text, re.M))
strike = int(attack[-1])
for damage, hp, full, bar in takes:
    if int(damage) not in (strike, int(strike * 1.3)) or abs(float(bar) - max(0, int(hp)) / int(full)) > BAR_STEP:
        fail("a strike took %s to %s of %s (bar %s), not the strike of %d" % (damage, hp, full, bar, strike))
shares = {1.0} | {max(0, int(hp)) / int(full) for _, hp, full, _ in takes}
def red(p):
    return p[0] > 200 and p[1] < 80 and p[2] < 80
def slime(p):
    return p[0] < 80 and p[1] > 170 and 150 < p[2] < 200
# The fill's full width: 60 design units of a 25th of a unit, at 64 pixels a unit in the window.
full = 60 * 0.04 * 64
def slime_bars(path):
    width, height, pixel = read_xwd(path, int(sys.argv[4]), int(sys.argv[5]), 1136, 640)
    bars = []
    for top in range(40, 400, 2):
        reds = [x for x in range(0, width, 2) if red(pixel(x, top))]
        if len(reds) >= 3 and reds[-1] - reds[0] + 2 == 2 * len(reds) and 2 * len(reds) < full + 4:
            bars.append((top, reds[0], 2 * len(reds)))
    found = []
    for top, left, filled in bars:
        body = [t for t in range(40, 400, 2) if any(slime(pixel(x, t)) for x in range(int(left), min(width, int(left + full)), 2))]
        if body and top < min(body) and any(abs(filled / full - s) < 0.05 for s in shares):
            found.append((top, left, filled, min(body)))
    return bars, found
for path in sys.argv[2].split(","):
    bars, found = slime_bars(path)
    if found:
        break
else:
    fail("no slime's bar above it at a share of %s in any screen dump of the second after the hit (red runs of the last %s)"
         % (sorted(shares), bars[:6]))
top, left, filled, body = found[len(found) // 2]
print("StrikesClearFirstStage: window: %d strikes took %s; the slime's bar above it (row %d, the slime from row %d), filled %d of %.1f pixels"
      % (len(takes), [t[0] for t in takes], top, body, filled, full))
PYTHON
  exit 0
fi
# The skills' session plays on past the time limit.
[ "$case" = skills ] && fight="$fight ticks:4000"

# Only the touches the case allows: the joystick, and the attack and jump buttons or the skill slots.
python3 - "$case" "$fight" "$stick_y" "$attack $jump_button" "$skill_slots" <<'PYTHON' || exit 1
import sys
case, fight, stick_y, buttons, skills = sys.argv[1], sys.argv[2].split(), sys.argv[3], sys.argv[4].split(), sys.argv[5].split()
allowed = buttons if case == "strikes" else skills
for event in fight:
    if event.startswith("touch:"):
        _, phase, touch, x, y = event.split(":")
        if touch == "1":
            if y != stick_y or not 0 <= int(x) <= 140:
                sys.exit("StrikesClearFirstStage: a touch off the joystick: " + event)
        elif x + ":" + y not in allowed:
            sys.exit("StrikesClearFirstStage: a touch the %s session may not make: %s" % (case, event))
print("StrikesClearFirstStage: %s: %d touches, all on the joystick and the %s" %
      (case, sum(e.startswith("touch:began") for e in fight), "attack and jump buttons" if case == "strikes" else "skill slots"))
PYTHON

script="$walk ticks:200 $fight ticks:900 terminate"
output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCREEN=568x320@1 \
          VORNA_HEADLESS_DRAW_EVERY=60 VORNA_HEADLESS_PNG="$work/last.png" VORNA_HEADLESS_SCRIPT="$script" timeout 280 "$player" 2>&1)"
status=$?
printf '%s\n' "$output" > "$work/output.txt"
if [ "$status" -ne 0 ]; then
  grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$work/output.txt" || { echo "StrikesClearFirstStage: no OpenGL ES context here: skipped"; exit 77; }
  tail -n 40 "$work/output.txt"; fail "exit status $status"
fi
for line in "Exception" "is not built yet" "is refused" "corrupted"; do
  if grep -qF -- "$line" "$work/output.txt"; then grep -m3 -B2 -A8 -F -- "$line" "$work/output.txt"; fail "unexpected output: $line"; fi
done

python3 - "$case" "$work/output.txt" "$prefs" "$here/../../content/tables/waves.csv" <<'PYTHON' || exit 1
import re, sys
case, log, prefs, waves = sys.argv[1:5]
text = open(log, encoding="utf-8", errors="replace").read()
# The log writes the bar's share to two decimals, rounded: half a step off, and a hair for the float's own
# (a Brute at 615 of 1000 shows "0.62").
BAR_STEP = 0.005 + 1e-9
def fail(why):
    sys.exit("StrikesClearFirstStage: %s: %s" % (case, why))
def lines(pattern):
    return [m.groups() for m in re.finditer(r"^BattleSessionLog: ([0-9.]+) s: " + pattern + "$", text, re.M)]
# The hero as the game readies it: its strike from the stats' own line, a new game's 1000 hit points.
attack = re.findall(r"^PlayerStats: battle attack (\d+)$", text, re.M)
ready = lines(r"the game's hero strikes for (\d+) \(critical per mille (\d+)\) and has (\d+) hit points")
if not attack or not ready or ready[0][1] != attack[-1] or ready[0][3] != "1000" or int(attack[-1]) <= 0:
    fail("the hero was not the game's own: %s %s" % (attack, ready))
strike = int(attack[-1])
# Stage 101's wave row (the sample data's table): its target time and time limit.
header, *rows = [line.split(",") for line in open(waves, encoding="utf-8").read().splitlines() if line]
row = dict(zip(header, next(r for r in rows if r[0] == "1011")))
target, limit = float(row["targetTime"]), float(row["timeLimit"])
# Each hit: the strike, or a critical strike (x 1.3, truncated); the enemy's hit points down by it, the bar at
# the share left.
takes = lines(r"(\w+)\(Clone\) takes (\d+) at distance [0-9.]+: hp (-?\d+) of (\d+), bar ([0-9.]+)")
allowed = {strike, int(strike * 1.3)}
# (Enemies of one kind may stand side by side: a hit comes off one of the kind's living ones, or a fresh one.)
alive = {}
for _, name, damage, hp, full, bar in takes:
    damage, hp, full = int(damage), int(hp), int(full)
    if damage not in allowed:
        fail("a hit on the %s took %d, not a strike's %s" % (name, damage, sorted(allowed)))
    living = alive.setdefault(name, [])
    before = next((h for h in living + [full] if h - damage == hp), None)
    if before is None or abs(float(bar) - max(0, hp) / full) > BAR_STEP:
        fail("a hit on the %s took %d to %d of %d (bar %s) from none of %s" % (name, damage, hp, full, bar, living + [full]))
    if before in living:
        living.remove(before)
    if hp > 0:
        living.append(hp)
deaths = [n for _, n, _ in lines(r"(\w+)\(Clone\) dies at x (-?[0-9.]+)")]
cleared = lines(r"the stage is cleared; coins earned (\d+), kills (\d+)")
clock = lines(r"the battle's clock at the clear: ([0-9.]+) s run, (-?[0-9.]+) s left, target ([0-9.]+) s; potions used (\d+), revives used (\d+)")
unwon = lines(r"the battle ends unwon: time up (\w+), hero down (\w+), ([0-9.]+) s run, (-?[0-9.]+) s left; potions used (\d+), revives used (\d+)")
if case == "strikes":
    if not takes or sum(1 for t in takes if t[1] == "Boss") < 10:
        fail("the strikes did not wear the boss down: %d hits" % len(takes))
    for name in ("Slime", "Bat", "Brute", "Boss"):
        if name not in deaths:
            fail("the %s did not fall: %s" % (name, deaths))
    if len(cleared) != 1 or len(clock) != 1 or unwon:
        fail("the stage did not clear once: %s %s %s" % (cleared, clock, unwon))
    run_s, left_s, target_s, potions, revives = float(clock[0][1]), float(clock[0][2]), float(clock[0][3]), int(clock[0][4]), int(clock[0][5])
    if abs(target_s - target) > 0.01 or run_s > limit or left_s <= 0:
        fail("the clear came after %.2f s of the %.0f s limit (%.2f left, target %.2f)" % (run_s, limit, left_s, target_s))
    if potions or revives:
        fail("the clear used %d potions and %d revives" % (potions, revives))
    stars = 3 if run_s <= target else 2
    # The save: the stage's best rating for the clear (stage 101, tier 1).
    save = open(prefs, encoding="utf-8").read()
    best = re.search(r'^s\tgs\.Table5\t<Rows><Row Stage="101" Tier1="(\d+)"', save, re.M)
    if not best or int(best.group(1)) != stars:
        fail("the save's rating of stage 101 is %s, not the clear's %d stars" % (best and best.group(1), stars))
    print("StrikesClearFirstStage: strikes: %d hits of %s, the wave and the boss down; cleared after %.2f s of %.0f with no potion or revive: %d stars, saved"
          % (len(takes), sorted({int(t[2]) for t in takes}), run_s, limit, stars))
else:
    if cleared or clock or "Boss" in deaths:
        fail("the skills alone cleared the stage: %s %s" % (cleared, deaths))
    if not unwon:
        fail("the battle did not end: %s" % text[-2000:])
    # Why it did not clear: the skill's strikes landed (the presses reached the game), and an enemy the stage
    # needs felled stands: the boss with the hit points its last hit left, or, before the boss came, a wave
    # enemy that was never felled.
    if not takes:
        fail("no skill's strike landed: the presses did nothing")
    set_up = lines(r"(\w+)\(Clone\) set up with (\d+) hit points at x (-?[0-9.]+)")
    standing = {}
    for _, name, full, _ in set_up:
        standing.setdefault(name, []).append(int(full))
    for name in deaths:
        if standing.get(name):
            standing[name].pop()
    for name, living in alive.items():
        if standing.get(name) and living:
            standing[name] = sorted(living + standing[name][len(living):])
    needed = ["Boss"] if "Boss" in standing else [n for n in standing if standing[n]]
    stands = [(n, hp) for n in needed for hp in standing.get(n, []) if hp > 0]
    if not stands:
        fail("no enemy the stage needs stands, yet it did not clear: %s" % standing)
    print("StrikesClearFirstStage: skills: the stage did not clear (time up %s, hero down %s after %s s): %d skill hits landed, "
          "and %s standing" % (unwon[0][1], unwon[0][2], unwon[0][3], len(takes),
                               ", ".join("the %s with %d hit points" % s for s in stands)))
PYTHON
[ "$case" = strikes ] || exit 0

# The first hit on screen: the opening played alone on a new game's save, its last frame read back.
mkdir -p "$work/home-opening/Library/Preferences" || exit 2
printf 'i\tbattle.TutorialDone\t1\ni\tsession.GameHero\t1\n' > "$work/home-opening/Library/Preferences/com.vorna.player.defaults" || exit 2
output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$work/home-opening" VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCREEN=568x320@1 \
          VORNA_HEADLESS_DRAW_EVERY=60 VORNA_HEADLESS_PNG="$work/first-hit.png" VORNA_HEADLESS_SCRIPT="$walk ticks:200 $opening terminate" \
          timeout 120 "$player" 2>&1)"
printf '%s\n' "$output" > "$work/opening.txt"
python3 - "$work/opening.txt" "$work/first-hit.png" "$here/demos" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[3])
from png import read_png
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
def fail(why):
    sys.exit("StrikesClearFirstStage: the first hit: " + why)
takes = re.findall(r"^BattleSessionLog: [0-9.]+ s: Slime\(Clone\) takes (\d+) at distance [0-9.]+: hp (-?\d+) of (\d+), bar", text, re.M)
if len(takes) != 1:
    fail("the opening's strikes hit %d times, not once: %s" % (len(takes), takes))
share = int(takes[0][1]) / int(takes[0][2])
width, height, pixel = read_png(sys.argv[2])
def at(x, top):
    return pixel(x, height - 1 - top)[:3]
def red(p):
    return p[0] > 200 and p[1] < 80 and p[2] < 80
def dark(p):
    return max(p) < 48
def slime(p):
    return p[0] < 80 and p[1] > 170 and 150 < p[2] < 200
# The slime on screen (its teal fill), then its bar: the rows above it, within a bar's width of it, holding
# one run of red fill from the bar's left edge. The fill's full width: 60 design units of the enemy's root (a
# 25th of a unit) at 32 pixels a unit (the battle camera's 10 units over 320 pixels).
full = 60 * 0.04 * 32
body = [(x, t) for t in range(20, 240) for x in range(width) if slime(at(x, t))]
if not body:
    fail("no slime on screen")
body_top = min(t for _, t in body)
body_left, body_right = min(x for x, _ in body), max(x for x, _ in body)
bars = []
for top in range(max(0, body_top - 80), body_top):
    centre = (body_left + body_right) / 2
    reds = [x for x in range(max(0, int(centre - full / 2 - 12)), min(width, int(centre + full / 2 + 12))) if red(at(x, top))]
    if len(reds) >= 3 and reds[-1] - reds[0] + 1 == len(reds) and len(reds) < full + 2:
        bars.append((top, reds[0], len(reds)))
if not bars:
    fail("no bar with a red fill above the slime (rows %d-%d, columns %d-%d)" % (body_top - 80, body_top, body_left, body_right))
# (The bar's rows share the fill's left edge.)
edges = [b[1] for b in bars]
edge = max(set(edges), key=edges.count)
bars = [b for b in bars if b[1] == edge]
top, left, filled = bars[len(bars) // 2]
if abs(filled / full - share) > 0.04:
    fail("the bar is filled %d of %.1f pixels (%.2f), not the hit points' share %.2f" % (filled, full, filled / full, share))
# The hit's number (the popup's yellow label, 1.4 above the slime) between the bar and the slime.
def number(p):
    return p[0] > 200 and p[1] > 190 and p[2] < 160
bar_bottom = max(b[0] for b in bars)
digits = sum(1 for t in range(bar_bottom + 1, body_top) for x in range(int(left) - 10, int(left + full) + 10) if number(at(x, t)))
if digits < 12:
    fail("no damage number between the bar (row %d) and the slime (row %d): %d yellow pixels" % (bar_bottom, body_top, digits))
print("StrikesClearFirstStage: the first hit: the slime's bar above it (rows %d-%d, the slime from row %d) filled %d of %.1f pixels (%.2f), the share %s of %s; its number drawn below the bar (%d pixels)"
      % (bars[0][0], bars[-1][0], body_top, filled, full, filled / full, takes[0][1], takes[0][2], digits))
PYTHON
