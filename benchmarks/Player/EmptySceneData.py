#!/usr/bin/env python3
"""Writes the declaration of a data folder whose first (and only) level is empty: the sample data's
"mainData" with its global managers and the script list kept and every scene object left out, so the
first scene has no camera, renderer or script component and a frame draws nothing. The shared resources
("resources.assets", the default resources) stay as they are. Usage: EmptySceneData.py <content/data.txt> <output>."""
import re
import sys

SOURCE, OUTPUT = sys.argv[1], sys.argv[2]
KEPT_MAIN_CLASSES = {"PlayerSettings", "InputManager", "BuildSettings", "GraphicsSettings", "QualitySettings",
                     "TagManager", "TimeManager", "DelayedCallManager", "ResourceManager", "PhysicsManager",
                     "Physics2DSettings", "AudioManager", "ScriptMapper", "NavMeshLayers", "MonoManager", "MonoScript"}


def split_files(lines):
    files, current = [], None
    for line in lines:
        if line.startswith("file "):
            current = [line.rstrip("\n")[5:].strip(), []]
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


files = split_files(open(SOURCE).read().splitlines(keepends=True))
by_name = {name: body for name, body in files}
main = [line for kind, lines in objects(by_name["mainData"]) if kind in KEPT_MAIN_CLASSES for line in lines]
main = [l for l in main if not re.match(r"\s*level ", l)]
at = next(i for i, l in enumerate(main) if "BuildSettings" in l) + 1
main[at:at] = ["    level Scenes/Empty.scene\n"]
out = ["file mainData\n"] + main
out += ["file sharedassets0.assets\n", "  object 1 PreloadData\n"]
for name, body in files:
    if name in ("resources.assets", "Library/vorna default resources"):
        out += ["file %s\n" % name] + body
open(OUTPUT, "w").write("".join(out))
