"""The scripted sessions' logged-error rule (PlayerSession.sh, SessionErrors.py): the checker on error files
and declarations written here, the wrapper around commands that log or not, and the player itself writing its
errors to the file (a first level the build does not hold, in a session that declared nothing, fails).

Usage: SessionErrorsTests.py <player> <data folder> <work folder>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from bundle_data import link_data  # noqa: E402
CHECKER = os.path.join(HERE, "SessionErrors.py")
WRAPPER = os.path.join(HERE, "PlayerSession.sh")
PLAYER = DATA = WORK = None


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


class CheckerTests(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.folder)

    def check(self, errors, declarations, name="VornaPlayer.Headless.case-a", mode="fail"):
        env = dict(os.environ, VORNA_SESSION_ERRORS=mode)
        run = subprocess.run([sys.executable, CHECKER, name, write(os.path.join(self.folder, "errors"), errors),
                              write(os.path.join(self.folder, "declared.txt"), declarations)],
                             capture_output=True, text=True, env=env)
        return run.returncode, run.stdout

    def test_cases(self):
        trace = "NullReferenceException\n\tGame.Banner:Update ()\n\t\n"
        cases = [
            # name, errors, declarations, test, mode, status, shown
            ("nothing logged", "", "", "VornaPlayer.Headless.case-a", "fail", 0, ""),
            ("an undeclared error", trace, "", "VornaPlayer.Headless.case-a", "fail", 1,
             "unexpected logged error: NullReferenceException\n      Game.Banner:Update ()"),
            ("declared for the session", trace, "VornaPlayer.Headless.case-a | NullReferenceException\n",
             "VornaPlayer.Headless.case-a", "fail", 0, ""),
            ("declared by a trace line", trace, "VornaPlayer.Headless.case-a | Game.Banner:Update\n",
             "VornaPlayer.Headless.case-a", "fail", 0, ""),
            ("declared for a pattern of sessions", trace, "VornaPlayer.Headless.case-* | NullReferenceException\n",
             "VornaPlayer.Headless.case-b", "fail", 0, ""),
            ("declared for another session", trace, "VornaPlayer.Headless.case-b | NullReferenceException\n",
             "VornaPlayer.Headless.case-a", "fail", 1, "unexpected logged error: NullReferenceException"),
            ("declared, no longer logged", "", "VornaPlayer.Headless.case-a | level 'X' is missing\n",
             "VornaPlayer.Headless.case-a", "fail", 1, "declared in SessionErrors.txt but not logged: level 'X' is missing"),
            ("one of two entries undeclared", trace + "Level 'Y' couldn't be loaded\n",
             "VornaPlayer.Headless.case-a | NullReferenceException\n", "VornaPlayer.Headless.case-a", "fail", 1,
             "unexpected logged error: Level 'Y' couldn't be loaded"),
            ("the same entry many times, one line", trace * 3, "", "VornaPlayer.Headless.case-a", "fail", 1, "(x3)"),
            ("report mode names it and passes", trace, "", "VornaPlayer.Headless.case-a", "report", 0,
             "unexpected logged error: NullReferenceException"),
            ("off", trace, "", "VornaPlayer.Headless.case-a", "off", 0, ""),
        ]
        for name, errors, declarations, test, mode, status, shown in cases:
            code, output = self.check(errors, declarations, test, mode)
            self.assertEqual(code, status, f"{name}: {output}")
            self.assertIn(shown, output, name)
            if status == 0 and mode == "fail":
                self.assertEqual(output, "", name)

    def test_a_malformed_declaration_is_named(self):
        code, output = self.check("", "VornaPlayer.Headless.case-a NullReferenceException\n")
        self.assertNotEqual(code, 0)
        self.assertNotIn("Traceback", output)


class WrapperTests(unittest.TestCase):
    """PlayerSession.sh around commands: their own status first, then the error file's check."""

    def wrap(self, *command):
        env = dict(os.environ, VORNA_SESSION_NAME="SessionErrors.Probe")
        env.pop("VORNA_SESSION_ERRORS", None)
        return subprocess.run(["bash", WRAPPER, *command], capture_output=True, text=True, env=env)

    def test_commands(self):
        log = 'printf "%s\\n" "$1" >> "$VORNA_ERROR_LOG"'
        cases = [
            ("passes, logs nothing", ["true"], 0, ""),
            ("passes, logs an error", ["bash", "-c", log, "-", "Coroutine 'X' couldn't be started!"], 1,
             "unexpected logged error: Coroutine 'X' couldn't be started!"),
            ("skipped, logs an error", ["bash", "-c", log + "; exit 77", "-", "boom"], 77, "unexpected logged error: boom"),
            ("fails, logs nothing", ["bash", "-c", "exit 3"], 3, ""),
        ]
        for name, command, status, shown in cases:
            run = self.wrap(*command)
            self.assertEqual(run.returncode, status, f"{name}: {run.stdout}{run.stderr}")
            self.assertIn(shown, run.stdout, name)

    def test_without_the_name_nothing_runs(self):
        env = dict(os.environ)
        env.pop("VORNA_SESSION_NAME", None)
        marker = os.path.join(tempfile.mkdtemp(), "ran")
        run = subprocess.run(["bash", WRAPPER, "touch", marker], capture_output=True, text=True, env=env)
        self.assertNotEqual(run.returncode, 0)
        self.assertFalse(os.path.exists(marker))


class PlayerTests(unittest.TestCase):
    """The player appends its errors to VORNA_ERROR_LOG: a session that provoked one and declared nothing fails."""

    def test_an_undeclared_player_error_fails_the_session(self):
        bundle = os.path.join(WORK, "bundle")
        shutil.rmtree(WORK, ignore_errors=True)
        link_data(DATA, os.path.join(bundle, "Data"))
        env = dict(os.environ, VORNA_SESSION_NAME="SessionErrors.Probe", VORNA_BUNDLE_PATH=bundle,
                   VORNA_HOME=os.path.join(WORK, "home"), VORNA_FIRST_LEVEL="NoSuchScene",
                   VORNA_HEADLESS_CLOCK="virtual", VORNA_HEADLESS_SCRIPT="launch active ticks:6 terminate")
        env.pop("VORNA_SESSION_ERRORS", None)
        run = subprocess.run(["bash", WRAPPER, PLAYER], capture_output=True, text=True, env=env, timeout=120)
        self.assertEqual(run.returncode, 1, run.stdout[-3000:] + run.stderr[-2000:])
        self.assertIn("unexpected logged error: VORNA_FIRST_LEVEL: no level 'NoSuchScene' in the build; staying on level 0.",
                      run.stdout)
        self.assertIn("unexpected logged error: Level 'NoSuchScene' (-1) couldn't be loaded", run.stdout)
        # The same run without the unknown level logs nothing and passes.
        env.pop("VORNA_FIRST_LEVEL")
        run = subprocess.run(["bash", WRAPPER, PLAYER], capture_output=True, text=True, env=env, timeout=120)
        self.assertEqual(run.returncode, 0, run.stdout[-3000:] + run.stderr[-2000:])
        self.assertNotIn("session errors", run.stdout)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    PLAYER, DATA, WORK = sys.argv[1:4]
    unittest.main(argv=[sys.argv[0], "-v"])
