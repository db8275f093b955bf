#!/usr/bin/env python3
"""The data guard's own cases: a file written through a bundle's link is named as changed, one the bundle replaced
with a file of its own is not; a file added to or gone from the data folders is named."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from bundle_data import link_data, overlay_data  # noqa: E402

GUARD = os.path.join(HERE, "DataUntouched.py")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


class DataUntouchedTests(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="data-untouched-")
        self.data, self.tests = os.path.join(self.root, "Data"), os.path.join(self.root, "TestData")
        write(os.path.join(self.data, "level1"), "level one")
        write(os.path.join(self.data, "Managed", "global-metadata.dat"), "metadata")
        write(os.path.join(self.tests, "level1"), "the tests' level one")
        self.record = os.path.join(self.root, "record.txt")
        self.assertEqual(self.guard("record").returncode, 0)
        self.bundle = os.path.join(self.root, "bundle", "Data")
        link_data(self.data, self.bundle)
        overlay_data(self.tests, self.bundle)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def guard(self, mode):
        return subprocess.run([sys.executable, GUARD, mode, self.record, self.data, self.tests],
                              capture_output=True, text=True, timeout=60)

    def test_the_bundle_sees_the_overlay_and_the_data_stays(self):
        with open(os.path.join(self.bundle, "level1")) as f:
            self.assertEqual(f.read(), "the tests' level one")
        with open(os.path.join(self.bundle, "Managed", "global-metadata.dat")) as f:
            self.assertEqual(f.read(), "metadata")
        # A file the bundle replaces (its link removed first) leaves the data as it was.
        os.unlink(os.path.join(self.bundle, "Managed", "global-metadata.dat"))
        write(os.path.join(self.bundle, "Managed", "global-metadata.dat"), "damaged")
        run = self.guard("check")
        self.assertEqual(run.returncode, 0, run.stdout)
        self.assertIn("the 3 data files are as they were", run.stdout)

    def test_writes_through_links_and_changed_folders_are_named(self):
        write(os.path.join(self.bundle, "level1"), "written in place")  # through the link, into the tests' data
        os.unlink(os.path.join(self.data, "Managed", "global-metadata.dat"))
        write(os.path.join(self.data, "level2"), "new")
        run = self.guard("check")
        self.assertEqual(run.returncode, 1, run.stdout)
        lines = [line for line in run.stdout.splitlines() if "since the sessions started" in line]
        self.assertEqual(len(lines), 3, run.stdout)
        self.assertIn(os.path.join(self.tests, "level1") + " changed", lines[0])
        self.assertIn(os.path.join(self.data, "Managed", "global-metadata.dat") + " gone", lines[1])
        self.assertIn(os.path.join(self.data, "level2") + " added", lines[2])

    def test_a_check_without_its_record_says_so(self):
        os.unlink(self.record)
        run = self.guard("check")
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn("no record at " + self.record, run.stdout)
        self.assertEqual(run.stderr, "")


if __name__ == "__main__":
    unittest.main()
