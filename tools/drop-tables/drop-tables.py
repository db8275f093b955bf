#!/usr/bin/env python3
"""The drop tables' rule: every item a defeated enemy can leave is one the game can keep and name.

An enemy's drop (scripts/game/rules/DropRollerBodies.cpp) is nothing, coins, or one item: a common item (ids
101 to 108), or one drawn from the reward pool (content/tables/reward_pool.csv) by grade, type, class and the
pool group of the stage's chapter and tier (stage_levels.csv). A draw whose candidates are empty raises, and
the kill leaves nothing; an item without a row of a storable table kind (1 to 3, or 9 for the stacks) is
refused by the inventory. Ids 101 to 199 are the attribute materials: an item row's attribute code is the id
of its attribute's material, the drop, the result's slots and the hub show ids 101 to 199 as stacks of
table 9 coloured by their code (the result's slots name them by "item.material.<id>", the hub by
"item.material_<id>") and the others by their row's name key and grade. So the tables hold, for every
language's text table:

  common items   101 to 108 each have an item row of table 9 and the slot's name, description and short
                 texts ("item.material.<id>", "item.material.desc.<id>", "item.material.short.<id>") and the
                 hub's name "item.material_<id>", the same text as the slot's
  attributes     a common item's name and, for the hero's attributes 101 to 107, the hub's resistance label
                 of the attribute ("menu.stats.derived.<attribute - 92>") begin with the item's short text
                 (or with it less a final "e", as a compound has it: "Erde", "Erdstein"), so that a stone
                 and the attribute it stands for have one name
  materials      every item row of ids 101 to 199 is of table 9 (a weapon there showed as a material of
                 count 0 on the result while it went to the weapons)
  elements       every equipment row (tables 1 to 3) has an attribute code (its sixth column) of 101 to 108,
                 a common item: the stone a raise of its level cap takes five of, its element in the battle
                 and its sub-icon "attr_<code>" (the weapons' star numbers 3 to 6 named no stone, so their
                 cap could never be raised)
  pool items     every reward_pool row names an item row of a storable kind whose name key has a text
  graded draws   every pool group of stage_levels.csv has rows of grades 1 to 5 and types 1 to 3
                 (grade 1 by the low-grade draw, 2 to 5 by the graded one); grade 6 of types 1 to 3 has rows
                 with the flag set (the graded draw of tiers 4 and 5 takes them from any group)
  first stages   pool 1 (rows 301 to 825) has a grade-3 row of group 1 for every class 1 to 7 (stage 103's
                 first visit draws by class), pools 2 and 3 (rows 1 to 75, 76 to 150) a grade-3 row of group 1

  drop-tables.py [--tables DIR] --check   exit 1 with every broken rule listed
"""
import argparse
import os
import sys

STORABLE_KINDS = {1, 2, 3, 9}
EQUIPMENT_KINDS = {1, 2, 3}
ATTRIBUTE_CODE_COLUMN = 5
STACK_KIND = 9
COMMON_ITEMS = range(101, 109)
MATERIAL_IDS = range(101, 200)
HERO_ATTRIBUTES = range(101, 108)
RESISTANCE_KEY = "menu.stats.derived.%d"
MATERIAL_KEYS = ("item.material.%d", "item.material.desc.%d", "item.material.short.%d", "item.material_%d")


def rows(tables, name):
    with open(os.path.join(tables, name + ".csv"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    return [line.split(",") for line in lines[1:] if line.strip()]


def texts(tables):
    """Each language's texts by key (a text is the rest of its line: texts may hold commas)."""
    found = {}
    for name in sorted(os.listdir(tables)):
        if name.startswith("texts_") and name.endswith(".csv"):
            found[name[6:-4]] = {r[0]: ",".join(r[1:]) for r in rows(tables, name[:-4])}
    return found


def problems(tables):
    wrong = []
    items = {int(r[0]): r for r in rows(tables, "items")}
    languages = texts(tables)
    if not languages:
        wrong.append("no text table texts_<language>.csv")

    def kind(item_id):
        return int(items[item_id][12]) if item_id in items else None

    for item_id in COMMON_ITEMS:
        if kind(item_id) != STACK_KIND:
            wrong.append("common item %d has no item row of table %d (%s)" % (item_id, STACK_KIND, kind(item_id)))
        for language, keys in sorted(languages.items()):
            for key in MATERIAL_KEYS:
                if key % item_id not in keys:
                    wrong.append("common item %d has no text %s in %s" % (item_id, key % item_id, language))
            slot, hub = MATERIAL_KEYS[0] % item_id, MATERIAL_KEYS[3] % item_id
            short = keys.get(MATERIAL_KEYS[2] % item_id)
            named = [slot] + ([RESISTANCE_KEY % (item_id - 92)] if item_id in HERO_ATTRIBUTES else [])
            for key in named if short else []:
                if key in keys and not keys[key].startswith((short, short[:-1] if short.endswith("e") else short)):
                    wrong.append("common item %d (%s) and its attribute's %s \"%s\" disagree in %s"
                                 % (item_id, short, key, keys[key], language))
            if slot in keys and hub in keys and keys[slot] != keys[hub]:
                wrong.append("common item %d is \"%s\" on the result and \"%s\" in the hub in %s"
                             % (item_id, keys[slot], keys[hub], language))
    for item_id in sorted(items):
        if item_id in MATERIAL_IDS and item_id not in COMMON_ITEMS and kind(item_id) != STACK_KIND:
            wrong.append("item %d lies among the materials (101 to 199) but is of table %s"
                         % (item_id, kind(item_id)))

    for item_id in sorted(items):
        if kind(item_id) in EQUIPMENT_KINDS:
            code = items[item_id][ATTRIBUTE_CODE_COLUMN]
            if not code.isdigit() or int(code) not in COMMON_ITEMS:
                wrong.append("equipment item %d has the attribute code %s, which names no stone of 101 to 108"
                             % (item_id, code))

    pool = {}
    for r in rows(tables, "reward_pool"):
        pool_id, item_id, group, grade, item_type, item_class, flag = (int(v) for v in r[:7])
        if pool_id in pool:
            wrong.append("reward_pool row %d is there twice" % pool_id)
        pool[pool_id] = (item_id, group, grade, item_type, item_class, flag)
        if kind(item_id) not in STORABLE_KINDS:
            wrong.append("reward_pool row %d names item %d, which has no row of a storable kind" % (pool_id, item_id))
        elif not 101 <= item_id <= 199:
            for language, keys in sorted(languages.items()):
                if items[item_id][7] not in keys:
                    wrong.append("reward_pool row %d: item %d's name %s has no text in %s"
                                 % (pool_id, item_id, items[item_id][7], language))

    def any_row(first, last, test):
        return any(test(*pool[i]) for i in range(first, last + 1) if i in pool)

    groups = sorted({int(r[2]) for r in rows(tables, "stage_levels")})
    for group in groups:
        for grade in range(1, 6):
            last = 825 if grade == 1 else 830
            for item_type in range(1, 4):
                if not any_row(1, last, lambda i, g, m, t, c, f: g == group and m == grade and t == item_type):
                    wrong.append("pool group %d has no row of grade %d and type %d" % (group, grade, item_type))
    for item_type in range(1, 4):
        if not any_row(1, 830, lambda i, g, m, t, c, f: m == 6 and t == item_type and f == 1):
            wrong.append("no flagged grade-6 row of type %d" % item_type)
    for item_class in range(1, 8):
        if not any_row(301, 825, lambda i, g, m, t, c, f: m == 3 and g == 1 and c == item_class):
            wrong.append("pool 1 (rows 301 to 825) has no grade-3 row of group 1 and class %d" % item_class)
    for number, first, last in ((2, 1, 75), (3, 76, 150)):
        if not any_row(first, last, lambda i, g, m, t, c, f: m == 3 and g == 1):
            wrong.append("pool %d (rows %d to %d) has no grade-3 row of group 1" % (number, first, last))
    return wrong


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tables", default=os.path.join(os.path.dirname(__file__), "..", "..", "content", "tables"))
    ap.add_argument("--check", action="store_true", required=True)
    args = ap.parse_args()
    wrong = problems(args.tables)
    for line in wrong:
        print("drop-tables: " + line)
    if wrong:
        return 1
    print("drop-tables: every drop is an item the game keeps and names")
    return 0


if __name__ == "__main__":
    sys.exit(main())
