#!/usr/bin/env python3
"""The story battle's HUD on a portrait screen stands at the screen's top, as on a 4:3 one.

The player runs headless on the virtual clock on the sample data with the save's "test.ScreenProbe" 1 (the game
logs its visible widgets, with their rectangles in pixels, whenever the screen settles), walks from a first start
to stage 1-1 by taps (PlaysFirstWorld.py's walk, moved to the same points of the fitted menus), and plays 700
ticks of the battle without a touch, on a 4:3 screen (852 x 640) and on a portrait one (640 x 1136). The last
dump of each run gives the HUD's widgets; their places are read in the UI's units from the screen's top left
corner (the UI is 640 units high, and at least 852 across: a portrait screen is 852 units across, 1512 high).

Checked on both shapes: the clock's row 40 units below the top (its digits' middle) and the gold's 40 below it,
the stage's progress strip 20 below the top, the hero's health bar's middle 45 below the top and the pause button's 40; and on the
portrait screen each of them where the 4:3 screen has it, to a unit and a half. (The clock's group and the strip
were placed from the screen's middle: on a portrait screen they stood in the middle band of the picture,
more than 600 units down.)

Usage: HudPortraitLayout.py <player> <data folder> <work folder>. Exit status 77 without an OpenGL ES context."""
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from bundle_data import link_data  # noqa: E402
from PlaysFirstWorld import WALK, walk_script  # noqa: E402

WIDGETS = {"clock": "BattleUI/HUD/Centre/Clock", "gold": "BattleUI/HUD/Centre/Gold",
           "strip": "BattleUI/Radar/Strip", "health": "BattleUI/HpBar", "pause": "BattleUI/PauseButton"}
# The places from the screen's top in UI units, as the HUD is laid out (the rows of the 1136 x 640 screen).
TOP = {"clock": 40.0, "gold": 80.0, "strip": 20.0, "health": 45.0, "pause": 40.0}


def fail(why):
    sys.exit("HudPortraitLayout: " + why)


def run(player, data, work, width, height):
    """The last complete widget dump of a run: path -> (x0, y0, x1, y1) in pixels, y down from the top."""
    shutil.rmtree(work, ignore_errors=True)
    bundle, home = os.path.join(work, "bundle"), os.path.join(work, "home")
    prefs = os.path.join(home, "Library", "Preferences", "com.vorna.player.defaults")
    os.makedirs(os.path.join(bundle, "Data"))
    os.makedirs(os.path.dirname(prefs))
    link_data(data, os.path.join(bundle, "Data"))
    with open(prefs, "w") as out:
        out.write("i\tbattle.TutorialDone\t1\ni\ttest.ScreenProbe\t1\n")
    env = dict(os.environ, VORNA_BUNDLE_PATH=bundle, VORNA_HOME=home, VORNA_LANGUAGES="xx",
               VORNA_HEADLESS_CLOCK="virtual", VORNA_HEADLESS_SCREEN="%dx%d@1" % (width, height),
               VORNA_HEADLESS_SCRIPT=walk_script(WALK, width, height) + " ticks:700 terminate",
               VORNA_HEADLESS_PNG=os.path.join(work, "last.png"),
               MESA_SHADER_CACHE_DISABLE=os.environ.get("MESA_SHADER_CACHE_DISABLE", "true"))
    for key in ("VORNA_PLATFORM", "VORNA_FIRST_LEVEL"):
        env.pop(key, None)
    done = subprocess.run([player], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          timeout=200)
    with open(os.path.join(work, "output.txt"), "w") as out:
        out.write(done.stdout)
    if done.returncode != 0:
        if not re.search(r"Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device", done.stdout):
            print("HudPortraitLayout: no OpenGL ES context here: skipped")
            sys.exit(77)
        fail("%dx%d: exit status %d" % (width, height, done.returncode))
    last, probe = None, None
    for line in done.stdout.splitlines():
        fields = line.split("\t")
        if fields[0] != "ScreenProbe" or len(fields) < 2:
            continue
        if fields[1] == "BEGIN":
            probe = {}
        elif fields[1] == "W" and probe is not None and len(fields) >= 13:
            probe[fields[5]] = tuple(float(v) for v in fields[8:12])
        elif fields[1] == "END" and probe is not None:
            if all(path in probe for path in WIDGETS.values()):
                last = probe
            probe = None
    if last is None:
        fail("%dx%d: no dump of the battle's HUD (%s)" % (width, height, ", ".join(WIDGETS.values())))
    return last


def places(dump, width, height):
    """Each widget's middle from the screen's top left corner in UI units (the UI's pixels a unit: the screen's
    height over its 640 units, or on a screen narrower than 852 : 640 its width over its 852 units)."""
    scale = min(height / 640.0, width / 852.0)
    out = {}
    for name, path in WIDGETS.items():
        x0, y0, x1, y1 = dump[path]
        out[name] = ((x0 + x1) / 2.0 / scale, (y0 + y1) / 2.0 / scale)
    return out


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: HudPortraitLayout.py <player> <data folder> <work folder>")
    player, data, work = sys.argv[1:]
    seen = {}
    for width, height in ((852, 640), (640, 1136)):
        dump = run(player, data, os.path.join(work, "%dx%d" % (width, height)), width, height)
        seen[(width, height)] = places(dump, width, height)
        for name, top in TOP.items():
            y = seen[(width, height)][name][1]
            if abs(y - top) > 6.0:
                fail("%dx%d: %s's middle %.1f units below the top, not %.0f" % (width, height, name, y, top))
    four, tall = seen[(852, 640)], seen[(640, 1136)]
    for name in WIDGETS:
        if abs(four[name][0] - tall[name][0]) > 1.5 or abs(four[name][1] - tall[name][1]) > 1.5:
            fail("%s at (%.1f, %.1f) units on the portrait screen, at (%.1f, %.1f) on the 4:3 one" %
                 (name, tall[name][0], tall[name][1], four[name][0], four[name][1]))
    print("HudPortraitLayout: " + ", ".join("%s %.0f units down" % (n, tall[n][1]) for n in WIDGETS))


if __name__ == "__main__":
    main()
