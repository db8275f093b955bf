#!/usr/bin/env python3
"""The hub's experience bar read back from the frame: a save past the first visit at level 1 with 22 of the
level's 100 experience points (the percentage "22.0%"), the title's START, the hub at 1136 x 640 points at a pixel
a point (the UI's 640 units a pixel each), its last frame and its widget dump (the save's "test.ScreenProbe").

The bar is 300 units wide, centred on the character sub-panel as the percentage's label is (the label's box's
centre in the dump), and fills from its left end: on the bar's middle row (its rows from the dump) the bar's
green (0.35, 0.85, 0.45) stands from the left end to 22 % of the width (66 pixels) and nowhere right of it. The
bar once took the sprite class's own fill, a wedge about the bar's centre: its green lay from the left end to
the centre, twice the share, thinner at its left.

Usage: HubExperienceBarFrame.py <player> <data folder> <work folder>. Exit status 77 without an OpenGL ES
context."""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "demos"))
from bundle_data import link_data  # noqa: E402
from checked_save import salt_keys, write_prefs  # noqa: E402
from png import decode_png  # noqa: E402

GREEN = (89, 217, 115)
BAR = "MenuUI/MenuRoot/CharacterPanel/SubPanel/ExperienceBar"
PERCENT = "MenuUI/MenuRoot/CharacterPanel/SubPanel"
WIDTH, SHARE = 300, 0.22


def is_green(pixel):
    return all(abs(a - b) <= 12 for a, b in zip(pixel, GREEN))


def main():
    player, data, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    bundle, home = os.path.join(work, "bundle"), os.path.join(work, "home")
    prefs = os.path.join(home, "Library", "Preferences", "com.vorna.player.defaults")
    os.makedirs(os.path.join(bundle, "Data"))
    os.makedirs(os.path.dirname(prefs))
    link_data(data, os.path.join(bundle, "Data"))
    open(prefs, "w").close()
    write_prefs(prefs, {"Language": ("s", "English"), "battle.TutorialDone": ("i", "1"), "test.ScreenProbe": ("i", "1"),
                        "gs.PlayerName": ("c", "Player"), "gs.IntA": ("ci", "1"), "gs.ModeValueA0": ("ci", "3"),
                        "flow.Step": ("s", "flow.StepA"), "flow.Text": ("s", "Hero"), "gs.Current0": ("ci", "102"),
                        "gs.Unlocked0": ("ci", "102"), "gs.Experience0": ("ci", "22")},
                salt_keys(os.path.join(ROOT, "scripts", "game", "state", "GameStateKeys.h")))
    png = os.path.join(work, "hub.png")
    # The title holds its notice for 5 s after a menu visit, then shows START (240 x 64 at (0, -120)).
    env = dict(os.environ, VORNA_BUNDLE_PATH=bundle, VORNA_HOME=home, VORNA_LANGUAGES="xx",
               VORNA_HEADLESS_CLOCK="virtual", VORNA_HEADLESS_SCREEN="1136x640@1", VORNA_HEADLESS_PNG=png,
               VORNA_HEADLESS_SCRIPT="launch active ticks:600 touch:began:1:568:440 ticks:2 touch:ended:1:568:440 "
                                     "ticks:300 terminate",
               MESA_SHADER_CACHE_DISABLE=os.environ.get("MESA_SHADER_CACHE_DISABLE", "true"))
    env.pop("VORNA_PLATFORM", None)
    run = subprocess.run([player], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=200)
    output = run.stdout.splitlines()
    if not any("OpenGLES2.0 graphics device" in line or "OpenGL ES 3.0 graphics device" in line for line in output):
        print("HubExperienceBarFrame: no OpenGL ES context here: skipped")
        return 77
    if run.returncode != 0 or not os.path.exists(png):
        print("\n".join(output[-30:]))
        print("HubExperienceBarFrame: the run ended with status %d" % run.returncode)
        return 1
    # The last dump's sprites' and labels' rectangles (left, top, right, bottom in pixels from the top left) by
    # path, and the labels' texts.
    sprites, labels, texts = {}, {}, {}
    for line in output:
        fields = line.split("\t")
        if fields[0] == "ScreenProbe" and fields[1] == "BEGIN":
            sprites, labels, texts = {}, {}, {}
        elif fields[0] == "ScreenProbe" and fields[1] == "W" and len(fields) >= 14:
            rect = tuple(float(v) for v in fields[8:12])
            if fields[2] == "S":
                sprites[fields[5]] = rect
            elif fields[2] == "L":
                labels[fields[5]], texts[fields[5]] = rect, fields[13]
    if BAR not in sprites or texts.get(PERCENT) != "22.0%":
        print("HubExperienceBarFrame: the hub's dump shows the bar %s and the percentage %r" % (sprites.get(BAR), texts.get(PERCENT)))
        return 1
    rects = sprites
    centre = (labels[PERCENT][0] + labels[PERCENT][2]) / 2.0
    left = int(round(centre - WIDTH / 2.0))
    end = left + int(round(WIDTH * SHARE))
    row = int((rects[BAR][1] + rects[BAR][3]) / 2.0)
    width, height, channels, rows = decode_png(png)
    pixel = lambda x: tuple(rows[row][channels * x:channels * x + 3])  # noqa: E731
    faults = []
    unfilled = [x for x in range(left + 2, end - 1) if not is_green(pixel(x))]
    if unfilled:
        faults.append("on row %d the bar's first 22 %% (x %d to %d) is not green at x %d (%s)" %
                      (row, left, end, unfilled[0], pixel(unfilled[0])))
    beyond = [x for x in range(end + 2, left + WIDTH + 2) if is_green(pixel(x))]
    if beyond:
        faults.append("on row %d the bar is green right of its 22 %% (x %d), from x %d to %d" % (row, end, beyond[0], beyond[-1]))
    for fault in faults:
        print("HubExperienceBarFrame: " + fault)
    print("HubExperienceBarFrame: %s" % ("failed" if faults else
                                         "the bar fills x %d to %d of %d to %d on row %d" % (left, end, left, left + WIDTH, row)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
