#!/usr/bin/env python3
"""The tests' battle content: the sample content folder copied, with the tests' enemy in place of the
sample enemies. Every enemy of the enemy table is the tests' enemy ("enemies/WaveTestEnemy", a bosses'
one "enemies/WaveTestBoss"), which falls after a fixed time and reports its death to the stage director
(scripts/game/enemies/WaveTestEnemy.decl); the rest of the sample data stays as it is.

    make-test-content.py <sample content folder> <overlay folder> <output folder>

The overlay folder holds the lines added to the copied files: scripts.txt (the tests' MonoScript, read in
mainData's mono manager), resources.txt (the prefabs' resource paths), enemies.txt (the prefabs, in
resources.assets; with it the enemy table names the tests' enemies), scene.txt (objects added to the
battle scene) and hub-scene.txt (objects added to the menu scene). Each but scripts.txt may be left out
(tests/content/health has no enemies of its own)."""
import os
import shutil
import sys

BOSS_THRESHOLD = 1000  # ids above it are bosses (the enemy table's rule)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, overlay, output = sys.argv[1:]
    staging = output + ".part"
    shutil.rmtree(staging, ignore_errors=True)
    shutil.copytree(source, staging)

    def read(path):
        with open(path, encoding="utf-8") as f:
            return f.read()

    def write(path, text):
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    # The mono manager's script list: the tests' script entry first (its lines come before the
    # MonoScript objects of the included file), the MonoScript at the end.
    entry, objects = read(os.path.join(overlay, "scripts.txt")).split("# ---- objects ----\n")
    scripts = os.path.join(staging, "demos", "scripts.txt")
    lines = read(scripts).splitlines(keepends=True)
    first_entry = next(i for i, line in enumerate(lines) if line.strip().startswith("script "))
    write(scripts, "".join(lines[:first_entry]) + entry + "".join(lines[first_entry:]) + objects)

    def append(name, target, folder="battle"):
        added = os.path.join(overlay, name)
        if not os.path.exists(added):
            return False
        path = os.path.join(staging, folder, target)
        write(path, read(path) + read(added))
        return True

    append("resources.txt", "resources.txt")
    append("scene.txt", "scene.txt")
    append("hub-scene.txt", "hub-scene.txt", "menus")
    if not append("enemies.txt", "characters.txt"):
        shutil.rmtree(output, ignore_errors=True)
        os.rename(staging, output)
        return

    # The enemy table's model column (the fourth) names the tests' enemies.
    table = os.path.join(staging, "tables", "enemies.csv")
    rows = read(table).splitlines()
    out = [rows[0]]
    for row in rows[1:]:
        if not row.strip():
            continue
        fields = row.split(",")
        fields[3] = "enemies/WaveTestBoss" if int(fields[0]) > BOSS_THRESHOLD else "enemies/WaveTestEnemy"
        out.append(",".join(fields))
    write(table, "\n".join(out) + "\n")

    shutil.rmtree(output, ignore_errors=True)
    os.rename(staging, output)


if __name__ == "__main__":
    main()
