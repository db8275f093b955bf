#!/usr/bin/env python3
"""The drop tables' checker on copies of the shipped tables: the copy as shipped passes, and each planted
fault (a weapon among the common drops, a weapon elsewhere among the materials, a hub name that is not the
result's, a stone named for another attribute than its resistance label, an equipment row whose attribute
code names no stone) is reported with its exact text.
Usage: DropTablesTests.py <path of drop-tables.py> <content/tables>"""

import importlib.machinery
import os
import shutil
import sys
import tempfile
import types
import unittest

CHECKER = None
TABLES = None

# A weapon row as the item table has them (table 1, category 1, fire), its id and name key filled in.
WEAPON_ROW = "{id},2,1,1,0,102,1.5,{name},100,0,0,1,1,40,0,12,icon_sword_1,weapons,sword_1,none,none,Icon,none,none,5,x"


class DropTablesCheckTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="drop-tables-")
        for name in os.listdir(TABLES):
            if name.endswith(".csv"):
                shutil.copy(os.path.join(TABLES, name), self.dir)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def edit(self, table, change):
        path = os.path.join(self.dir, table + ".csv")
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(change(lines)))

    def replace_row(self, table, key, row):
        def change(lines):
            hits = [i for i, line in enumerate(lines) if line.split(",", 1)[0] == key]
            self.assertEqual(len(hits), 1, "%s has one row %s" % (table, key))
            lines[hits[0]] = row
            return lines

        self.edit(table, change)

    def set_text(self, language, key, text):
        self.replace_row("texts_" + language, key, key + "," + text)

    def test_the_shipped_tables_pass(self):
        self.assertEqual(CHECKER.problems(self.dir), [])

    def test_a_weapon_among_the_common_drops_is_reported(self):
        self.replace_row("items", "102", WEAPON_ROW.format(id=102, name="item.long_sword"))
        self.assertEqual(CHECKER.problems(self.dir), ["common item 102 has no item row of table 9 (1)"])

    def test_a_missing_common_item_is_reported(self):
        self.edit("items", lambda lines: [line for line in lines if line.split(",", 1)[0] != "106"])
        self.assertEqual(CHECKER.problems(self.dir), ["common item 106 has no item row of table 9 (None)"])

    def test_a_weapon_elsewhere_among_the_materials_is_reported(self):
        self.edit("items", lambda lines: lines[:1] + [WEAPON_ROW.format(id=150, name="item.short_sword")] + lines[1:])
        self.assertEqual(CHECKER.problems(self.dir),
                         ["item 150 lies among the materials (101 to 199) but is of table 1"])

    def test_equipment_whose_attribute_code_names_no_stone_is_reported(self):
        # The old star numbers of the weapons, none, another material's id past the stones, and no number.
        for code in ("3", "0", "109", "x"):
            with self.subTest(code=code):
                self.replace_row("items", "5", WEAPON_ROW.format(id=5, name="item.crown_blade").replace(",102,", ",%s," % code, 1))
                self.assertEqual(CHECKER.problems(self.dir), [
                    "equipment item 5 has the attribute code %s, which names no stone of 101 to 108" % code])
        for code in ("101", "108"):
            with self.subTest(code=code):
                self.replace_row("items", "5", WEAPON_ROW.format(id=5, name="item.crown_blade").replace(",102,", ",%s," % code, 1))
                self.assertEqual(CHECKER.problems(self.dir), [])

    def test_stacks_and_potions_need_no_attribute_code(self):
        # A potion (table 9) without a code is no equipment.
        by_id = {line.split(",")[0]: line for line in open(os.path.join(self.dir, "items.csv"), encoding="utf-8")}
        self.assertEqual(by_id["901"].split(",")[5], "0")
        self.assertEqual(CHECKER.problems(self.dir), [])

    def test_a_hub_name_that_is_not_the_results_is_reported(self):
        self.set_text("de", "item.material_103", "Wasserstein der Tiefe")
        self.assertEqual(CHECKER.problems(self.dir), [
            'common item 103 is "Wasserstein" on the result and "Wasserstein der Tiefe" in the hub in de'])

    def test_a_missing_hub_name_is_reported(self):
        self.edit("texts_en", lambda lines: [line for line in lines if not line.startswith("item.material_104,")])
        self.assertEqual(CHECKER.problems(self.dir), ["common item 104 has no text item.material_104 in en"])

    def test_a_stone_named_for_another_attribute_is_reported(self):
        # Both names of 102 say water while its short text and its resistance label say fire.
        self.set_text("en", "item.material.102", "Water Stone")
        self.set_text("en", "item.material_102", "Water Stone")
        self.assertEqual(CHECKER.problems(self.dir), [
            'common item 102 (Fire) and its attribute\'s item.material.102 "Water Stone" disagree in en'])

    def test_a_resistance_label_of_another_attribute_is_reported(self):
        self.set_text("de", "menu.stats.derived.12", "Erdresistenz")
        self.assertEqual(CHECKER.problems(self.dir), [
            'common item 104 (Donner) and its attribute\'s menu.stats.derived.12 "Erdresistenz" disagree in de'])

    def test_a_compound_may_drop_the_short_texts_final_e(self):
        self.set_text("de", "item.material.short.108", "Erde")
        self.set_text("de", "item.material.108", "Erdstein")
        self.set_text("de", "item.material_108", "Erdstein")
        self.assertEqual(CHECKER.problems(self.dir), [])
        self.set_text("de", "item.material.108", "Erzstein")
        self.set_text("de", "item.material_108", "Erzstein")
        self.assertEqual(CHECKER.problems(self.dir), [
            'common item 108 (Erde) and its attribute\'s item.material.108 "Erzstein" disagree in de'])


if __name__ == "__main__":
    loader = importlib.machinery.SourceFileLoader("drop_tables", sys.argv[1])
    CHECKER = types.ModuleType(loader.name)
    loader.exec_module(CHECKER)
    TABLES = sys.argv[2]
    unittest.main(argv=sys.argv[:1])
