#!/usr/bin/env python3
"""The crawl's runs of unequal length (Crawl.Crawl.play and judge) against a stand-in player that keeps the headless
back end's feed protocol: a press's run is compared with its parent's over the parent's ticks alone, so the
longer run's later log and save do not count as the press's change, while what a press does within its window does;
a scene the longer run alone reaches is told from the press's change by the parent's path played as long."""
import argparse
import os
import shutil
import stat
import sys
import tempfile
import textwrap
import unittest

# The source tree is not written to (no compiled copy of the crawl beside it).
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import Crawl  # noqa: E402

# The stand-in: plays ticks from the script and its feed file, answering each feed line as the back end does; logs a
# clock line every 50 ticks (so runs of unequal length log unequal clocks), "pressed LIVE" for a tap at x 100 at once,
# "pressed LATE" 1000 ticks after a tap at x 300 (after any press's window), nothing for a tap at x 400 but a value in
# the save, a scene's load for a tap at x 500 (logged as the game logs one), its end for a tap at x 600 (the game
# quit), "pressed SOON" 200 ticks after a tap at x 700 (past its settling, within a load's window); from tick 2000 "scene came in" and a save value of its own (what a run reaches by its length alone); at
# the end the save with the ticks played. The feed is read from its file (feed:PATH) or, a line at a time and each
# answered at once, from standard input (feed).
PLAYER = textwrap.dedent('''\
    #!%s
    import os, re, sys
    ticks, late, soon, scene, saved = 0, None, None, False, False
    def play(words):
        global ticks, late, soon, scene, saved
        for word in words.split():
            if word.startswith("ticks:"):
                for _ in range(int(word[6:])):
                    ticks += 1
                    if ticks %% 50 == 0:
                        print("clock %%d" %% ticks)
                    if late is not None and ticks == late:
                        print("pressed LATE")
                    if soon is not None and ticks == soon:
                        print("pressed SOON")
                    if ticks == 2000:
                        print("scene came in")
                        scene = True
            elif word.startswith("touch:began:"):
                x = int(word.split(":")[3])
                if x == 100:
                    print("pressed LIVE")
                elif x == 300:
                    late = ticks + 1000
                elif x == 400:
                    saved = True
                elif x == 500:
                    print("SoundManager: level loaded at 1: Scene")
                elif x == 700:
                    soon = ticks + 200
                elif x == 600:
                    sys.stdout.flush()
                    os._exit(0)
            elif word == "feed" or word.startswith("feed:"):
                print("headless: feed open", flush=True)
                f = sys.stdin if word == "feed" else open(word[5:])
                for n, line in enumerate(iter(f.readline, ""), 1):
                    if line.strip() == "terminate":
                        return
                    play(line)
                    print("headless: feed line %%d done" %% n, flush=True)
    play(os.environ["VORNA_HEADLESS_SCRIPT"])
    store = os.path.join(os.environ["VORNA_HOME"], "Library", "Preferences", "com.vorna.player.defaults")
    with open(store, "a") as f:
        f.write("i\\tplay.Total\\t%%d\\n" %% ticks + ("i\\tscene.Seen\\t1\\n" if scene else "")
                + ("i\\tpress.Saved\\t1\\n" if saved else ""))
    sys.stderr.write("headless: %%d ticks, 0 frames presented\\n" %% ticks)
    ''') % sys.executable


class CrawlRunsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="crawl-runs-")
        player = os.path.join(self.folder, "player")
        with open(player, "w") as f:
            f.write(PLAYER)
        os.chmod(player, os.stat(player).st_mode | stat.S_IXUSR)
        data = os.path.join(self.folder, "data")
        os.makedirs(data)
        with open(os.path.join(data, "mainData"), "w") as f:
            f.write("data")
        args = argparse.Namespace(player=player, data=data, test_data=data, work=os.path.join(self.folder, "work"),
                                  language="en", screen=(1136, 640), depth=2, seconds=60, jobs=1, presses="",
                                  no_caption_buttons=False, game_service=False, without_quit_receiver=False)
        self.crawl = Crawl.Crawl(args)
        self.part = Crawl.Part("test", [("", "launch active ticks:80")], after_menus=False)
        self.failures = []
        self.crawl.fail = lambda part, presses, screen, widget, text: self.failures.append((widget, text))

    def tearDown(self):
        self.crawl.services.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def run_path(self, presses, parent=None, name="run"):
        # As the crawl plays a press's run: on from its settling as the press showed.
        outcome = self.crawl.play(self.part, presses, os.path.join(self.folder, "work", name),
                                  parent.length if parent else None, None,
                                  parent.upto("end").log.count(Crawl.LOADED) if parent else None)
        if not presses:
            self.crawl.starts[self.part.name] = outcome
        return outcome

    def judged(self, x):
        start = self.run_path([], name="start")
        press = Crawl.Press("Button%d" % x, x, 320)
        child = self.run_path([press], start, "child")
        self.assertEqual(child.status, 0, child.log)
        self.failures = []
        self.crawl.judge(self.part, [press], start, child)
        return start, child

    def test_a_press_s_run_goes_on_past_its_parent_s_and_is_cut_at_the_parent_s_last_tick(self):
        start, child = self.judged(200)
        self.assertGreater(child.length, start.length)
        self.assertEqual(child.ticks, child.length)
        clocks = [line for line in child.upto("compared").log.splitlines() if line.startswith("clock ")]
        self.assertEqual(clocks[-1], "clock %d" % (start.length // 50 * 50))
        self.assertIn("clock %d" % (child.length // 50 * 50), child.log)

    def test_a_press_that_does_nothing_fails_though_its_longer_run_logged_and_saved_more(self):
        start, child = self.judged(200)
        self.assertNotEqual(child.save, start.save)
        self.assertEqual([text for _, text in self.failures],
                         ["the press changed nothing on the screen, in the save or in the log"])
        # The play time, learnt from the start played longer, is all that differed.
        self.assertEqual(self.crawl.timed, {self.part.name: {"play.Total"}})
        self.assertEqual(self.crawl.longer_runs, {})

    def test_a_press_that_logs_within_its_window_changed_something(self):
        self.judged(100)
        self.assertEqual(self.failures, [])

    def test_what_a_press_does_only_after_its_window_is_not_its_change(self):
        start = self.run_path([], name="start")
        press = Crawl.Press("Button300", 300, 320)
        longer = self.crawl.play(self.part, [press], os.path.join(self.folder, "longer"), start.length,
                                 start.length + 1000)
        self.assertIn("pressed LATE", longer.log)
        self.assertNotIn("pressed LATE", longer.upto("compared").log)
        self.crawl.judge(self.part, [press], start, longer)
        self.assertEqual([text for _, text in self.failures],
                         ["the press changed nothing on the screen, in the save or in the log"])

    def test_a_save_value_the_longer_run_alone_reaches_is_told_apart_by_the_parent_s_path_played_as_long(self):
        start = self.run_path([], name="start")
        dead = Crawl.Press("Button200", 200, 320)
        # The press's run ends past tick 2000 and its parent's before: the scene's save value is in one save only.
        child = self.crawl.play(self.part, [dead], os.path.join(self.folder, "past"), start.length, 2100)
        self.assertLess(start.length, 2000)
        self.assertIn("scene.Seen", child.save)
        self.assertNotIn("scene.Seen", start.save)
        self.crawl.judge(self.part, [dead], start, child)
        self.assertEqual([text for _, text in self.failures],
                         ["the press changed nothing on the screen, in the save or in the log"])
        self.assertEqual(len(self.crawl.longer_runs), 1)
        (as_long,) = self.crawl.longer_runs.values()
        self.assertEqual(as_long.ticks, 2100)

    def test_a_press_that_changes_the_save_alone_changed_something(self):
        start, child = self.judged(400)
        self.assertIn("press.Saved", child.save)
        self.assertEqual(self.failures, [])
        self.assertEqual(len(self.crawl.longer_runs), 1)

    def test_a_path_whose_press_loaded_a_scene_is_played_longer_for_its_own_presses(self):
        start = self.run_path([], name="start")
        press = Crawl.Press("Button200", 200, 320)
        child = self.run_path([press], start, "child")
        self.assertIsNone(self.crawl.needs_longer(self.part, [press], child))
        press.loads = True
        needed = self.crawl.needs_longer(self.part, [press], child)
        self.assertEqual(needed, self.crawl.press_tick(self.part, [press]) + self.crawl.window(self.part))
        self.assertGreater(needed, child.length)

    def test_a_press_that_loads_nothing_is_not_played_through_a_load_s_window(self):
        # The start: 80 ticks and the settling of 150 after a press's 2; its press at tick 80, compared at 232, then
        # its children's settling: 384 ticks, where a load's window would make it 684.
        start = self.run_path([], name="start")
        self.assertEqual(start.ticks, 232)
        press = Crawl.Press("Button200", 200, 320)
        child = self.run_path([press], start, "child")
        self.assertEqual((child.ticks, child.length), (384, 384))
        self.assertIsNone(self.crawl.needs_longer(self.part, [press], child))

    def test_a_press_that_loads_a_scene_is_played_on_through_the_load_s_window_in_the_same_run(self):
        start = self.run_path([], name="start")
        press = Crawl.Press("Button500", 500, 320)
        child = self.run_path([press], start, "child")
        self.assertEqual((child.ticks, child.length), (684, 684))
        self.assertIn(Crawl.LOADED, child.upto("compared").log)
        # Its children's press comes after the load's window, and the run is long enough for their comparison:
        # it is not played again.
        press.loads = True
        self.assertEqual(self.crawl.press_tick(self.part, [press]), 532)
        self.assertIsNone(self.crawl.needs_longer(self.part, [press], child))
        # A child of the loaded path is pressed at 532 and played on from 684 alone.
        grandchild = self.run_path([press, Crawl.Press("Button200", 200, 320)], child, "grandchild")
        self.assertEqual(grandchild.ticks, 684 + 152)

    def test_a_press_whose_change_shows_after_its_settling_but_within_a_load_s_window_changed_something(self):
        start, child = self.judged(700)
        self.assertNotIn("pressed SOON", child.upto("compared").log)
        self.assertEqual(self.failures, [])
        # Shown by the path and its parent's played through the window: the press's run played again, and the
        # start's path as long.
        self.assertEqual(len(self.crawl.later_runs), 2)
        self.assertTrue(any("pressed SOON" in o.log for o in self.crawl.later_runs.values()))

    def test_a_press_that_ends_the_game_before_its_settling_ends_its_run(self):
        start = self.run_path([], name="start")
        press = Crawl.Press("Button600", 600, 320)
        child = self.run_path([press], start, "child")
        self.assertEqual(child.status, 0)
        self.assertTrue(child.ended_early(child.length))
        self.assertNotIn("headless: feed line 2 done", child.log)


if __name__ == "__main__":
    unittest.main()
