#!/usr/bin/env python3
"""The workshop's boost started from its own panel and from the stage-ready panel, headless on the virtual clock,
1136 x 640 points at a pixel a point, on the sample data, from a save of a grown player at stage 2-1 (its stories
told) whose workshop is open.

Two runs of the same play: START, the hub (its set-up logged), the workshop's banner (the orange star above the
menu's middle) and its panel (the panel's opening logged), then the boost box's "Start", and five seconds on
  once:  nothing more;
  twice: "Start" again, on the box that by then shows the boost's time left.
Both runs end with a boost on (the save's "flow.Boost" 1) and the box saying "Boosted", and with the same saved
end: the second tap leaves the running boost's end where it was. The box once did nothing at all (a box behind
its texts with no action), and a restart from it would have given back the minutes already used.
The same two runs on the stage-ready panel (STAGES, the stage screen's load logged: the next level loaded after
the hub; stage 2-1's button): its workshop button "Visit" once, and twice five seconds apart (the panel's other
workshop button by then counts the boost down): the same end in both (it once restarted the boost at each tap).

Usage: WorkshopBoostSession.py <player> <data folder> <work folder>. Exit status 77 without an OpenGL ES context."""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(HERE, "demos"))
from checked_save import read_prefs, salt_keys, write_prefs  # noqa: E402
sys.path.insert(0, HERE)
from bundle_data import link_data  # noqa: E402

BOOST = "SceneFlow/OverlayRoot/FacilityPanel/Boost/"


def tap(touch, x, y):
    return "touch:began:%d:%d:%d ticks:2 touch:ended:%d:%d:%d" % (touch, x, y, touch, x, y)


def play(player, data, folder, taps, ready=False):
    """One run from the save; its status, output and saved values."""
    shutil.rmtree(folder, ignore_errors=True)
    bundle, home = os.path.join(folder, "bundle"), os.path.join(folder, "home")
    prefs = os.path.join(home, "Library", "Preferences", "com.vorna.player.defaults")
    os.makedirs(os.path.dirname(prefs))
    link_data(data, os.path.join(bundle, "Data"))
    open(prefs, "w").close()
    write_prefs(prefs, {"Language": ("s", "English"), "battle.TutorialDone": ("i", "1"), "test.ScreenProbe": ("i", "1"),
                        "gs.PlayerName": ("c", "Player"), "gs.IntA": ("ci", "1"), "gs.ModeValueA0": ("ci", "12"),
                        "flow.Step": ("s", "flow.StepB"), "flow.Text": ("s", "Player"), "flow.Unlocked": ("i", "1"),
                        "gs.Current0": ("ci", "111"), "gs.Unlocked0": ("ci", "111"), "gs.Experience0": ("ci", "20000"),
                        "gs.Gold0": ("ci", "5000")},
                salt_keys(os.path.join(ROOT, "scripts", "game", "state", "GameStateKeys.h")))
    # The title holds its notice for a while after a menu visit, then shows START (240 x 64 at (0, -120)); the
    # banner at (642, 160), the boost box's middle at (868, 240).
    # On the ready panel: STAGES at (948, 258), stage 2-1's button at (328, 220), "Visit" at (838, 485).
    script = ["launch active ticks:600", tap(1, 568, 440), "await:900:MenuScreen%3A%20hero%20kind", "ticks:180"]
    if ready:
        script += [tap(2, 948, 258), "await:900:level%20loaded%20at", "ticks:120",
                   tap(3, 328, 220), "ticks:160"]
        at = (838, 485)
    else:
        script += [tap(2, 642, 160), "await:600:SceneFlowController%3A%20opening%20a%20menu%20panel", "ticks:60"]
        at = (868, 240)
    for k in range(taps):
        script += [tap(4 + k, at[0], at[1]), "ticks:300"]
    env = dict(os.environ, VORNA_BUNDLE_PATH=bundle, VORNA_HOME=home, VORNA_LANGUAGES="xx",
               VORNA_HEADLESS_CLOCK="virtual", VORNA_HEADLESS_SCREEN="1136x640@1",
               VORNA_HEADLESS_SCRIPT=" ".join(script + ["ticks:60", "terminate"]),
               MESA_SHADER_CACHE_DISABLE=os.environ.get("MESA_SHADER_CACHE_DISABLE", "true"))
    for key in ("VORNA_PLATFORM", "VORNA_SCREENSHOT", "VORNA_FIRST_LEVEL", "VORNA_HEADLESS_PNG"):
        env.pop(key, None)
    run = subprocess.run([sys.executable, os.path.join(HERE, "PlayAwaiting.py"), player], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=200)
    with open(os.path.join(folder, "player.log"), "w") as out:
        out.write(run.stdout)
    return run.returncode, run.stdout, read_prefs(prefs)


def boost_texts(output):
    """The last dump's texts of the boost box's three labels."""
    texts = {}
    for line in output.splitlines():
        fields = line.split("\t")
        if fields[0] == "ScreenProbe" and fields[1] == "W" and len(fields) >= 14 and fields[5].startswith(BOOST):
            texts[fields[5][len(BOOST):]] = fields[13]
    return texts


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: WorkshopBoostSession.py <player> <data folder> <work folder>")
    player, data, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    faults, ends = [], {}
    runs = (("once", 1, False), ("twice", 2, False), ("ready-once", 1, True), ("ready-twice", 2, True))
    for name, taps, ready in runs:
        status, output, prefs = play(player, data, os.path.join(work, name), taps, ready)
        if not any("OpenGLES2.0 graphics device" in line or "OpenGL ES 3.0 graphics device" in line
                   for line in output.splitlines()):
            print("WorkshopBoostSession: no OpenGL ES context here: skipped")
            return 77
        if status != 0:
            print("\n".join(output.splitlines()[-30:]))
            print("WorkshopBoostSession: the run %s ended with status %d" % (name, status))
            return 1
        texts = boost_texts(output)
        print("WorkshopBoostSession: %s: the box says %r, flow.Boost %s, its end %s" %
              (name, texts.get("Text1"), prefs.get("flow.Boost"), prefs.get("flow.NextStepDate")))
        if prefs.get("flow.Boost") != "1":
            faults.append("%s: the box's Start started no boost (flow.Boost %s)" % (name, prefs.get("flow.Boost")))
        if not ready and texts.get("Text1") != "Boosted":
            faults.append("%s: the box says %r, not \"Boosted\"" % (name, texts.get("Text1")))
        ends[name] = prefs.get("flow.NextStepDate")
    for first, second in (("once", "twice"), ("ready-once", "ready-twice")):
        if not faults and ends[first] != ends[second]:
            faults.append("%s: the second tap moved the running boost's end (%s, after one tap %s)" %
                          (second, ends[second], ends[first]))
    for fault in faults:
        print("WorkshopBoostSession: " + fault)
    print("WorkshopBoostSession: %s" % ("failed" if faults else
                                        "the box and the ready panel's Visit start a boost and leave a running one's end"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
