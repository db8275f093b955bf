#!/usr/bin/env python3
"""The equipment's attribute codes: every weapon, armour and ring row of content/tables/items.csv names the
stone of its element in its sixth column (`sprite`), one of 101 to 108.

The code is the item id of the attribute's stone (a stack of table 9): the item panels draw it as the
sub-icon "attr_<code>", the stage screen as its element icon, the battle weighs it against the stage's
element, and a raise of the item's level cap takes five of that stone. So every row of the equipment
tables (1 weapons, 2 armour, 3 rings) gets one:

  by hand       the rows of HAND_SET: the new game's short sword is of light, an element that meets no
                matchup, so the first stages strike alike whatever the day's element (of fire it struck
                for 0.7 of its attack on stage 1-1 on an ice day); the bronze shield and the two mails keep
                the stones they were given with the sample drops, which the result's tests hand out
  by its name   the first word of the English name that tells an element, the epithet's words first
                ("Aldren Rune Blade of Embers" is fire, "Star Amulet of the Deep" water), by ELEMENT_WORDS
  by its id     a name that tells none: 101 + id mod 8, so that such rows spread evenly over the eight

The place names of the reward items are no words of an element ("Emberly", "Drystone"): only whole words
count. Every other column, and every row of another table, is left as it is.

  item-elements.py [--tables DIR] --write   rewrite the item table's codes
  item-elements.py [--tables DIR] --check   exit 1 with every row whose code is not the one written
"""
import argparse
import os
import re
import sys

EQUIPMENT_TABLES = {"1", "2", "3"}
FIRST_CODE = 101
CODE_COUNT = 8
LIGHT, FIRE, WATER, THUNDER, WIND, ICE, DARK, EARTH = range(101, 109)
HAND_SET = {1: LIGHT, 650: DARK, 10500: DARK, 10600: EARTH}
# Lower-case whole words of the English names.
ELEMENT_WORDS = {
    "dawn": LIGHT, "sun": LIGHT, "stars": LIGHT, "star": LIGHT, "light": LIGHT, "valour": LIGHT,
    "embers": FIRE, "flame": FIRE, "fire": FIRE, "ash": FIRE, "dragon": FIRE, "ruby": FIRE,
    "deep": WATER, "tide": WATER, "sea": WATER, "water": WATER, "serpent": WATER,
    "storms": THUNDER, "storm": THUNDER, "thunder": THUNDER,
    "hawk": WIND, "echoes": WIND, "wind": WIND,
    "north": ICE, "frost": ICE, "ice": ICE,
    "moon": DARK, "dusk": DARK, "void": DARK, "silence": DARK, "lost": DARK, "ruin": DARK, "dark": DARK,
    "thorns": EARTH, "mountain": EARTH, "earth": EARTH, "stone": EARTH, "bronze": EARTH,
}


def read_lines(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read().split("\n")


def english_names(tables):
    """The English texts by key (a text is the rest of its line: texts may hold commas)."""
    names = {}
    for line in read_lines(os.path.join(tables, "texts_en.csv"))[1:]:
        key, _, text = line.partition(",")
        names[key] = text
    return names


def element_of(item_id, name):
    if item_id in HAND_SET:
        return HAND_SET[item_id]
    words = name.lower().split(" of ", 1)
    words = words[1:] + words[:1]
    for part in words:
        for word in re.findall(r"[a-z]+", part):
            if word in ELEMENT_WORDS:
                return ELEMENT_WORDS[word]
    return FIRST_CODE + item_id % CODE_COUNT


def written(tables):
    """The item table's lines as the rule writes them, and the lines it changes as (line, id, old, new)."""
    lines = read_lines(os.path.join(tables, "items.csv"))
    header = lines[0].split(",")
    id_col, code_col, name_col, table_col = (header.index(c) for c in ("id", "sprite", "name", "table"))
    names = english_names(tables)
    out, changed = [lines[0]], []
    for number, line in enumerate(lines[1:], start=2):
        cells = line.split(",")
        if len(cells) > max(id_col, code_col, name_col, table_col) and cells[table_col] in EQUIPMENT_TABLES:
            try:
                item_id = int(cells[id_col])
            except ValueError:
                sys.exit("item-elements: items.csv line %d: the id %r is no number" % (number, cells[id_col]))
            code = str(element_of(item_id, names.get(cells[name_col], "")))
            if cells[code_col] != code:
                changed.append((number, item_id, cells[code_col], code))
                cells[code_col] = code
        out.append(",".join(cells))
    return out, changed


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tables", default=os.path.join(os.path.dirname(__file__), "..", "..", "content", "tables"))
    mode = ap.add_mutually_exclusive_group(required=True)
    mode.add_argument("--write", action="store_true")
    mode.add_argument("--check", action="store_true")
    args = ap.parse_args()
    lines, changed = written(args.tables)
    if args.write:
        with open(os.path.join(args.tables, "items.csv"), "w", encoding="utf-8", newline="") as f:
            f.write("\n".join(lines))
        print("item-elements: %d rows given their element" % len(changed))
        return 0
    for number, item_id, old, new in changed:
        print("item-elements: items.csv line %d: item %d has attribute code %s, its rule gives %s"
              % (number, item_id, old, new))
    if changed:
        print("item-elements: run tools/item-elements/item-elements.py --write")
        return 1
    print("item-elements: every equipment row names the stone of its element")
    return 0


if __name__ == "__main__":
    sys.exit(main())
