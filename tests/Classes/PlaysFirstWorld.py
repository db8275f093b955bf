#!/usr/bin/env python3
"""A player that plays: stage 1-1 (and, with --stage, 1-2 or 1-3) played in the player on the sample data by
touches decided each frame from the running game, using only the joystick and the attack, jump and dash buttons
(no skill, potion or revive).

The player runs headless on the virtual clock with the tests' first-battle data laid over the sample data (its
session log, scripts/game/enemies/BattleSessionLog.decl, logs every frame's state with the save's
"session.FrameTrace" 1) and the save's "test.ScreenProbe" 1 (the game logs its visible widgets, whose rectangles
give the controls' places on any shape of screen). From the title it walks to the battle by taps (BattleWalk.sh's,
moved to the same points of the fitted menus on other shapes); then the script's `feed` hands the run to this
script, one line a frame: the run waits while the line is decided from what the game printed up to there (the
frame's hero, enemies, bounds, clock and flags), then plays its touches and two ticks (one frame) and says
"headless: feed line N done". The first touch comes `--phase` ticks (0 to 7) after the battle's first frame, so
each phase puts every touch on another tick of the two a frame takes.

How it plays: to the nearest live enemy (the joystick held that way), at striking range it lets the joystick go,
faces the enemy (a nudge of the joystick) and taps the attack button (a press of one frame) every few frames
(a stage's dialogue before the battle is tapped on by its next button);
with no enemy in sight it runs on to the right. When the boss in reach attacks and the hero is down to a third of
its health, it steps back (the joystick held away for a few frames) and comes in again. It uses no skill: the
basic moves alone. The run's fed lines are kept in the work folder's feed.txt.

With --skills it also presses the first skill slot (a new game's sword's "Rising Cut") on the boss in reach
whenever the skill's cool-down has passed.

Checked: the stage is cleared (or, for 1-2, 1-3 and 1-10, played to its end: cleared, time up or the hero down)
within the time limit; with no potion and no revive; only the four controls' points (and the skill slot's)
touched; the hero never stands in a strike for more than 90 frames (3 s) on end (a strike press while the
stick was held once left it standing in the strike, the stick answered only once let go); for 1-1 a margin of more
than 25 % of the time or of the hero's health left; the results screen reached after the clear (its widgets in the
dump). The log states the hits landed, the boss's health, the time left and the hero's health of the run; a failure
prints the hits, the boss's health and the phase.

With --next-tick the run is played at `--phase` and again a tick later: each touch of the second run lands on the
other of the two ticks its frame takes, and the two battles must go hit for hit the same, at the same frames (a
strike lands or misses by what the hero and the enemy do, never by the tick its touch came on).

Usage: PlaysFirstWorld.py <player> <data folder> <first-battle data folder> <work folder> [--phase N]
       [--screen WxH] [--stage 101|102|103|110] [--next-tick] [--skills]. Exit status 77 (skipped) without an OpenGL ES
       context.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(HERE, "demos"))
from checked_save import salt_keys, write_prefs  # noqa: E402
sys.path.insert(0, HERE)
from bundle_data import link_data, overlay_data  # noqa: E402

# The walk of BattleWalk.sh, on the 568 x 320 screen: the title's START, the name and its OK, the loading screen's
# four tips and the menu scene's battle button (a new game's first battle: stage 101).
WALK = [("launch active ticks:20", None), ((259, 182), 260), ((319, 220), 10), ((234, 232), 120)] + \
       [((494, 280), 118)] * 4 + [("ticks:120", None), ((284, 245), 0)]
# The widget paths of the four controls the player may touch.
CONTROLS = {"stick": "BattleUI/Controls/Joystick", "attack": "BattleUI/Controls/Attack",
            "jump": "BattleUI/Controls/Jump", "dash": "BattleUI/Controls/Dash"}
# With --skills, the first skill slot as well (a new game's sword holds its skill, "Rising Cut").
SKILL = ("skill", "BattleUI/Controls/Skills/Slot1")
# The skill's cool-down (its row of the skills' table) and a margin: the slot is pressed again no sooner.
SKILL_EVERY = 6.5
# Striking range: the hero's strike box reaches 1.35 in front of its feet; an enemy's own body reaches towards
# it (the boss's capsule 0.6, the others' about 0.45). The player closes to within this much and stays outside
# the inner distance (the box begins 0.45 in front).
REACH = {True: 1.7, False: 1.4}
TIME_LIMIT = {101: 180.0, 102: 180.0, 103: 180.0, 110: 180.0}


def fail(why):
    sys.exit("PlaysFirstWorld: " + why)


def walk_script(steps, width, height):
    """The walk's taps moved to the same points of the menus' UI, which the game fits whole on the screen."""
    k = min(width / 568.0, height / 320.0)
    out, touch = [], 1
    for what, ticks in steps:
        if isinstance(what, str):
            out.append(what)
            continue
        x, y = what
        x, y = round(width / 2.0 + (x - 284) * k), round(height / 2.0 + (y - 160) * k)
        out.append("touch:began:%d:%d:%d ticks:2 touch:ended:%d:%d:%d" % (touch, x, y, touch, x, y))
        if ticks:
            out.append("ticks:%d" % ticks)
        touch += 1
    return " ".join(out)


FRAME = re.compile(r"^BattleSessionLog: ([0-9.]+) s: frame (\d+) hero (\S+) (\S+) ([LR]) (-?\d+) (\d+) (\S+) hit (\S) "
                   r"bounds (\S+) (\S+) clock (\S+) battle (\S+) enemies (\d+)(.*)$")


class Frame:
    def __init__(self, m):
        self.time = float(m.group(1))
        self.number = int(m.group(2))
        self.x, self.y = float(m.group(3)), float(m.group(4))
        self.left = m.group(5) == "L"
        self.hp, self.max_hp = int(m.group(6)), int(m.group(7))
        self.flags = m.group(8)
        self.bounds = float(m.group(10)), float(m.group(11))
        self.clock = float(m.group(12))
        self.battle = m.group(13)
        words = m.group(15).split()
        self.enemies = []
        for i in range(0, len(words) - 5, 6):
            name, x, y, hp, full, flags = words[i:i + 6]
            self.enemies.append(dict(name=name, x=float(x), y=float(y), hp=int(hp), max=int(full), flags=flags))


class Player:
    """The deciding player: one line of touches and two ticks for each frame it reads."""

    def __init__(self, controls, phase, skills=False):
        self.controls = controls
        self.skills = skills
        self.skill_down = False
        self.skill_at = None
        self.wait = phase
        self.stick = 0
        self.landed = False
        self.last_x = None
        self.still = 0
        self.attack_down = False
        self.since_attack = 99
        self.retreat = 0
        self.rest = 0
        self.touches = []

    def point(self, name, dx=0.0):
        x0, y0, x1, y1 = self.controls[name]
        return round((x0 + x1) / 2.0 + dx * (x1 - x0)), round((y0 + y1) / 2.0)

    def hold_stick(self, direction):
        """The joystick held full left (-1), full right (1) or let go (0)."""
        if direction == self.stick and not (direction == 0 and self.landed):
            return
        if direction == 0:
            x, y = self.point("stick", 0.6 * self.stick)
            self.line.append("touch:ended:1:%d:%d" % (x, y))
            self.landed = False
        elif self.stick == 0 and not self.landed:
            # The finger lands on the base this frame and slides the next.
            x, y = self.point("stick")
            self.line.append("touch:began:1:%d:%d" % (x, y))
            self.landed = True
            self.touches.append(("stick", 0))
            return
        else:
            x, y = self.point("stick", 0.6 * direction)
            self.line.append("touch:moved:1:%d:%d" % (x, y))
            self.landed = False
        self.touches.append(("stick", direction))
        self.stick = direction

    def tap(self, name, touch):
        x, y = self.point(name)
        self.line.append("touch:began:%d:%d:%d" % (touch, x, y))
        self.touches.append((name, 1))

    def decide(self, frame):
        """The events of the next frame: touches, then two ticks (the frame), the attack's release after one."""
        self.line = []
        if self.wait > 0:
            # The start phase: the first touch that many ticks after the battle's first frame seen.
            ticks, self.wait = self.wait, 0
            return "ticks:%d" % ticks
        if self.attack_down:
            self.attack_down = False
            x, y = self.point("attack")
            self.line.append("touch:ended:2:%d:%d" % (x, y))
        if self.skill_down:
            self.skill_down = False
            x, y = self.point("skill")
            self.line.append("touch:ended:6:%d:%d" % (x, y))
        self.since_attack += 1
        # A finger held on the stick that moves nothing (it landed while the controls still slept, in the
        # battle's opening) is lifted, and lands again.
        moving = self.last_x is None or abs(frame.x - self.last_x) > 1e-3
        self.last_x = frame.x
        # (So is a finger held while the hero stands in a strike that does not end: the strike ends when the
        # stick is let go, as a player lets go of a stick that moves nothing.)
        self.still = 0 if moving or self.stick == 0 or frame.flags not in ("-", "a") else self.still + 1
        if self.still >= 10:
            self.still = 0
            self.rest = 6
            self.hold_stick(0)
            return " ".join(self.line + ["ticks:2"])
        if self.rest > 0:
            # The finger off the stick for a few frames before it lands again.
            self.rest -= 1
            return " ".join(self.line + ["ticks:2"])
        live = [e for e in frame.enemies if "D" not in e["flags"] and e["hp"] > 0]
        if "R" not in frame.battle or "C" in frame.battle:
            self.hold_stick(0)
            return " ".join(self.line + ["ticks:2"])
        if not live:
            # Nothing in sight: on to the right, towards the next section.
            self.hold_stick(1 if frame.x < frame.bounds[1] - 0.5 else 0)
            return " ".join(self.line + ["ticks:2"])
        target = min(live, key=lambda e: abs(e["x"] - frame.x))
        dx = target["x"] - frame.x
        reach = REACH["B" in target["flags"]]
        busy = "a" in frame.flags or "d" in frame.flags or "j" in frame.flags or "h" in frame.flags
        if self.retreat > 0:
            self.retreat -= 1
            self.hold_stick(-1 if dx > 0 else 1)
        elif abs(dx) > reach:
            self.hold_stick(1 if dx > 0 else -1)
        else:
            facing_right = not frame.left
            if (dx > 0) != facing_right and abs(dx) > 0.2:
                # Turn to the enemy: the joystick nudged that way for a frame.
                self.hold_stick(1 if dx > 0 else -1)
            else:
                self.hold_stick(0)
                hurt = frame.hp * 3 < frame.max_hp
                if hurt and "A" in target["flags"] and not busy and "B" in target["flags"]:
                    self.retreat = 12
                elif self.skills and "B" in target["flags"] and not busy and (
                        self.skill_at is None or frame.time - self.skill_at >= SKILL_EVERY):
                    # The skill on the boss whenever it has cooled down.
                    self.tap("skill", 6)
                    self.skill_down = True
                    self.skill_at = frame.time
                elif self.since_attack >= 4:
                    self.tap("attack", 2)
                    self.attack_down = True
                    self.since_attack = 0
        return " ".join(self.line + ["ticks:2"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("player")
    parser.add_argument("data")
    parser.add_argument("test_data")
    parser.add_argument("work")
    parser.add_argument("--phase", type=int, default=0)
    parser.add_argument("--screen", default="568x320")
    parser.add_argument("--stage", type=int, default=101)
    parser.add_argument("--next-tick", action="store_true")
    parser.add_argument("--skills", action="store_true")
    args = parser.parse_args()
    if args.next_tick:
        same_a_tick_later(args)
        return
    width, height = (int(v) for v in args.screen.split("x"))
    work = args.work
    wanted = dict(CONTROLS, **({SKILL[0]: SKILL[1]} if args.skills else {}))
    shutil.rmtree(work, ignore_errors=True)
    bundle, home = os.path.join(work, "bundle"), os.path.join(work, "home")
    prefs = os.path.join(home, "Library", "Preferences", "com.vorna.player.defaults")
    os.makedirs(os.path.join(bundle, "Data"))
    os.makedirs(os.path.dirname(prefs))
    link_data(args.data, os.path.join(bundle, "Data"))
    overlay_data(args.test_data, os.path.join(bundle, "Data"))
    with open(prefs, "w") as out:
        out.write("i\tbattle.TutorialDone\t1\ni\tsession.GameHero\t1\ni\tsession.FrameTrace\t1\ni\ttest.ScreenProbe\t1\n")
    walk = WALK
    if args.stage != 101:
        # A save past the first play whose story stands before the stage: its current and unlocked stage.
        write_prefs(prefs, {"gs.Current0": ("ci", str(args.stage)), "gs.Unlocked0": ("ci", str(args.stage)),
                            "gs.ModeValueA0": ("ci", str(args.stage - 99)), "gs.PlayerName": ("c", "Tester"),
                            "gs.Energy0": ("ci", "30")},
                    salt_keys(os.path.join(ROOT, "scripts", "game", "state", "GameStateKeys.h")))
    png = os.path.join(work, "last.png")
    env = dict(os.environ, VORNA_BUNDLE_PATH=bundle, VORNA_HOME=home, VORNA_LANGUAGES="xx",
               VORNA_HEADLESS_CLOCK="virtual", VORNA_HEADLESS_SCREEN="%dx%d@1" % (width, height),
               VORNA_HEADLESS_DRAW_EVERY="60", VORNA_HEADLESS_PNG=png,
               VORNA_HEADLESS_SCRIPT=walk_script(walk, width, height) + " feed ticks:1500 terminate",
               MESA_SHADER_CACHE_DISABLE=os.environ.get("MESA_SHADER_CACHE_DISABLE", "true"))
    for key in ("VORNA_PLATFORM", "VORNA_FIRST_LEVEL"):
        env.pop(key, None)
    log = open(os.path.join(work, "output.txt"), "w")
    fed = open(os.path.join(work, "feed.txt"), "w")
    proc = subprocess.Popen([args.player], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, bufsize=1)
    controls, probe, last, player, first_frame, notice = {}, None, None, None, None, None
    hits, boss_hp, lines_fed, ended = 0, None, 0, None
    # The longest run of frames the hero stood in a strike without moving (a strike lasts under a second).
    held, held_most, held_at = 0, 0, None
    feeding = True
    try:
        for raw in proc.stdout:
            log.write(raw)
            text = raw.rstrip("\n")
            if text.startswith("ScreenProbe\t"):
                fields = text.split("\t")
                if fields[1] == "BEGIN":
                    probe = {}
                elif fields[1] == "W" and probe is not None and len(fields) >= 13:
                    probe[fields[5]] = tuple(float(v) for v in fields[8:12])
                elif fields[1] == "END" and probe is not None:
                    if all(path in probe for path in wanted.values()) and not controls:
                        controls = {name: probe[path] for name, path in wanted.items()}
                    notice = probe.get("BattleUI/Notice/Next", notice)
                    probe = None
                continue
            m = FRAME.match(text)
            if m:
                previous, last = last, Frame(m)
                if "a" in last.flags and previous is not None and abs(last.x - previous.x) < 1e-3:
                    held += 1
                    if held > held_most:
                        held_most, held_at = held, last.time
                else:
                    held = 0
                if first_frame is None and "R" in last.battle:
                    first_frame = last
                continue
            if " takes " in text and text.startswith("BattleSessionLog: "):
                hits += 1
                b = re.search(r"Boss\(Clone\) takes \d+ at distance \S+: hp (-?\d+)", text)
                if b:
                    boss_hp = int(b.group(1))
                continue
            if not feeding or not (text == "headless: feed open" or text.startswith("headless: feed line ")):
                continue
            lines_fed += 1
            if first_frame is None and lines_fed > 3000:
                # No battle 100 s after the walk: the feed ends, the run with it.
                feeding = False
                proc.stdin.close()
                continue
            if notice is not None and first_frame is None and lines_fed % 30 == 0:
                # A stage's dialogue before the battle: its next button tapped, a line at a time.
                x, y = round((notice[0] + notice[2]) / 2), round((notice[1] + notice[3]) / 2)
                line = "touch:began:5:%d:%d ticks:2 touch:ended:5:%d:%d ticks:2" % (x, y, x, y)
            elif last is None or "R" not in last.battle and first_frame is None or not controls:
                line = "ticks:2"
            else:
                if player is None:
                    player = Player(controls, args.phase, args.skills)
                if any(flag in last.battle for flag in "COTF") or last.hp <= 0 or lines_fed > 20000:
                    # The end: the fingers lifted, and the feed ends (the script plays on to the results).
                    ended = last
                    feeding = False
                    player.line = []
                    player.hold_stick(0)
                    proc.stdin.write(" ".join(player.line + ["ticks:2"]) + "\n")
                    proc.stdin.close()
                    continue
                line = player.decide(last)
            proc.stdin.write(line + "\n")
            proc.stdin.flush()
            fed.write(line + "\n")
        proc.wait(timeout=120)
    finally:
        if proc.poll() is None:
            proc.kill()
        log.close()
        fed.close()
    output = open(os.path.join(work, "output.txt"), encoding="utf-8", errors="replace").read()
    if proc.returncode != 0:
        if not re.search(r"Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device", output):
            print("PlaysFirstWorld: no OpenGL ES context here: skipped")
            sys.exit(77)
        fail("exit status %s" % proc.returncode)
    for bad in ("Exception", "is not built yet", "is refused", "corrupted", "Bad headless feed"):
        if bad in output:
            fail("unexpected output: " + bad)
    phase = "phase %d at %s" % (args.phase, args.screen)
    if ended is None or player is None:
        fail("%s: the battle was never played (%d lines fed, controls %s)" % (phase, lines_fed, sorted(controls)))
    # Only the four controls' points, read back from the fed lines: the stick's finger on its base or dragged
    # along its row at most the base's width from it, the buttons' touches inside their rectangles (and, before
    # the battle, a stage dialogue's next button).
    def inside(rect, x, y, widen=0.0):
        x0, y0, x1, y1 = rect
        return x0 - widen <= x <= x1 + widen and y0 <= y <= y1
    allowed = {"2": [controls["attack"]], "3": [controls["jump"]], "4": [controls["dash"]],
               "5": [notice] if notice is not None else [], "6": [controls["skill"]] if args.skills else []}
    for number, text in enumerate(open(os.path.join(work, "feed.txt")).read().splitlines(), 1):
        for touch in re.findall(r"touch:\w+:(\d+):(-?\d+):(-?\d+)", text):
            ident, x, y = touch[0], float(touch[1]), float(touch[2])
            stick = controls["stick"]
            ok = inside(stick, x, y, stick[2] - stick[0]) if ident == "1" else any(inside(r, x, y) for r in allowed.get(ident, []))
            if not ok:
                fail("%s: fed line %d touches off the controls: %s" % (phase, number, text))
    used = sorted({name for name, _ in player.touches})
    if held_most > 90:
        fail("%s: the hero stood in a strike for %d frames, to %.2f s (held in it, no move or strike answered)" %
             (phase, held_most, held_at))
    clock = re.search(r"the battle's clock at the clear: ([0-9.]+) s run, ([0-9.]+) s left", output)
    unwon = re.search(r"the battle ends unwon: time up (\w+), hero down (\w+)", output)
    potions = re.findall(r"potions used (\d+), revives used (\d+)", output)
    if any(p != ("0", "0") for p in potions):
        fail("%s: a potion or a revive was used: %s" % (phase, potions))
    boss_full = re.search(r"Boss\(Clone\) set up with (\d+) hit points", output)
    boss = "no boss" if boss_full is None else "boss at %s hit points of %s" % (
        boss_full.group(1) if boss_hp is None else boss_hp, boss_full.group(1))
    health = "hero %d of %d hit points" % (ended.hp, ended.max_hp)
    summary = "%s: %d hits landed, %s, %s, touched %s" % (phase, hits, boss, health, ", ".join(used))
    if clock is None:
        why = "time up" if unwon and unwon.group(1) == "yes" else "the hero fell" if ended.hp <= 0 else "not cleared"
        if args.stage == 101:
            fail("stage 1-1 not cleared (%s): %s; frame %d, %.2f s left" % (why, summary, ended.number, ended.clock))
        print("PlaysFirstWorld: stage %d played to its end, not cleared (%s): %s; %.2f s left" %
              (args.stage, why, summary, ended.clock))
        return
    left = float(clock.group(2))
    margin = max(left / TIME_LIMIT[args.stage], ended.hp / float(ended.max_hp))
    if args.stage == 101 and margin <= 0.25:
        fail("stage 1-1 cleared without margin: %s; %.2f s left" % (summary, left))
    if "ResultPanel" not in output[output.index(clock.group(0)):]:
        fail("%s: no results screen after the clear" % phase)
    print("PlaysFirstWorld: stage %d cleared: %s; %.2f s of %d left" % (args.stage, summary, left, TIME_LIMIT[args.stage]))


def hits_of(path):
    """The run's hits in order: the enemy, the damage and its hit points after, with the battle's frame (the log's
    game time counts from the launch, and the two runs' battles start on the same frame)."""
    text = open(path, encoding="utf-8", errors="replace").read()
    return re.findall(r"^BattleSessionLog: ([0-9.]+) s: (\w+)\(Clone\) takes (\d+) at distance [0-9.]+: hp (-?\d+)", text, re.M)


def same_a_tick_later(args):
    """The run at `--phase` and at the next tick: every touch of the second lands on the other of the two ticks
    a frame takes, and the battle must go the same, hit for hit at the same frames."""
    runs = []
    for phase in (args.phase, args.phase + 1):
        work = os.path.join(args.work, "phase-%d" % phase)
        command = [sys.executable, os.path.abspath(__file__), args.player, args.data, args.test_data, work,
                   "--phase", str(phase), "--screen", args.screen, "--stage", str(args.stage)]
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=200)
        print(done.stdout.strip())
        if done.returncode != 0:
            sys.exit(done.returncode)
        runs.append(hits_of(os.path.join(work, "output.txt")))
    if not runs[0] or runs[0] != runs[1]:
        first = next((i for i, (a, b) in enumerate(zip(runs[0], runs[1])) if a != b), min(len(runs[0]), len(runs[1])))
        fail("phase %d and phase %d went apart at hit %d: %s / %s" % (args.phase, args.phase + 1, first,
                                                                    runs[0][first:first + 2], runs[1][first:first + 2]))
    print("PlaysFirstWorld: phases %d and %d (a tick apart): the same %d hits at the same frames" %
          (args.phase, args.phase + 1, len(runs[0])))


if __name__ == "__main__":
    main()
