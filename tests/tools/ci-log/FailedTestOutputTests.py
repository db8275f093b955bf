#!/usr/bin/env python3
"""failed-test-output.py on a log of ctest's form: a failure and a time-out are repeated with the end of their
output, a passed and a skipped test are not, and the line count bounds what is printed."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = sys.argv[1]
RULE = "-" * 58


def block(index, name, output, verdict):
    lines = ["%d/4 Testing: %s" % (index, name), "%d/4 Test: %s" % (index, name), 'Command: "/bin/%s"' % name,
             "Directory: /tmp", '"%s" start time: Dec 29 04:05 UTC' % name, "Output:", RULE]
    lines += output + ["<end of output>", "Test time =   0.03 sec", RULE, verdict,
                       '"%s" end time: Dec 29 04:05 UTC' % name, RULE, ""]
    return lines


class FailedTestOutputTests(unittest.TestCase):
    def run_tool(self, log, *extra):
        with tempfile.TemporaryDirectory() as build:
            os.makedirs(os.path.join(build, "Testing", "Temporary"))
            with open(os.path.join(build, "Testing", "Temporary", "LastTest.log"), "w") as f:
                f.write("Start testing: Dec 29 04:05 UTC\n" + RULE + "\n" + "\n".join(log))
            result = subprocess.run([sys.executable, TOOL, build] + list(extra), capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def test_only_the_tests_that_did_not_pass_are_repeated_with_their_output(self):
        log = (block(1, "Suite.Passes", ["all fine"], "Test Passed.") +
               block(2, "Suite.Fails", ["line %d" % i for i in range(100)] + ["Expected: 3, got 4"], "Test Failed.") +
               block(3, "Suite.Skips", ["no display: skipped"], "Test Pass Reason:") +
               block(4, "Suite.Hangs", ["waiting"], "Test Failed."))
        out = self.run_tool(log, "5")
        self.assertIn("==== Suite.Fails: Test Failed.", out)
        self.assertIn("  Expected: 3, got 4", out)
        self.assertIn("  line 96", out)
        self.assertNotIn("line 95", out)
        self.assertIn("==== Suite.Hangs: Test Failed.", out)
        self.assertIn("  waiting", out)
        self.assertNotIn("Suite.Passes", out)
        self.assertNotIn("Suite.Skips", out)
        self.assertNotIn("all fine", out)

    def test_a_run_without_failures_prints_nothing(self):
        self.assertEqual(self.run_tool(block(1, "Suite.Passes", ["ok"], "Test Passed.")), "")

    def test_a_missing_log_is_an_error_naming_it(self):
        with tempfile.TemporaryDirectory() as build:
            result = subprocess.run([sys.executable, TOOL, build], capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("LastTest.log", result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
