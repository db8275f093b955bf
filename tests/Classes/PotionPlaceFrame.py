#!/usr/bin/env python3
"""The battle HUD's potion button in a story battle (a new game: ten potions) on a 4:3 screen (852 x 640 points)
and a 16:9 one (1136 x 640), at a pixel a point (the UI's 640 units a pixel each), on the tests' battle data
laid over the sample data, whose hook (HeroFallTestHook) brings the hero's health of 1000 to 400 four game
seconds after the battle loads: the walk from the title to the battle of stage 101 (the menus' taps moved to
the same points of the fitted UI), then seven seconds into the battle a tap at the button's place, then a
second; the last frame is read back and the hook's log lines are read.

The button is a round pad of 80 units with the potion's icon on it, beside the screen's top left corner below
the hero's skill points' bar: its centre 111 from the left edge and 170 down from the top on every shape (the
bars above it keep their places from that corner). The icon is found as the pixels of its light blue flask
(#66ccff), which nothing else of the frame shows, in the screen's left 200 columns: at least 400 of them (the
flask is about 32 pixels across), their middle within 4 pixels of (111, 170). The tap there spends a potion:
the hero's health goes from 400 to 750 (35 % of 1000 on top). On a 4:3 screen the button once went down with
the HUD's layout offset (156 units) and stood at the left edge's middle, 326 down, where the tap missed it.

Usage: PotionPlaceFrame.py <player> <data folder> <tests' battle data folder> <work folder>. Exit status 77
without an OpenGL ES context."""
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "demos"))
import ScreenCheckSession  # noqa: E402
from png import decode_png  # noqa: E402
from bundle_data import link_data, overlay_data  # noqa: E402

SHAPES = ((852, 640), (1136, 640))
# Where the button's centre stands from the top left corner, in pixels, and how far its icon may lie from it.
CENTRE = (111, 170)
NEAR = 4
FLASK = (0x66, 0xCC, 0xFF)


def flask_pixels(rows, channels, h, tolerance=12):
    found = []
    for y in range(h):
        row = rows[y]
        for x in range(200):
            if all(abs(row[channels * x + c] - FLASK[c]) <= tolerance for c in range(3)):
                found.append((x, y))
    return found


def play(player, data, test_data, folder, screen, frame):
    """One run: the walk, 7 s of the battle, the tap at the button's place, a second; its status and log."""
    shutil.rmtree(folder, ignore_errors=True)
    bundle, home = os.path.join(folder, "bundle"), os.path.join(folder, "home")
    link_data(data, os.path.join(bundle, "Data"))
    overlay_data(test_data, os.path.join(bundle, "Data"))
    os.makedirs(os.path.join(home, "Library", "Preferences"))
    with open(os.path.join(home, "Library", "Preferences", "com.vorna.player.defaults"), "w") as f:
        f.write("i\tbattle.TutorialDone\t1\ni\ttest.HeroHurtAt\t4\ni\ttest.HeroFallsAt\t60\n")
    tap = "touch:began:40:%d:%d ticks:2 touch:ended:40:%d:%d" % (CENTRE + CENTRE)
    script = "%s ticks:420 %s ticks:60 terminate" % (ScreenCheckSession.script_of(ScreenCheckSession.battle_walk("en"), screen), tap)
    env = dict(os.environ, VORNA_BUNDLE_PATH=bundle, VORNA_HOME=home, VORNA_LANGUAGES="xx", VORNA_HEADLESS_CLOCK="virtual",
               VORNA_HEADLESS_SCREEN="%dx%d@1" % screen, VORNA_HEADLESS_DRAW_EVERY="60", VORNA_HEADLESS_SCRIPT=script,
               VORNA_HEADLESS_PNG=frame, MESA_SHADER_CACHE_DISABLE=os.environ.get("MESA_SHADER_CACHE_DISABLE", "true"))
    for key in ("VORNA_PLATFORM", "VORNA_SCREENSHOT", "VORNA_FIRST_LEVEL", "VORNA_GFX"):
        env.pop(key, None)
    result = subprocess.run([player], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=200)
    log = result.stdout.decode("utf-8", "replace")
    with open(os.path.join(folder, "player.log"), "w") as f:
        f.write(log)
    if not re.search(r"Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device", log):
        return 77, log
    return result.returncode, log


def main():
    player, data, test_data, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    faults = []
    for width, height in SHAPES:
        shape = "%dx%d" % (width, height)
        frame = os.path.join(work, "battle-%s.png" % shape)
        status, log = play(player, data, test_data, os.path.join(work, "battle-" + shape), (width, height), frame)
        if status == 77:
            print("PotionPlaceFrame: no OpenGL ES context here: skipped")
            return 77
        if status != 0 or not os.path.exists(frame):
            faults.append("%s: the battle run ended with status %d" % (shape, status))
            continue
        for line in ("Exception", "corrupted", "does not load"):
            if line in log:
                faults.append("%s: unexpected output: %s" % (shape, line))
        health = re.findall(r"^HeroFallTestHook: health (\d+) of 1000", log, re.M)
        if health[-2:] != ["400", "750"]:
            faults.append("%s: the tap at (%d, %d) did not spend a potion on the hurt hero (health %s)"
                          % ((shape,) + CENTRE + (" ".join(health),)))
        w, h, channels, rows = decode_png(frame)
        if (w, h) != (width, height):
            faults.append("%s: a %d x %d frame" % (shape, w, h))
            continue
        flask = flask_pixels(rows, channels, h)
        if len(flask) < 400:
            faults.append("%s: no potion icon at the screen's left (%d pixels of its flask)" % (shape, len(flask)))
            continue
        x = sum(p[0] for p in flask) / len(flask)
        y = sum(p[1] for p in flask) / len(flask)
        off = ((x - CENTRE[0]) ** 2 + (y - CENTRE[1]) ** 2) ** 0.5
        if off > NEAR:
            faults.append("%s: the potion button's icon centred at (%.0f, %.0f), %.0f pixels from (%d, %d)"
                          % (shape, x, y, off, CENTRE[0], CENTRE[1]))
        print("PotionPlaceFrame: %s: the potion's icon (%d pixels) centred at (%.1f, %.1f); the hero's health %s"
              % (shape, len(flask), x, y, " ".join(health)))
    for fault in faults:
        print("PotionPlaceFrame: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
