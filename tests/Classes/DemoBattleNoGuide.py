#!/usr/bin/env python3
"""The demonstrations that play the battle show no first-battle guide over it.

The hero drive, the standalone hero and the controls demonstrations (content/demos: DemoHeroDrive, DemoHeroTypeA,
DemoControls) load the player's battle and play it, their caption kept across the load. Each runs headless on the
virtual clock, 568 x 320 at a pixel a point, on a fresh save (a new player, whose own first battle has the guide),
for 600 ticks (the battle's opening over), and its last frame is read back where the guide's first page stands:
its two boxes, 476 x 44 and 476 x 44 pixels centred 100 and 180 rows from the top, each one dark colour (the
boxes' (43, 51, 102)) from side to side. Checked: at four points of each box's place the frame is not that colour
(the battle's picture shows there), and the clock runs (its white digits differ from those of the 150th frame, read back by VORNA_SCREENSHOT: under the
guide the clock stood at the limit).

Usage: DemoBattleNoGuide.py <player> <data folder> <work folder>. Exit status 77 without an OpenGL ES context."""
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "demos"))
sys.path.insert(0, HERE)
from bundle_data import link_data  # noqa: E402
from png import read_png  # noqa: E402

SCENES = ("DemoHeroDrive", "DemoHeroTypeA", "DemoControls")
BOX = (43, 51, 102)
# Points inside the guide's first page's two boxes (x, rows from the top).
POINTS = [(180, 90), (390, 110), (284, 84), (230, 116), (180, 170), (390, 195), (284, 164), (330, 196)]
# The clock's digits: 40 units below the top, 562 right of the left edge on a 1136-unit screen (half a pixel a
# unit here: the screen's middle, 20 rows down).
CLOCK = [(x, y) for x in range(262, 300) for y in range(12, 29)]


def fail(why):
    sys.exit("DemoBattleNoGuide: " + why)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: DemoBattleNoGuide.py <player> <data folder> <work folder>")
    player, data, work = sys.argv[1:]
    for scene in SCENES:
        folder = os.path.join(work, scene)
        shutil.rmtree(folder, ignore_errors=True)
        bundle, home = os.path.join(folder, "bundle"), os.path.join(folder, "home")
        os.makedirs(os.path.join(bundle, "Data"))
        os.makedirs(home)
        link_data(data, os.path.join(bundle, "Data"))
        last, early = os.path.join(folder, "last.png"), os.path.join(folder, "early.png")
        env = dict(os.environ, VORNA_BUNDLE_PATH=bundle, VORNA_HOME=home, VORNA_LANGUAGES="xx",
                   VORNA_FIRST_LEVEL=scene, VORNA_HEADLESS_CLOCK="virtual", VORNA_HEADLESS_SCREEN="568x320@1",
                   VORNA_HEADLESS_DRAW_EVERY="1", VORNA_HEADLESS_PNG=last, VORNA_SCREENSHOT="150:" + early,
                   VORNA_HEADLESS_SCRIPT="launch active ticks:600 terminate",
                   MESA_SHADER_CACHE_DISABLE=os.environ.get("MESA_SHADER_CACHE_DISABLE", "true"))
        env.pop("VORNA_PLATFORM", None)
        done = subprocess.run([player], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              timeout=200)
        with open(os.path.join(folder, "output.txt"), "w") as out:
            out.write(done.stdout)
        if done.returncode != 0:
            if not re.search(r"Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device", done.stdout):
                print("DemoBattleNoGuide: no OpenGL ES context here: skipped")
                sys.exit(77)
            fail("%s: exit status %d" % (scene, done.returncode))
        if "Demo scene ready: " + scene not in done.stdout:
            fail("%s: the scene did not report ready" % scene)
        if "Exception" in done.stdout:
            fail("%s: a script failed" % scene)
        width, height, pixel = read_png(last)
        at = lambda x, y: pixel(x, height - 1 - y)[:3]
        boxed = [(x, y) for x, y in POINTS if all(abs(a - b) <= 6 for a, b in zip(at(x, y), BOX))]
        if boxed:
            fail("%s: the guide's boxes stand over the demonstration's battle (their colour at %s)" % (scene, boxed))
        _, _, before = read_png(early)
        white = lambda c: all(v >= 235 for v in c[:3])
        now = {p for p in CLOCK if white(at(*p))}
        then = {(x, y) for x, y in CLOCK if white(before(x, height - 1 - y))}
        if not now or now == then:
            fail("%s: the clock's digits did not change from frame 150 to the last (%d and %d white pixels)" %
                 (scene, len(then), len(now)))
        print("DemoBattleNoGuide: %s: no guide box, the clock's digits changed (%d and %d white pixels)" %
              (scene, len(then), len(now)))


if __name__ == "__main__":
    main()
