#!/usr/bin/env python3
"""The inventory's item names held inside their dark bands, read back from the frame: the screen check's menus run
(for its save), then its hub-draw run (a seeded draw of an armour of a long name, "Lindmark Leather Armour of the
Dawn", twice, then the inventory's armour tab), its last frame at 1136 x 640 points at a pixel a point.

Each entry of the list shows its name over a dark band across its frame's lower part (the widget dump's NameBack,
96 x 30 units on a 110-unit frame, which the list tints grey). On the band's rows, between the frame's edge and
the band's ends, every pixel must be the frame's grey: a name pixel there (one nearer the name's colour than the
grey) is a name running over the band's end. At the frame's width the long name and "Leather Armour" ran over
both ends onto the grey.

Usage: InventoryNameBandFrame.py <player> <data folder> <tests' battle data folder> <work folder>. Exit status 77
without an OpenGL ES context."""
import collections
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "demos"))
import ScreenCheckSession  # noqa: E402
from png import decode_png  # noqa: E402

ENTRY = "MenuUI/MenuRoot/InventoryPanel/ScrollView/Grid/ItemEntry(Clone)"


def distance(a, b):
    return sum(abs(x - y) for x, y in zip(a, b))


def main():
    args = ScreenCheckSession.frame_check_args(sys.argv, scale="1")
    status = ScreenCheckSession.play_menus(args, "InventoryNameBandFrame")
    if status != 0:
        return status
    make, prefs, overlay, after_menus = ScreenCheckSession.RUNS["hub-draw"][:4]
    frame = os.path.join(args.work, "inventory.png")
    status, log = ScreenCheckSession.play(args, "hub-draw", make("en"), prefs, overlay, after_menus,
                                          os.path.join(args.work, "hub-draw"), frame)
    if status != 0 or not os.path.exists(frame):
        print("InventoryNameBandFrame: the draw's run ended with status %d" % status)
        return 1
    # The last dump's entries, in its order: each entry's frame, band and name (its box and text).
    frames, bands, names = [], [], []
    for line in log.splitlines():
        fields = line.split("\t")
        if fields[0] != "ScreenProbe":
            continue
        if fields[1] == "BEGIN":
            frames, bands, names = [], [], []
        elif fields[1] == "W" and len(fields) >= 14:
            rect = tuple(int(round(float(v))) for v in fields[8:12])
            if fields[5] == ENTRY + "/Frame":
                frames.append(rect)
            elif fields[5] == ENTRY + "/NameBack":
                bands.append(rect)
            elif fields[5] == ENTRY + "/NameLabel":
                names.append((rect, fields[13]))
    texts = [text for _, text in names]
    if not bands or "Lindmark Leather Armour of the Dawn" not in texts:
        print("InventoryNameBandFrame: the armour tab's dump shows %d frames, %d bands and the names %s" %
              (len(frames), len(bands), texts))
        return 1
    width, height, channels, rows = decode_png(frame)
    pixel = lambda x, y: tuple(rows[y][channels * x:channels * x + 3])  # noqa: E731
    faults = []
    def holding(band):
        """The entry frame around the band and the name centred on it."""
        around = [f for f in frames if f[0] <= band[0] and f[1] <= band[1] and f[2] >= band[2] and f[3] >= band[3]]
        named = [t for r, t in names if band[0] <= (r[0] + r[2]) / 2.0 <= band[2] and band[1] <= (r[1] + r[3]) / 2.0 <= band[3]]
        return (around[0] if around else None), (named[0] if named else None)

    for band in bands:
        entry, text = holding(band)
        if entry is None or text is None:
            faults.append("the band at %s has no entry frame or name around it" % (band,))
            continue
        (left, top, right, bottom), (band_left, band_top, band_right, band_bottom) = entry, band
        inside = [pixel(x, y) for y in range(band_top + 2, band_bottom - 2) for x in range(band_left + 2, band_right - 2)]
        background = collections.Counter(inside).most_common(1)[0][0]
        # The name's colour: the band's pixel farthest from the band's own colour.
        ink = max(inside, key=lambda p: distance(p, background))
        # The grey of the frame: its commonest pixel on the band's rows beside the band.
        margins = [(x, y) for y in range(band_top + 2, band_bottom - 2)
                   for x in list(range(left + 1, band_left)) + list(range(band_right, right - 1))]
        grey = collections.Counter(pixel(x, y) for x, y in margins).most_common(1)[0][0]
        over = [(x, y) for x, y in margins if distance(pixel(x, y), ink) < distance(pixel(x, y), grey)]
        print("InventoryNameBandFrame: %r: band x %d to %d, name ink %s on %s, frame grey %s, %d name pixels beside the band" %
              (text, band_left, band_right, ink, background, grey, len(over)))
        if over:
            faults.append("%r runs over its band's ends: %d name pixels on the frame beside the band, the first at %s" %
                          (text, len(over), over[0]))
    for fault in faults:
        print("InventoryNameBandFrame: " + fault)
    print("InventoryNameBandFrame: %s" % ("failed" if faults else "every name stands inside its band"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
