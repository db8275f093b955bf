#!/usr/bin/env python3
"""Writes the declaration of a data folder that starts at the loading scene: the sample data's declaration
with level 0's scene objects left out of "mainData" (its managers and scripts stay), the loading scene's
objects in their place, and the story scene standing in for the menu scene that the loading screen asks
for (the sample data has no menu scene yet). Usage: StorySessionData.py <content/data.txt> <output>."""
import re
import sys

SOURCE, OUTPUT = sys.argv[1], sys.argv[2]
KEPT_MAIN_CLASSES = {"PlayerSettings", "InputManager", "BuildSettings", "GraphicsSettings", "QualitySettings",
                     "TagManager", "TimeManager", "DelayedCallManager", "ResourceManager", "PhysicsManager",
                     "Physics2DSettings", "AudioManager", "ScriptMapper", "NavMeshLayers", "MonoManager", "MonoScript"}
ID_OFFSET = 50000
MENU_SCENE = "Hub"


def split_files(lines):
    files, current = [], None
    for line in lines:
        if line.startswith("file "):
            current = [line.rstrip("\n")[5:], []]
            files.append(current)
        elif current is not None:
            current[1].append(line)
    return files


def objects(body):
    """The file's lines grouped by object (lines before the first object are their own group)."""
    groups, current = [], ["", []]
    for line in body:
        match = re.match(r"\s*object \d+ (\S+)", line)
        if match:
            current = [match.group(1), []]
            groups.append(current)
        current[1].append(line)
    return groups


def moved(line):
    """A scene line with its same-file ids moved past mainData's own."""
    line = re.sub(r"^(\s*object )(\d+)", lambda m: m.group(1) + str(int(m.group(2)) + ID_OFFSET), line)
    line = re.sub(r"^(\s*(?:gameObject|parent) )(\d+)\s*$", lambda m: m.group(1) + str(int(m.group(2)) + ID_OFFSET) + "\n", line)
    line = re.sub(r"^(\s*field object )(\d+)\s*$", lambda m: m.group(1) + str(int(m.group(2)) + ID_OFFSET) + "\n", line)
    return line


files = split_files(open(SOURCE).read().splitlines(keepends=True))
by_name = {name: body for name, body in files}
main = [line for kind, lines in objects(by_name["mainData"]) if kind in KEPT_MAIN_CLASSES for line in lines]
levels = [re.sub(r"^\s*level (\S+)\s*$", r"\1", l) for l in main if re.match(r"\s*level ", l)]
loading = levels.index("Scenes/Loading.scene")
story = levels.index("Scenes/Story.scene")
main = [l for l in main if not re.match(r"\s*level ", l)]
at = next(i for i, l in enumerate(main) if "BuildSettings" in l) + 1
main[at:at] = ["    level Scenes/Loading.scene\n", "    level Scenes/%s.scene\n" % MENU_SCENE]
loading_body = [moved(l) for l in by_name["level%d" % (loading - 1)] if re.match(r"\s*\S", l) and not l.strip().startswith("#")]
# The game state starts in the first scene, as it does in the title scene: its script joins the mono
# manager's set and an object carries it.
at = next(i for i, l in enumerate(main) if re.match(r"\s*object \d+ MonoManager", l)) + 1
main[at:at] = ["    script %d\n" % (ID_OFFSET - 1)]
main += ["  object %d MonoScript GameState\n" % (ID_OFFSET - 1), "    className GameState\n", "    namespace Game\n",
         "    assembly Game.dll\n", "  object %d GameObject GameState\n" % (ID_OFFSET - 2), "    active 1\n",
         "  object %d Transform\n" % (ID_OFFSET - 3), "    gameObject %d\n" % (ID_OFFSET - 2),
         "  object %d MonoBehaviour\n" % (ID_OFFSET - 4), "    gameObject %d\n" % (ID_OFFSET - 2),
         "    script %d mainData\n" % (ID_OFFSET - 1)]
# Its serialized fields: the four web addresses (the constructor sets them again).
main += ["    field string https://vorna.example/news/%s\n" % group for group in ("de", "fr", "zh", "en")]
out = ["file mainData\n"] + main + loading_body
out += ["file level0\n"] + by_name["level%d" % (story - 1)]
out += ["file sharedassets0.assets\n", "  object 1 PreloadData\n", "file sharedassets1.assets\n", "  object 1 PreloadData\n"]
for name, body in files:
    if name in ("resources.assets", "Library/vorna default resources"):
        out += ["file %s\n" % name] + body
open(OUTPUT, "w").write("".join(out))
