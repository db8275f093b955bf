#!/usr/bin/env python3
"""A battle killed in its middle and the game started again: on the tests' battle data (its enemies fall on their
own, the first wave's about 7 s into the battle, the boss 5 s after its wave starts), 1136 x 640 points at half
a pixel a point.

  killed:  a first start's walk to the battle of stage 101 (the screen check's battle walk, a save past the
           tutorial), 10 s of the battle (the first wave down, the boss not), then the process killed (SIGKILL:
           no pause, no quit). The save holds the battle counted as started (the opening's end counts it, once),
           stage 101 the last open one and no gold: nothing of the battle's end was granted.
  again:   on that save, the title's START, the menu's BATTLE and the battle to its clear and its results, whose
           hook (the save's "test.ResultGold") grants 1250 gold: the battle counted a second time, stage 102
           open, the gold 1250, granted once (each checked value with its checksum); the last frame shows the
           results' opaque windows about the screen's middle (the result panel's dark blue, 0.10 0.12 0.22, and
           over it the item slots' window, 0.12 0.14 0.27).

Usage: BattleKilledSession.py <player> <data folder> <tests' battle data folder> <work folder>. Exit status 77
without an OpenGL ES context."""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "demos"))
import ScreenCheckSession  # noqa: E402
from checked_save import check_int, read_prefs, salt_keys  # noqa: E402
from png import decode_png  # noqa: E402

KEYS_HEADER = os.path.join(HERE, "..", "..", "scripts", "game", "state", "GameStateKeys.h")
WINDOWS = ((26, 31, 56), (31, 36, 69))


class Args:
    pass


def main():
    args = Args()
    args.player, args.data, args.test_data, args.work = sys.argv[1:5]
    args.screen, args.without_backing, args.language = (1136, 640), "", "en"
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    keys = salt_keys(KEYS_HEADER)
    faults = []
    # The killed run's folder is the one the next run takes its save from (the screen check's "menus").
    killed = os.path.join(args.work, "menus")
    steps = ScreenCheckSession.battle_walk("en") + [("", "ticks:600 kill")]
    status, log = ScreenCheckSession.play(args, "killed", steps, "i\tbattle.TutorialDone\t1\n", True, False, killed, None)
    if status == 77:
        print("BattleKilledSession: no OpenGL ES context here: skipped")
        return 77
    if status != -9:
        print("BattleKilledSession: the killed run ended with status %d, not killed" % status)
        return 1
    falls = log.count("falls in wave 1")
    if falls < 1 or "falls in wave 2" in log:
        faults.append("killed: not in the battle's middle (%d falls in wave 1, the boss %s)" % (
            falls, "fallen" if "falls in wave 2" in log else "standing"))
    save = os.path.join(killed, "home", "Library", "Preferences", "com.vorna.player.defaults")
    prefs = read_prefs(save)
    if prefs.get("battle.BattlesStarted") != "1":
        faults.append("killed: %s battles counted as started, not 1" % prefs.get("battle.BattlesStarted"))
    for key, expected in (("gs.Unlocked0", "101"), ("gs.Gold0", "0")):
        wrong = check_int(prefs, keys, key, expected)
        if wrong:
            faults.append("killed: " + wrong)

    frame = os.path.join(args.work, "again.png")
    steps = [("", "launch active ticks:440 %s ticks:300 %s ticks:2400" % (ScreenCheckSession.tap(3, 468, 465),
                                                                        ScreenCheckSession.tap(20, 568, 490)))]
    status, log = ScreenCheckSession.play(args, "again", steps, "i\ttest.ResultGold\t1250\n", True, True,
                                          os.path.join(args.work, "again"), frame)
    if status != 0:
        faults.append("again: the run ended with status %d" % status)
    else:
        if "Exception" in log:
            faults.append("again: a script failed")
        if "falls in wave 2" not in log:
            faults.append("again: the boss did not fall")
        prefs = read_prefs(os.path.join(args.work, "again", "home", "Library", "Preferences", "com.vorna.player.defaults"))
        if prefs.get("battle.BattlesStarted") != "2":
            faults.append("again: %s battles counted as started, not 2" % prefs.get("battle.BattlesStarted"))
        for key, expected in (("gs.Unlocked0", "102"), ("gs.Gold0", "1250")):
            wrong = check_int(prefs, keys, key, expected)
            if wrong:
                faults.append("again: " + wrong)
        width, height, channels, rows = decode_png(frame)
        window = sum(1 for y in range(height // 2 - 40, height // 2 + 40) for x in range(width // 2 - 150, width // 2 + 150)
                     if any(all(abs(rows[y][channels * x + c] - colour[c]) <= 8 for c in range(3)) for colour in WINDOWS))
        print("BattleKilledSession: again: %d pixels of the result window about the middle" % window)
        if window < 300 * 80 * 2 // 3:
            faults.append("again: no result window about the screen's middle (%d pixels of its colour)" % window)
    for fault in faults:
        print("BattleKilledSession: " + fault)
    print("BattleKilledSession: %s" % ("failed" if faults else
                                       "the killed battle granted nothing and counted once; the battle again cleared "
                                       "stage 101 and granted its gold once"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
