#!/usr/bin/env python3
"""The inventory's item captions read back from the frame: the screen check's menus run (for its save), then its
hub-detail run up to the inventory (START, the character panel's inventory button), its last frame at 568 x 320
(half a pixel a UI unit). The weapons' list shows the worn short sword first (its name in its grade's colour,
white) and the drawn blade second (yellow), each name under its icon, over the entry's frame that the list tints
grey. In each name's box (the entry's lower part, 53 x 15 pixels), the caption's text pixels (the quarter of the
box's pixels farthest from its commonest colour, the background) must stand out from that background by a
contrast ratio of at least 4.5 (the text's and background's relative luminances, (L1 + 0.05) / (L2 + 0.05), as
for readable text): a pale name straight on the grey frame gave about 1.5.

Usage: InventoryCaptionFrame.py <player> <data folder> <tests' battle data folder> <work folder>. Exit status 77
without an OpenGL ES context."""
import collections
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "demos"))
import ScreenCheckSession  # noqa: E402
from png import decode_png  # noqa: E402

# The names' boxes (left, top, width, height in pixels from the top left): the first two entries of the list.
NAME_BOXES = {"the short sword's name": (293, 125, 53, 15), "the blade's name": (353, 125, 53, 15)}



def luminance(colour):
    def linear(c):
        c = c / 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def main():
    args = ScreenCheckSession.frame_check_args(sys.argv)
    status = ScreenCheckSession.play_menus(args, "InventoryCaptionFrame")
    if status != 0:
        return status
    make, prefs, overlay, after_menus = ScreenCheckSession.RUNS["hub-detail"][:4]
    steps = make("en")
    steps = steps[:[name for name, _ in steps].index("inventory") + 1] + [("", "ticks:8")]
    frame = os.path.join(args.work, "inventory.png")
    status, _ = ScreenCheckSession.play(args, "hub-detail", steps, prefs, overlay, after_menus,
                                        os.path.join(args.work, "inventory"), frame)
    if status != 0 or not os.path.exists(frame):
        print("InventoryCaptionFrame: the inventory's run ended with status %d" % status)
        return 1
    width, height, channels, rows = decode_png(frame)
    faults = []
    for what, (left, top, w, h) in NAME_BOXES.items():
        pixels = [tuple(rows[y][channels * x:channels * x + 3]) for y in range(top, top + h) for x in range(left, left + w)]
        background = collections.Counter(pixels).most_common(1)[0][0]
        far = sorted(pixels, key=lambda p: -sum(abs(a - b) for a, b in zip(p, background)))[:len(pixels) // 4]
        text = tuple(sorted(channel)[len(channel) // 2] for channel in zip(*far))
        lighter, darker = sorted((luminance(text), luminance(background)), reverse=True)
        ratio = (lighter + 0.05) / (darker + 0.05)
        print("InventoryCaptionFrame: %s: text %s on %s, contrast %.2f" % (what, text, background, ratio))
        if ratio < 4.5:
            faults.append("%s: its text %s on %s has a contrast of %.2f, under 4.5" % (what, text, background, ratio))
    for fault in faults:
        print("InventoryCaptionFrame: " + fault)
    print("InventoryCaptionFrame: %s" % ("failed" if faults else "the inventory's item names are readable"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
