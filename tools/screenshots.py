#!/usr/bin/env python3
"""Takes the README's pictures of the game's screens: title, hub, stage screen, battle, shop and results.

Each picture is the last frame of a headless run of the built player on the sample data (a bundle of its own
and a fresh home), on the virtual clock, 1136 x 640 points at half a pixel a point (568 x 320 pixels), driven
by scripted taps at points of the 1136 x 640 screen (the UI is 640 units high, its origin at the centre). The
results run lays the tests' battle data over the sample data: its enemies fall on their own and its hook
gives the cleared battle 550 experience and 1250 gold, so the results show stars and a level-up.

Every frame is checked at a few pixels whose colours follow from the content (the boxes drawn with the
atlas's white picture under a colour, the HUD's stars), so a screen that is not reached, or draws wrong,
fails the tool instead of landing in docs/. The frames are written as palette PNGs (at most 256 colours, the
most frequent ones of the frame, each pixel its nearest), a few tens of KB each.

It first brings the targets it runs up to date in the build folder (`VornaPlayer`, `vorna-data`,
`vorna-managed-data`, `vorna-battle-test-data`; the run command builds only the first three), so it works
right after tools/run-player.sh; `--no-build` skips that and only checks that they are there.

Usage: tools/screenshots.py [--build build] [--out docs/screens] [--only name,...] [--keep folder] [--no-build]
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "Classes", "demos"))
from png import decode_png  # noqa: E402  (the player sessions' PNG reader)

WIDTH, HEIGHT = 568, 320


def tap(touch, x, y):
    return "touch:began:%d:%d:%d ticks:2 touch:ended:%d:%d:%d" % (touch, x, y, touch, x, y)


# The title: "English", then (once the title shows, 3.5 s in) the name panel's OK.
TITLE = "launch active ticks:20 %s ticks:260 %s ticks:60" % (tap(1, 518, 365), tap(2, 638, 440))
# START, the loading screen's next-tip button through its four tips; the menu loads with the fourth.
TO_HUB = TITLE.replace(" ticks:60", " ticks:10") + " %s ticks:120" % tap(3, 468, 465)
for tip in range(1, 5):
    TO_HUB += " %s ticks:118" % tap(10 + tip, 988, 560)
# The menu's story entrance: its three lines tapped through on the dialogue box, then the exit.
HUB = TO_HUB + " ticks:120 ticks:120"
for line in range(1, 4):
    HUB += " %s ticks:60" % tap(20 + line, 606, 170)
HUB += " ticks:180"
# The first visit's menu tutorial: page 1 shows 2 s after the story's end, its NEXT control (998, 595) 1 s
# after each page; six taps close it.
HUB += " ticks:100"
for page in range(1, 7):
    HUB += " %s ticks:70" % tap(40 + page, 998, 595)
# The stage screen: the menu's story button, the story dialog's three lines; its end loads the stage screen.
STAGE = TO_HUB + " ticks:120 %s ticks:240" % tap(20, 608, 395)
for line in range(1, 4):
    STAGE += " %s ticks:178" % tap(30 + line, 836, 490)
STAGE += " ticks:300"
# The battle: on a save past the tutorial, the menu's battle button, the opening, then the joystick (lower
# left) pushed to the right: the hero sets off along the first section towards the wave (a new game's
# hero has no hit points of its own, so the frame is taken before the wave reaches it).
TO_BATTLE = TO_HUB + " ticks:120 %s" % tap(20, 568, 490)
BATTLE = TO_BATTLE + (" ticks:400 touch:began:1:88:550 ticks:2 touch:moved:1:148:550 ticks:2"
                      " touch:moved:1:208:550 ticks:16")
# The shop: from the hub, the top bar's Shop (-180, 285 of the UI), the DRAW tab (150, 220), the single draw
# (-200, -60) and its question's YES (-120, -70): the drawn item revealed.
def ui(touch, x, y):
    return tap(touch, 568 + x, 320 - y)


SHOP = HUB + " ticks:30 %s ticks:30 %s ticks:30 %s ticks:20 %s ticks:240" % (
    ui(60, -180, 285), ui(61, 150, 220), ui(62, -200, -60), ui(63, -120, -70))
# The results: the battle's boss falls about 27 s after the launch; 30 s later the stars, the bar and the
# level-up panel have been revealed.
RESULTS = TO_BATTLE + " ticks:1800"


def rgb(*c):
    return tuple(round(v * 255) for v in c)


# A check: (what, (x0, y0, x1, y1) in pixels from the top left, inclusive, colour, tolerance, at least n
# pixels of the box near the colour).
SHOTS = [
    ("title", TITLE, False, "", [
        # START (240 x 64 at (0, -120) of the UI), left of its label: the atlas's button face (0.22, 0.42,
        # 0.78) under the button's tint (0.25, 0.45, 0.85).
        ("START's face", (228, 212, 240, 228), rgb(0.25 * 0.22, 0.45 * 0.42, 0.85 * 0.78), 12, 150),
    ]),
    ("hub", HUB, False, "", [
        ("the character panel's frame", (124, 59, 126, 61), rgb(0.20, 0.30, 0.55), 6, 9),
        ("the top bar", (49, 16, 51, 18), rgb(0.10, 0.14, 0.28), 6, 9),
        ("the STAGES button", (423, 139, 425, 141), rgb(0.30, 0.62, 0.35), 6, 9),
    ]),
    ("stage-screen", STAGE, False, "", [
        # Stage 1-1's current-stage arrow (gold over the light triangle), 1-2's blue face and its red lock.
        ("1-1's current-stage arrow", (144, 96, 144, 96), rgb(0.95, 0.855, 0.285), 12, 1),
        ("1-2's button face", (204, 96, 204, 96), rgb(0.22, 0.42, 0.78), 12, 1),
        ("1-2's lock", (224, 110, 224, 110), rgb(0.95, 0.35, 0.30), 12, 1),
    ]),
    ("battle", BATTLE, False, "i\tbattle.TutorialDone\t1\n", [
        # The HUD's health and skill bars (their fills' colours) at the top left, the health bar's above the
        # line of its hit points, and the backdrop's sun.
        ("the health bar's fill", (90, 17, 170, 19), rgb(0.90, 0.20, 0.18), 12, 200),
        ("the skill bar's fill", (90, 41, 170, 43), rgb(0.25, 0.55, 0.95), 12, 200),
        ("the sun", (435, 25, 451, 41), rgb(1, 0.92, 0.55), 12, 150),
    ]),
    ("shop", SHOP, False, "", [
        # The single draw's panel over the shop: its backdrop (0.10, 0.12, 0.25) and its Close button's
        # face (0.55, 0.35, 0.30) around the caption.
        ("the draw panel's backdrop", (90, 180, 130, 220), rgb(0.10, 0.12, 0.25), 6, 400),
        ("the Close button", (240, 262, 320, 280), rgb(0.55, 0.35, 0.30), 6, 200),
    ]),
    ("results", RESULTS, True,
     "i\tbattle.TutorialDone\t1\ni\ttest.ResultExperience\t550\ni\ttest.ResultGold\t1250\n", [
         # The three stars (orange, 28 pixels, centred at x 249, 284, 319 on row 38) and the experience bar's
         # blue fill from x 181 over its first 30 % on row 84.
         ("the first star", (235, 24, 263, 52), rgb(1, 0.6, 0.15), 40, 60),
         ("the second star", (270, 24, 298, 52), rgb(1, 0.6, 0.15), 40, 60),
         ("the third star", (305, 24, 333, 52), rgb(1, 0.6, 0.15), 40, 60),
         ("the experience bar's fill", (183, 84, 240, 84), rgb(0.25, 0.55, 0.95), 40, 50),
     ]),
]


def check(name, rows, channels, checks):
    failed = []
    for what, (x0, y0, x1, y1), colour, tolerance, least in checks:
        near = 0
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                p = rows[y][channels * x:channels * x + 3]
                near += all(abs(a - b) <= tolerance for a, b in zip(p, colour))
        centre = tuple(rows[(y0 + y1) // 2][channels * ((x0 + x1) // 2):channels * ((x0 + x1) // 2) + 3])
        line = "%s: %s: %d pixels near %s (at least %d; the middle is %s)" % (name, what, near, colour, least, centre)
        print(line)
        if near < least:
            failed.append(line)
    return failed


def quantize(rows, channels):
    """The frame's pixels as palette indices: the 256 most frequent colours (counted at 5 bits a channel,
    each bucket's mean colour), every pixel mapped to its nearest palette colour. The frame's width is its
    rows' (the screen checks' frames of other shapes than this tool's 568 x 320)."""
    width = len(rows[0]) // channels if rows else 0
    buckets = {}
    for row in rows:
        for i in range(0, width * channels, channels):
            r, g, b = row[i], row[i + 1], row[i + 2]
            key = (r >> 3, g >> 3, b >> 3)
            entry = buckets.get(key)
            if entry is None:
                buckets[key] = [1, r, g, b]
            else:
                entry[0] += 1
                entry[1] += r
                entry[2] += g
                entry[3] += b
    ranked = sorted(buckets.values(), key=lambda e: -e[0])[:256]
    palette = [(e[1] // e[0], e[2] // e[0], e[3] // e[0]) for e in ranked]
    nearest = {}
    out = []
    for row in rows:
        line = bytearray(width)
        for x in range(width):
            i = x * channels
            colour = (row[i], row[i + 1], row[i + 2])
            index = nearest.get(colour)
            if index is None:
                index = min(range(len(palette)), key=lambda k: (palette[k][0] - colour[0]) ** 2 * 3
                            + (palette[k][1] - colour[1]) ** 2 * 4 + (palette[k][2] - colour[2]) ** 2 * 2)
                nearest[colour] = index
            line[x] = index
        out.append(bytes(line))
    return palette, out


def write_palette_png(path, palette, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]) if rows else 0, len(rows), 8, 3, 0, 0, 0)))
        f.write(chunk(b"PLTE", b"".join(bytes(c) for c in palette)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def run(player, data, test_data, work, name, script, overlay, prefs):
    bundle, home = os.path.join(work, name, "bundle"), os.path.join(work, name, "home")
    frame = os.path.join(work, name, "frame.png")
    shutil.copytree(data, os.path.join(bundle, "Data"))
    if overlay:
        shutil.copytree(test_data, os.path.join(bundle, "Data"), dirs_exist_ok=True)
    os.makedirs(os.path.join(home, "Library", "Preferences"))
    if prefs:
        with open(os.path.join(home, "Library", "Preferences", "com.vorna.player.defaults"), "w") as f:
            f.write(prefs)
    env = dict(os.environ, VORNA_BUNDLE_PATH=bundle, VORNA_HOME=home, VORNA_LANGUAGES="xx",
               VORNA_HEADLESS_CLOCK="virtual", VORNA_HEADLESS_SCREEN="1136x640@0.5", VORNA_HEADLESS_PNG=frame,
               VORNA_HEADLESS_SCRIPT=script + " terminate", MESA_SHADER_CACHE_DISABLE="true")
    for key in ("VORNA_PLATFORM", "VORNA_SCREENSHOT", "VORNA_FIRST_LEVEL", "VORNA_GFX"):
        env.pop(key, None)
    try:
        result = subprocess.run([player], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                timeout=300)
    except subprocess.TimeoutExpired:
        return None, "%s: the player did not end within 300 s" % name
    log = result.stdout.decode("utf-8", "replace")
    with open(os.path.join(work, name, "player.log"), "w") as f:
        f.write(log)
    if result.returncode != 0:
        return None, "%s: the player ended with status %d (%s)" % (name, result.returncode, work)
    for line in ("Exception", "corrupted", "does not load"):
        if line in log:
            return None, "%s: the player's log says %r (%s)" % (name, line, work)
    if not os.path.exists(frame):
        return None, "%s: the player wrote no frame" % name
    return frame, None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "screens"))
    parser.add_argument("--only", default="", help="comma-separated names of the shots to take")
    parser.add_argument("--keep", default="", help="a folder for the runs' bundles, logs and frames (kept)")
    parser.add_argument("--no-build", action="store_true", help="do not build the targets the shots need")
    args = parser.parse_args()
    targets = ["VornaPlayer", "vorna-data", "vorna-managed-data", "vorna-battle-test-data"]
    if not args.no_build:
        if not os.path.exists(os.path.join(args.build, "CMakeCache.txt")):
            sys.exit("screenshots: %s is not a configured build folder (run tools/run-player.sh first, or pass "
                     "--build)" % args.build)
        print("screenshots: building %s in %s" % (", ".join(targets), args.build), flush=True)
        built = subprocess.run(["cmake", "--build", args.build, "--target"] + targets,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if built.returncode != 0:
            sys.stdout.write(built.stdout[-4000:])
            sys.exit("screenshots: building the targets failed")
    player = os.path.join(args.build, "Classes", "VornaPlayer")
    data = os.path.join(args.build, "Data")
    test_data = os.path.join(args.build, "tests", "content", "battle", "Data")
    for path in (player, os.path.join(data, "mainData"), os.path.join(test_data, "mainData")):
        if not os.path.exists(path):
            sys.exit("screenshots: %s is missing (build %s)" % (path, ", ".join(targets)))
    only = set(filter(None, args.only.split(",")))
    work = args.keep or tempfile.mkdtemp(prefix="vorna-screens-")
    if args.keep:
        shutil.rmtree(work, ignore_errors=True)
    os.makedirs(args.out, exist_ok=True)
    failures = []
    try:
        for name, script, overlay, prefs, checks in SHOTS:
            if only and name not in only:
                continue
            frame, error = run(player, data, test_data, work, name, script, overlay, prefs)
            if error:
                failures.append(error)
                print("screenshots: " + error)
                continue
            width, height, channels, rows = decode_png(frame)
            if (width, height) != (WIDTH, HEIGHT):
                failures.append("%s: the frame is %d x %d" % (name, width, height))
                continue
            wrong = check(name, rows, channels, checks)
            if wrong:
                failures += wrong
                continue
            palette, indices = quantize(rows, channels)
            out = os.path.join(args.out, name + ".png")
            write_palette_png(out, palette, indices)
            print("screenshots: %s (%d colours, %d bytes)" % (out, len(palette), os.path.getsize(out)))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    if failures:
        sys.exit("screenshots: %d failed:\n  %s" % (len(failures), "\n  ".join(failures)))


if __name__ == "__main__":
    main()
