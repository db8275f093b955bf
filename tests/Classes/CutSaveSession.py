#!/usr/bin/env python3
"""A save cut short and the game started on it, headless on the virtual clock, 1136 x 640 points at half a pixel a
point, on the sample data.

  first:  a first play to the hub (the screen check's menus run up to the hub: the language, the name, the tips,
          the hub's story and tutorial), then a terminate: the save and, beside it, the file its last write
          replaced ("<save>.previous").
  cut:    on a copy of that home, the save cut in the middle of its first saved table's line (a copy stopped part
          way, a disk that lost the file's end: every line after it is gone, the player's name is not), then the
          title's START: the player names the cut and the copy it read instead, the hub shows the save's stage
          ("[EASY] Stage 1-1" under STAGES; the cut save once read the name but not the open stages, so the hub
          came up with "[EASY] ???"), its looks hold the screen check's rules (no "???" on screen), the save is
          whole again when the run ends, with the player's name, and the cut file is kept as it was.

Usage: CutSaveSession.py <player> <data folder> <tests' battle data folder> <work folder>. Exit status 77 without an
OpenGL ES context."""
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import ScreenCheck  # noqa: E402
import ScreenCheckSession as Session  # noqa: E402
from bundle_data import link_data  # noqa: E402

CAPTION = "MenuUI/MenuRoot/ShopPanel/StageCaptionA"
SAVE = os.path.join("Library", "Preferences", "com.vorna.player.defaults")


class Args:
    pass


def fail(why):
    print("CutSaveSession: " + why)
    sys.exit(1)


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: CutSaveSession.py <player> <data folder> <tests' battle data folder> <work folder>")
    args = Args()
    args.player, args.data, args.test_data, args.work = sys.argv[1:]
    args.screen, args.without_backing, args.language, args.locale = (1136, 640), "", "en", ""
    shutil.rmtree(args.work, ignore_errors=True)
    steps = Session.menus("en")
    hub = [name for name, _ in steps].index("hub")
    first = os.path.join(args.work, "first")
    status, _ = Session.play(args, "menus", steps[:hub + 1], "", False, False, first, None)
    if status == 77:
        print("CutSaveSession: no OpenGL ES context here: skipped")
        return 77
    if status != 0:
        fail("the first play ended with status %d" % status)
    save = os.path.join(first, "home", SAVE)
    if not os.path.exists(save + ".previous"):
        fail("the first play's writes kept no earlier copy beside the save")

    folder = os.path.join(args.work, "cut")
    home, bundle = os.path.join(folder, "home"), os.path.join(folder, "bundle")
    cut_save = os.path.join(home, SAVE)
    os.makedirs(os.path.dirname(cut_save))
    link_data(args.data, os.path.join(bundle, "Data"))
    shutil.copyfile(save + ".previous", cut_save + ".previous")
    whole = open(save, "rb").read()
    line = whole.index(b"\tgs.Table1\t")
    at = line + (whole.index(b"\n", line) - line) // 2
    cut = whole[:at]
    with open(cut_save, "wb") as out:
        out.write(cut)
    env = dict(os.environ, VORNA_BUNDLE_PATH=bundle, VORNA_HOME=home, VORNA_LANGUAGES="xx",
               VORNA_HEADLESS_CLOCK="virtual", VORNA_HEADLESS_SCREEN="568x320@1", VORNA_HEADLESS_DRAW_EVERY="60",
               VORNA_HEADLESS_SCRIPT="launch active ticks:300 %s ticks:600 terminate" % Session.tap(3, 234, 232),
               MESA_SHADER_CACHE_DISABLE=os.environ.get("MESA_SHADER_CACHE_DISABLE", "true"))
    for key in ("VORNA_PLATFORM", "VORNA_SCREENSHOT", "VORNA_FIRST_LEVEL", "VORNA_GFX", "VORNA_HEADLESS_PNG"):
        env.pop(key, None)
    done = subprocess.run([args.player], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=200)
    log = done.stdout.decode("utf-8", "replace")
    with open(os.path.join(folder, "player.log"), "w") as out:
        out.write(log)
    if done.returncode != 0:
        fail("the start on the cut save ended with status %d" % done.returncode)
    said = '"%s" was cut short (its last line has no line end); the values were read from the copy kept before its ' \
           'last write, "%s.previous"; the file as it was is kept in "%s.damaged"' % (cut_save, cut_save, cut_save)
    if said not in log:
        fail("the player did not name the cut save and the copy it read: %s" %
             [l for l in log.splitlines() if "Player preferences" in l])
    looks = [s for s in ScreenCheck.parse(log) if s.level == "Hub"]
    if not looks:
        fail("no look of the hub after START")
    captions = [w.shown_text() for w in looks[-1].onscreen() if w.path == CAPTION]
    if captions != ["[EASY] Stage 1-1"]:
        fail("the hub's stage caption reads %s, not the save's stage 1-1" % captions)
    faults = ScreenCheck.check(looks[-1])
    if faults:
        fail("the hub on the cut save: " + "; ".join(faults))
    after = open(cut_save, "rb").read()
    if not after.endswith(b"\n") or not re.search(rb"^s\tgs\.PlayerName\tPlayer$", after, re.M):
        fail("the save written after the start is not whole, or lost the player's name")
    if open(cut_save + ".damaged", "rb").read() != cut:
        fail("the cut save was not kept as it was")
    print("CutSaveSession: the save cut at byte %d of %d was read from its earlier copy: the hub shows %r" %
          (at, len(whole), captions[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
