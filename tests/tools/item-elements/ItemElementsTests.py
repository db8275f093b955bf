#!/usr/bin/env python3
"""The item table's element tool on copies of the shipped tables: the copy as shipped passes its check; a
planted code (one of the old star numbers, or another stone than the name tells) is reported with its line,
and --write mends exactly that cell; the names' words and the id's spread give the stones a player reads.
Usage: ItemElementsTests.py <path of item-elements.py> <content/tables>"""

import importlib.machinery
import os
import shutil
import subprocess
import sys
import tempfile
import types
import unittest

TOOL = None
TOOL_PATH = None
TABLES = None


class ItemElementsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="item-elements-")
        for name in ("items.csv", "texts_en.csv"):
            shutil.copy(os.path.join(TABLES, name), self.dir)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_tool(self, mode):
        return subprocess.run([sys.executable, TOOL_PATH, "--tables", self.dir, mode], capture_output=True,
                              text=True)

    def lines(self):
        with open(os.path.join(self.dir, "items.csv"), encoding="utf-8") as f:
            return f.read().split("\n")

    def set_code(self, item_id, code):
        lines = self.lines()
        hits = [i for i, line in enumerate(lines) if line.split(",", 1)[0] == str(item_id)]
        self.assertEqual(len(hits), 1)
        cells = lines[hits[0]].split(",")
        cells[5] = str(code)
        lines[hits[0]] = ",".join(cells)
        with open(os.path.join(self.dir, "items.csv"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        return hits[0] + 1

    def test_the_shipped_table_passes(self):
        result = self.run_tool("--check")
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_planted_codes_are_reported_and_written_back(self):
        shipped = self.lines()
        cases = [
            (1, 3, 101),      # the short sword back at its old star number: set by hand to light
            (5001, 5, 102),   # "Aldren Rune Blade of Embers": fire
            (10500, 103, 107),  # a hand-set stone
            (301, 0, 102),    # the ruby ring, once without a code
        ]
        for item_id, planted, rule in cases:
            with self.subTest(item=item_id):
                line = self.set_code(item_id, planted)
                result = self.run_tool("--check")
                self.assertEqual(result.returncode, 1)
                self.assertIn("items.csv line %d: item %d has attribute code %d, its rule gives %d"
                              % (line, item_id, planted, rule), result.stdout)
                self.assertEqual(self.run_tool("--write").returncode, 0)
                self.assertEqual(self.lines(), shipped)

    def test_the_stones_a_name_tells(self):
        table = [
            ("Aldren Rune Blade of the Dawn", 7, 101),
            ("Caldor Star Amulet of Embers", 7, 102),   # the epithet before the noun's "star"
            ("Star Amulet", 7, 101),
            ("Isenveld Rune Blade of the Deep", 7, 103),
            ("Elvar Rune Blade of the Storm King", 7, 104),
            ("Harrow Rune Blade of the Hawk", 7, 105),
            ("Orlen Leather Armour of the North", 7, 106),
            ("Morvath Rune Blade of the Moon", 7, 107),
            ("Zeltan Rune Blade of the Mountain", 7, 108),
            ("Emberly Rune Blade of the Oath", 16, 101),  # a place is no word of fire; 16 mod 8 = 0
            ("Drystone Crown Blade", 21, 106),             # nor of earth; 21 mod 8 = 5
        ]
        for name, item_id, code in table:
            with self.subTest(name=name):
                self.assertEqual(TOOL.element_of(item_id, name), code)

    def test_names_without_an_element_spread_over_all_eight(self):
        self.assertEqual(sorted(TOOL.element_of(i, "Rune Blade") for i in range(1000, 1008)),
                         list(range(101, 109)))

    def test_other_tables_rows_keep_their_codes(self):
        # The stones (table 9) and the potions keep theirs: the tool writes equipment rows only.
        _, changed = TOOL.written(self.dir)
        self.assertEqual(changed, [])
        by_id = {line.split(",")[0]: line.split(",") for line in self.lines()[1:] if line}
        self.assertEqual([by_id[str(i)][5] for i in range(101, 109)], [str(i) for i in range(101, 109)])
        self.assertEqual(by_id["901"][5], "0")


if __name__ == "__main__":
    loader = importlib.machinery.SourceFileLoader("item_elements", sys.argv[1])
    TOOL = types.ModuleType(loader.name)
    loader.exec_module(TOOL)
    TOOL_PATH = sys.argv[1]
    TABLES = sys.argv[2]
    unittest.main(argv=sys.argv[:1])
