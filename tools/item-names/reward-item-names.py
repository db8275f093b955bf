#!/usr/bin/env python3
"""Names of their own for the reward items (the items content/tables/rewards.csv hands out).

Each reward item whose name key is shared with another row of content/tables/items.csv gets the key
"item.reward_<id>", and the text tables texts_en.csv and texts_de.csv a name for it: a place, the noun of
its picture (the name of the first item that is no reward item and shows the same icon) and an epithet,
"<place> <noun> of <epithet>" ("<place>-<noun> <epithet>" in German, whose genitive needs no declined
adjective). Within one noun the places turn fastest, so 900 items of one picture are all named apart.
Run again, it gives the same names (a row keyed "item.reward_<id>" is renamed from its picture as before).

  reward-item-names.py [--tables DIR] --write   rewrite the item table's keys and the two text tables
  reward-item-names.py [--tables DIR] --check   exit 1 with the first difference when they are not so
"""
import argparse
import csv
import io
import os
import sys

PLACES = ["Aldren", "Brenmark", "Caldor", "Dunmere", "Elvar", "Falkreth", "Galdur", "Harrow", "Isenveld",
          "Jarnholm", "Kestrel", "Lindmark", "Morvath", "Norrow", "Orlen", "Pellgard", "Quellin", "Ravensholm",
          "Sorrel", "Thalgrim", "Ulmar", "Valdris", "Westmarch", "Yarrow", "Zeltan", "Ashford", "Brackwater",
          "Coldharbour", "Drystone", "Emberly"]
# (English, German genitive)
EPITHETS = [("Embers", "der Glut"), ("the Dawn", "der Morgenröte"), ("the North", "des Nordens"),
            ("Storms", "der Stürme"), ("the Deep", "der Tiefe"), ("Thorns", "der Dornen"),
            ("the Moon", "des Mondes"), ("the Sun", "der Sonne"), ("Frost", "des Frostes"), ("Ash", "der Asche"),
            ("the Tide", "der Flut"), ("Echoes", "der Echos"), ("the Wolf", "des Wolfes"),
            ("the Hawk", "des Falken"), ("the Oath", "des Eides"), ("Silence", "der Stille"),
            ("the Storm King", "des Sturmkönigs"), ("the Lost", "der Verlorenen"), ("Dusk", "der Dämmerung"),
            ("the Mountain", "des Berges"), ("the Serpent", "der Schlange"), ("Valour", "der Tapferkeit"),
            ("the Ancients", "der Alten"), ("the Flame", "der Flamme"), ("the Void", "der Leere"),
            ("the Stars", "der Sterne"), ("the Guard", "der Wache"), ("Ruin", "des Verderbens"),
            ("the Hunt", "der Jagd"), ("the Crown", "der Krone")]
KEY_PREFIX = "item.reward_"


def read_rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f))


def rows_text(rows):
    out = io.StringIO()
    csv.writer(out, lineterminator="\n").writerows(rows)
    return out.getvalue()


def named(items, rewards, texts):
    """The item table with the reward items' keys, and per language the text table, as rows."""
    header, body = items[0], items[1:]
    id_col, name_col, icon_col = header.index("id"), header.index("name"), header.index("icon")
    grade_col = header.index("grade")
    reward_ids = {row[rewards[0].index("item")] for row in rewards[1:]}
    # A twelve-item draw raises one roll of grade 3 or lower to the item 100 ids higher: those are handed
    # out too.
    grades = {row[id_col]: row[grade_col] for row in body}
    reward_ids |= {str(int(i) + 100) for i in reward_ids if int(grades.get(i, "9")) <= 3 and str(int(i) + 100) in grades}
    key_count = {}
    for row in body:
        key_count[row[name_col]] = key_count.get(row[name_col], 0) + 1
    # The noun of each picture: the first row that is no reward item and shows it.
    noun_key = {}
    for row in body:
        if row[id_col] not in reward_ids:
            noun_key.setdefault(row[icon_col], row[name_col])
    lookup = {lang: {r[0]: r[1] for r in rows[1:] if len(r) >= 2} for lang, rows in texts.items()}
    index_in_noun = {}
    names = {}  # key -> {lang: text}
    new_body = []
    for row in body:
        row = list(row)
        key = row[name_col]
        own = key == KEY_PREFIX + row[id_col]
        if row[id_col] in reward_ids and (own or key_count[key] > 1):
            model = noun_key.get(row[icon_col])
            if model is None:
                sys.exit("reward-item-names: no item shows the icon %s of item %s" % (row[icon_col], row[id_col]))
            i = index_in_noun.get(model, 0)
            index_in_noun[model] = i + 1
            if i >= len(PLACES) * len(EPITHETS):
                sys.exit("reward-item-names: more than %d items show %s" % (len(PLACES) * len(EPITHETS), model))
            place, (epithet_en, epithet_de) = PLACES[i % len(PLACES)], EPITHETS[i // len(PLACES)]
            noun = {lang: lookup[lang].get(model) for lang in texts}
            for lang, text in noun.items():
                if text is None:
                    sys.exit("reward-item-names: %s has no %s text" % (model, lang))
            key = KEY_PREFIX + row[id_col]
            row[name_col] = key
            names[key] = {"en": "%s %s of %s" % (place, noun["en"], epithet_en),
                          "de": "%s-%s %s" % (place, noun["de"], epithet_de)}
        new_body.append(row)
    new_texts = {}
    for lang, rows in texts.items():
        kept = [r for r in rows[1:] if not (r and r[0].startswith(KEY_PREFIX))]
        new_texts[lang] = [rows[0]] + kept + [[key, names[key][lang]] for key in names]
    return [header] + new_body, new_texts, len(names)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tables", default=os.path.join(os.path.dirname(__file__), "..", "..", "content", "tables"))
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--write", action="store_true")
    mode.add_argument("--check", action="store_true")
    args = parser.parse_args()
    paths = {"items": os.path.join(args.tables, "items.csv"), "rewards": os.path.join(args.tables, "rewards.csv")}
    langs = {"en": os.path.join(args.tables, "texts_en.csv"), "de": os.path.join(args.tables, "texts_de.csv")}
    items, rewards = read_rows(paths["items"]), read_rows(paths["rewards"])
    texts = {lang: read_rows(path) for lang, path in langs.items()}
    new_items, new_texts, count = named(items, rewards, texts)
    outputs = [(paths["items"], rows_text(new_items))] + [(langs[l], rows_text(new_texts[l])) for l in langs]
    if args.write:
        for path, text in outputs:
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(text)
        print("reward-item-names: %d reward items named" % count)
        return 0
    for path, text in outputs:
        with open(path, encoding="utf-8", newline="") as f:
            if f.read() != text:
                print("reward-item-names: %s is not as the generator writes it (run it with --write)" % path)
                return 1
    print("reward-item-names: %d reward items have names of their own" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
