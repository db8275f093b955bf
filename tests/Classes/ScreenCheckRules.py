#!/usr/bin/env python3
"""The screen check's rules (ScreenCheck.py) on small made-up descriptions: a clean window passes, and each
fault the rules name is found on its own, with the screen and the widgets it concerns. The expected findings
follow from the rectangles as written here, not from the checker's arithmetic."""
import sys
import os

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ScreenCheck  # noqa: E402


def widget(kind, panel, depth_of_panel, path, depth, alpha, rect, tap=0, text=""):
    return "ScreenProbe\tW\t%s\t%s\t%d\t%s\t%d\t%.2f\t%.1f\t%.1f\t%.1f\t%.1f\t%d\t%s" % (
        kind, panel, depth_of_panel, path, depth, alpha, rect[0], rect[1], rect[2], rect[3], tap, text)


def log(*widgets):
    return "\n".join(["ScreenProbe\tBEGIN\t1\t100\tHub\t568\t320"] + list(widgets) + ["ScreenProbe\tEND\t1"])


# A window "Root/Popup" (its own panel, depth 20) over the screen's root panel: a backing 200 x 100 at
# (100, 100), a title and an OK button with its caption inside it.
BACK = widget("S", "Root/Popup", 20, "Root/Popup/Back", 1, 1.0, (100, 100, 300, 200), text="white")
TITLE = widget("L", "Root/Popup", 20, "Root/Popup/Title", 5, 1.0, (150, 110, 250, 125), text="Settings")
OK = widget("S", "Root/Popup", 20, "Root/Popup/Ok", 3, 1.0, (160, 160, 240, 190), tap=1, text="button")
OK_LABEL = widget("L", "Root/Popup", 20, "Root/Popup/Ok/Label", 5, 1.0, (185, 168, 215, 182), text="OK")
# A label of the screen below, wholly under the window's backing, and one beside it.
UNDER = widget("L", "Root", 0, "Root/Hidden", 3, 1.0, (120, 130, 200, 145), text="Behind")
BESIDE = widget("L", "Root", 0, "Root/Beside", 3, 1.0, (400, 130, 480, 145), text="Beside")

CASES = [
    ("a clean window", [BACK, TITLE, OK, OK_LABEL, UNDER, BESIDE], []),
    ("overlapping labels", [BACK, TITLE, OK, OK_LABEL, BESIDE,
                            widget("L", "Root", 0, "Root/Other", 3, 1.0, (450, 135, 520, 150), text="Other")],
     ["labels overlap: Root/Beside 'Beside' and Root/Other 'Other'"]),
    ("a label off the screen's edge", [widget("L", "Root", 0, "Root/Edge", 3, 1.0, (540, 10, 590, 25), text="Edge")],
     ["outside the screen: Root/Edge 'Edge'"]),
    ("a window without its backing", [TITLE, OK, OK_LABEL],
     ["panel Root/Popup: no opaque backing under"]),
    ("a translucent backing", [BACK.replace("\t1.00\t100.0", "\t0.50\t100.0"), TITLE, OK, OK_LABEL],
     ["panel Root/Popup: no opaque backing under"]),
    ("a caption outside its window", [BACK, TITLE, OK, OK_LABEL,
                                      widget("L", "Root/Popup", 20, "Root/Popup/Note", 5, 1.0, (120, 205, 280, 220), text="Note")],
     ["panel Root/Popup: outside its backing Root/Popup/Back"]),
    ("a button without caption", [BACK, TITLE, OK], ["a button with no label or icon: Root/Popup/Ok"]),
    ("a key, a placeholder and a question marks",
     [widget("L", "Root", 0, "Root/A", 3, 1.0, (10, 10, 60, 20), text="enemy.name.1001"),
      widget("L", "Root", 0, "Root/B", 3, 1.0, (10, 40, 60, 50), text="-"),
      widget("L", "Root", 0, "Root/C", 3, 1.0, (10, 70, 60, 80), text="???"),
      widget("L", "Root", 0, "Root/D", 3, 1.0, (10, 100, 160, 110), text="Offers of tier1_pack")],
     ["shows 'enemy.name.1001': Root/A", "shows '-': Root/B", "shows '???': Root/C", "shows 'Offers of tier1_pack': Root/D"]),
    ("a minus sign on a button", [widget("S", "Root", 0, "Root/Minus", 3, 1.0, (10, 10, 40, 40), tap=1, text="button"),
                                  widget("L", "Root", 0, "Root/Minus/Label", 4, 1.0, (20, 18, 30, 30), text="-")], []),
]


def main():
    bad = 0
    for name, widgets, expected in CASES:
        results = ScreenCheck.check_log(log(*widgets))
        found = [f for _, fails in results for f in fails]
        missing = [e for e in expected if not any(e in f for f in found)]
        extra = [f for f in found if not any(e in f for e in expected)]
        ok = not missing and not extra and len(results) == 1
        print("ScreenCheckRules: %s: %s%s" % (name, "ok" if ok else "FAILED", "" if ok else " (missing %s, extra %s)" % (missing, extra)))
        bad += not ok
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
