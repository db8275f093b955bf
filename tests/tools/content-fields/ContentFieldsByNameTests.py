"""The rewriter of value-by-value script components (tools/content-fields-by-name.py) on small content folders.

  ContentFieldsByNameTests.py <content-fields-by-name.py>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOL = sys.argv[1]

LAYOUTS = """class Game.Probe
  list-object childRects 0
  bool changed 1
  color colorField 1 1 1 1
  int depthField 0
  matrix toPanel 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0
  list-vector3 cornerScratch 4 0 0 0 ; 0 0 0 ; 0 0 0 ; 0 0 0
  object atlasField none
  string spriteName Sprite
class Game.Other
  int count 0
"""

SCRIPTS = """file mainData
  object 7 MonoScript Probe
    className Probe
    namespace Game
    assembly Game.dll
  object 8 MonoScript Other
    className Other
    namespace Game
    assembly Game.dll
"""

# A probe written value by value: the changed flag, the colour, the depth, one matrix number and the sprite
# name differ from a new component's; the list of corners and the empty list of children do not.
POSITIONAL = """file level1
  object 1 GameObject Box
  object 2 MonoBehaviour
    gameObject 1
    script 7 mainData
    # The box's values.
    field list 0
    field bool 0
    field color 0.5 0.25 1 1
    field int 12
    field float 1
    field float 0
    field float 0
    field float 0
    field float 0
    field float 2
    field float 0
    field float 0
    field float 0
    field float 0
    field float 1
    field float 0
    field float 0
    field float 0
    field float 0
    field float 1
    field list 4
    field vector3 0 0 0
    field vector3 0 0 0
    field vector3 0 0 0
    field vector3 0 0 0
    field object 1013 resources.assets
    field string
  object 3 MonoBehaviour
    gameObject 1
    script 8 mainData
    field int 5
"""

# What the tool is to write for it, worked out by hand: the differing fields by name, in the layout's order,
# the comment kept, the other class's component left alone.
NAMED = """file level1
  object 1 GameObject Box
  object 2 MonoBehaviour
    gameObject 1
    script 7 mainData
    # The box's values.
    layout Game.Probe
    set changed 0
    set colorField 0.5 0.25 1 1
    set depthField 12
    set toPanel 1 0 0 0 0 2 0 0 0 0 1 0 0 0 0 1
    set atlasField 1013 resources.assets
    set spriteName
  object 3 MonoBehaviour
    gameObject 1
    script 8 mainData
    field int 5
"""


class Rewriter(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="content-fields-")
        self.write("script-layouts.txt", LAYOUTS)
        self.write("scripts.txt", SCRIPTS)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def write(self, name, text):
        with open(os.path.join(self.folder, name), "w", encoding="utf-8") as f:
            f.write(text)

    def read(self, name):
        with open(os.path.join(self.folder, name), encoding="utf-8") as f:
            return f.read()

    def run_tool(self, *args):
        return subprocess.run([sys.executable, TOOL, "--content", self.folder] + list(args),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=30)

    def test_a_component_of_a_named_class_is_written_by_name(self):
        self.write("data.txt", POSITIONAL)
        result = self.run_tool("Game.Probe")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("data.txt"), NAMED)

    def test_the_classes_whose_layouts_differ_are_the_ones_rewritten(self):
        self.write("data.txt", POSITIONAL)
        self.write("new-layouts.txt", LAYOUTS.replace("  bool changed 1\n  color colorField 1 1 1 1\n",
                                                      "  color colorField 1 1 1 1\n  bool changed 1\n"))
        result = self.run_tool("--changed", os.path.join(self.folder, "script-layouts.txt"),
                               os.path.join(self.folder, "new-layouts.txt"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("data.txt"), NAMED)

    def test_a_dry_run_writes_nothing(self):
        self.write("data.txt", POSITIONAL)
        result = self.run_tool("--dry-run", "Game.Probe")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("1 components written by name", result.stdout)
        self.assertEqual(self.read("data.txt"), POSITIONAL)

    def test_components_it_cannot_read_fail_the_run_and_nothing_is_written(self):
        cases = [
            ("a value of another kind", POSITIONAL.replace("    field int 12\n", "    field float 12\n"),
             "a value of kind float where the layout has int"),
            ("a value too many", POSITIONAL.replace("    field string\n", "    field string\n    field int 1\n"),
             "1 values more than its class's fields"),
            ("a value too few", POSITIONAL.replace("    field string\n", ""), "its values end"),
            ("a template argument for a count", POSITIONAL.replace("    field list 4\n", "    field list {n}\n"),
             "a template argument"),
            ("an unknown script", POSITIONAL.replace("    script 7 mainData\n", "    script 99 mainData\n"),
             "cannot tell the class"),
            ("field lines after an include", POSITIONAL.replace("    field string\n",
                                                                "    include more.txt\n    field string\n"),
             "a field line after an include or a use"),
        ]
        for name, text, message in cases:
            with self.subTest(name):
                self.write("data.txt", text)
                result = self.run_tool("Game.Probe")
                self.assertNotEqual(result.returncode, 0, name)
                self.assertIn(message, result.stderr)
                self.assertEqual(self.read("data.txt"), text)

    def test_a_class_the_layouts_do_not_list_is_refused(self):
        self.write("data.txt", POSITIONAL)
        result = self.run_tool("Game.Missing")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("not in script-layouts.txt: Game.Missing", result.stderr)
        self.assertEqual(self.read("data.txt"), POSITIONAL)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
