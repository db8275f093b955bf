#!/usr/bin/env python3
"""The screen check's rules over the live UI's descriptions that the game logs while "test.ScreenProbe" is
set (scripts/game/ui/ScreenProbeBodies.cpp: one description each time the screen settles, a line a shown
widget with its kind, panel, path, depth, alpha, rectangle in screen pixels, touch target flag and text).

For every description of a session's log:
  - what is seen: a widget is hidden when an opaque sprite drawn after it (a later panel, or the same
    panel at a greater depth) covers its whole rectangle; widgets wholly off the screen are not shown;
  - no two seen labels overlap (by more than a pixel each way);
  - every seen label and touch target lies inside the screen;
  - every framed panel (a popup or window: a panel of its own below the scene's UI root, other than the
    exempt ones: bars, HUDs, clipped lists) has an opaque sprite under its widgets, and every seen label
    and touch target of it lies inside that backing (a panel faded as a whole, which nothing of its own makes
    opaque, may lie wholly on an opaque frame beside it, its parent's child drawn under it); so does every seen label of a clipped list or grid
    inside such a panel (the list's own panel is exempt from the backing rule);
  - no seen label crosses a touch target or a picture that is not its own (straddling its edge, or over a
    button with a caption of its own, or over an icon);
  - every seen touch target carries a label with a text or an icon (another widget drawn over it, inside it);
  - every seen entry name (a list entry's or a row's NameLabel) prints at a readable size: at least
    NAME_AREA square units of the UI (640 units to the screen's height) for each of its characters (a name
    shrunk to a third of its size once took a tenth of that);
  - no seen text is empty, a placeholder ("-"), "???" or a text key (lower-case words joined by dots or
    underscores, as "enemy.name.1001" or "tier1_pack");
  - no label or button of an open window (other than its backing) lies partly under a bar (the top bar, the
    HUD) drawn over it;
  - a caption (a label ending in ":") comes before its value: one with a number just above it in its
    column and none to its right or just below it stands under the value it names;
  - a label of a round frame (a square touch target of the atlas's round "button_base"; its child, or its
    sibling, as a box's name beside the box's frame) laid on it keeps inside its ring: every corner of its
    text within nine tenths of the frame's radius of its centre;
  - in the battle, no window's backing drawn over a captioned button (not the HUD's) covers part of it while
    its caption shows (a window over the results' exits covers them whole with their captions, or leaves
    them whole).
  - a hero's speech bubble (a frame with its line, on the hero's body, drawn by the battle camera) lies inside
    the screen by BUBBLE_MARGIN of its height and covers no part of the HUD (the
    battle UI's widgets wholly in the screen's top half: the bars, portraits, clock, gold and the markers
    beside them): the opponent's bubble once rose with its body over the bars while its skill played, and its
    opening line ran past the screen's edge;
  - a notice (the scene flow's plate, which takes no touches and goes by itself, or a page of the menu's
    tutorial, which points at the menu's buttons) covers no part of a touch target or label drawn under it, but
    a window's backing or shade it lies wholly inside: the player can read and tap the screen while the notice
    shows (the plate once covered the hub's CHALLENGE at 16:9, the tutorial's pages the inventory's button,
    BATTLE, which a page pointed at, and CHALLENGE); so does a tag of the tutorial (the face of a button it points
    at one of the menu's with), but its own touch area and label (the OPTIONS tag once lay across the daily and
    the weekly offers' buttons).
A failure names the screen (the description's number and level, and the panel it is about) and the widgets.

Usage: ScreenCheck.py <log> [<log> ...] [--names screen=pattern,...]; as a module, check_log(text) gives the
descriptions and their failures. Exit status 1 when any rule fails.
"""
import re
import sys

TOLERANCE = 1.5
# Panels that are not framed: bars, the HUD, the clipped lists inside framed panels, whose frame is the
# panel around them, and the battle's result banner, the bouts' score and the damage numbers (captions over the
# battle, each faded as a whole).
UNFRAMED = re.compile(r"(TopBar|Hud|HUD|Joystick|Controls|ScrollView|Grid|List|Clip|Tutorial|SidePanel|ResultBanner|BoutScore|DamagePopup)")
# The atlas's plain pictures: a button drawn with one of them needs a caption or an icon over it.
PLAIN = {"white", "button", "button_base", "frame", "ui_shade", "bar_back", ""}
# Windows that are objects of a larger panel, named by their last path segment.
WINDOW = re.compile(r"^(\w*Popup[A-Z]?|\w*Dialog|PausePanel|RevivePanel|ReadyPanel|NoticePanel|LanguagePanel|NamePanel|"
                    r"ConfirmPanel|\w*DrawPanel|LevelUpPanel|ResultPanel|SlotPanel|PickPanel|UnlockPanel|FacilityPanel|PauseOverlay|\w*Window)$")
# The least printed area of an entry name's character, in square UI units: a name's 18-unit font prints
# 80 to 140 of them a character, at half its size 20 to 35.
NAME_AREA = 25.0
ENTRY_NAME = re.compile(r"/NameLabel$")
NUMBER = re.compile(r"^[+-]?\d[\d.,]*%?$")
KEY = re.compile(r"^[a-z][a-z0-9]*([._][a-z0-9]+)+$")
# A key or identifier inside a sentence: lower-case words joined by underscores, or three and more by dots.
KEY_IN_TEXT = re.compile(r"\b[a-z][a-z0-9]*_[a-z0-9_]+\b|\b[a-z]+\.[a-z_]+(\.[a-z0-9_]+)+\b")
# The notice plates: panels that show a line over a screen for a moment (the scene flow's toast) or until tapped
# on (the menu tutorial's pages), taking no touches of the screen's.
NOTICE = re.compile(r"/(Toast|TutorialPanel)$")
# The menu tutorial's tags: the faces of the buttons it points at the menu's own buttons with, which stand over the
# menu as its pages do.
TAG = re.compile(r"/TutorialButtons/Button\d+/Face$")
# A hero's speech bubble (the copy of the battle UI's template on a hero's body): its frame and its line; the
# battle UI's panels, whose widgets in the screen's top half are the HUD; the margin the bubble keeps from the
# screen's edges, a share of its height.
BUBBLE = re.compile(r"/SpeechBubble\(Clone\)$")
BATTLE_UI = re.compile(r"^BattleUI(/|$)")
BUBBLE_MARGIN = 0.02
MARKUP = re.compile(r"\[[0-9a-fA-F]{6}\]|\[-\]|\[[biusc]\]|\[/[biusc]\]")


class Widget:
    def __init__(self, fields, order):
        (self.kind, self.panel, panel_depth, self.path, depth, alpha, x0, y0, x1, y1, tap) = fields[:11]
        self.text = "\t".join(fields[11:])
        self.panel_depth, self.depth = int(panel_depth), int(depth)
        self.alpha = float(alpha)
        self.rect = (float(x0), float(y0), float(x1), float(y1))
        self.tap = tap == "1"
        self.order = order

    @property
    def name(self):
        return self.path

    def draws_after(self, other):
        if self.panel_depth != other.panel_depth:
            return self.panel_depth > other.panel_depth
        if self.panel != other.panel:
            return self.order > other.order
        return self.depth > other.depth

    def opaque(self):
        return self.kind in "ST" and self.alpha >= 0.9

    def shown_text(self):
        return MARKUP.sub("", self.text).strip()


def contains(outer, inner, slack=TOLERANCE):
    return (inner[0] >= outer[0] - slack and inner[1] >= outer[1] - slack and inner[2] <= outer[2] + slack
            and inner[3] <= outer[3] + slack)


def overlap(a, b):
    return min(a[2], b[2]) - max(a[0], b[0]) > TOLERANCE and min(a[3], b[3]) - max(a[1], b[1]) > TOLERANCE


class Screen:
    def __init__(self, number, frame, level, width, height):
        self.number, self.frame, self.level = number, frame, level
        self.width, self.height = width, height
        self.widgets = []
        self._seen = None
        self.name = "%s #%d (frame %d)" % (level, number, frame)

    def onscreen(self):
        out = []
        for w in self.widgets:
            r = w.rect
            if r[2] <= 0 or r[3] <= 0 or r[0] >= self.width or r[1] >= self.height:
                continue
            if r[2] - r[0] < 0.5 and r[3] - r[1] < 0.5:
                continue
            out.append(w)
        return out

    def seen(self):
        # The checks ask for it many times a screen (each screen name's pattern, each rule): worked out once
        # for the widgets the screen has, against its opaque widgets only (the others hide nothing).
        if self._seen is None or self._seen[0] != len(self.widgets):
            blockers = [c for c in self.widgets if c.opaque()]
            out = []
            for w in self.onscreen():
                r = w.rect
                if any(c is not w and c.draws_after(w) and contains(c.rect, r, 0) for c in blockers):
                    continue
                out.append(w)
            self._seen = (len(self.widgets), out)
        return list(self._seen[1])


def parse(text):
    screens, current, order = [], None, 0
    for line in text.splitlines():
        if not line.startswith("ScreenProbe\t"):
            continue
        fields = line.split("\t")
        if fields[1] == "BEGIN":
            current = Screen(int(fields[2]), int(fields[3]), fields[4], int(fields[5]), int(fields[6]))
        elif fields[1] == "W" and current is not None:
            order += 1
            current.widgets.append(Widget(fields[2:], order))
        elif fields[1] == "END" and current is not None:
            screens.append(current)
            current = None
    return screens


def framed(panel):
    return "/" in panel and not UNFRAMED.search(panel)


def check(screen):
    failures = []
    seen = screen.seen()
    labels = [w for w in seen if w.kind == "L"]
    for i, a in enumerate(labels):
        for b in labels[i + 1:]:
            if not overlap(a.rect, b.rect):
                continue
            low, high = (a, b) if b.draws_after(a) else (b, a)
            meet = (max(a.rect[0], b.rect[0]), max(a.rect[1], b.rect[1]), min(a.rect[2], b.rect[2]), min(a.rect[3], b.rect[3]))
            # Where a window covers the lower label's part that the other label crosses, they do not meet.
            if any(c.opaque() and c.draws_after(low) and high.draws_after(c) and contains(c.rect, meet, 0) for c in screen.widgets):
                continue
            if True:
                failures.append("labels overlap: %s %r and %s %r" % (a.name, a.shown_text(), b.name, b.shown_text()))
    failures += labels_over_widgets(screen, seen, labels)
    failures += lists_outside_windows(screen, labels)
    failures += captions_under_values(labels)
    failures += under_bars(screen, seen)
    failures += off_round_frames(seen, labels)
    if screen.level == "Battle":
        failures += cut_buttons(screen, seen)
    failures += notices_over(screen)
    failures += speech_bubbles(screen)
    whole = (0, 0, screen.width, screen.height)
    for w in seen:
        if (w.kind == "L" or w.tap) and not contains(whole, w.rect):
            failures.append("outside the screen: %s %r at %s" % (w.name, w.shown_text(), fmt(w.rect)))
    for w in labels:
        t = w.shown_text()
        # A "-" on a touch target is a minus sign; anywhere else it is a text never written.
        minus = t == "-" and any(c.tap and contains(c.rect, w.rect, 2 * TOLERANCE) for c in seen)
        if t == "" or (t == "-" and not minus) or "???" in t or KEY.match(t) or KEY_IN_TEXT.search(t):
            failures.append("shows %r: %s" % (t, w.name))
    unit = 640.0 / screen.height
    for w in labels:
        t = w.shown_text()
        if ENTRY_NAME.search(w.path) and t and area(w.rect) * unit * unit < NAME_AREA * len(t):
            failures.append("a name too small to read: %s %r at %s" % (w.name, t, fmt(w.rect)))
    for b in (w for w in seen if w.tap):
        if (b.kind == "L" and b.shown_text()) or (b.kind == "S" and b.text not in PLAIN):
            continue
        # An input field's caption is what the player types into it.
        if b.path.endswith("/Input"):
            continue
        # A button partly under a window opened over it is that window's affair.
        if any(c is not b and c.opaque() and c.draws_after(b) and overlap(c.rect, b.rect) and not contains(b.rect, c.rect)
               for c in seen):
            continue
        if not any(c is not b and c.draws_after(b) and contains(b.rect, c.rect, 2 * TOLERANCE)
                   and (c.kind != "L" or c.shown_text()) for c in seen):
            failures.append("a button with no label or icon: %s at %s" % (b.name, fmt(b.rect)))
    panels = {}
    # Windows take every widget of theirs on the screen, seen or not: one hidden under its own backing is
    # a fault of the window.
    for w in screen.onscreen():
        if framed(w.panel):
            panels.setdefault(w.panel, []).append(w)
        parts = w.path.split("/")
        for i in range(len(parts) - 1, 0, -1):
            if WINDOW.match(parts[i - 1]):
                window = "/".join(parts[:i])
                # A panel of its own inside the window is held to its own backing.
                if window != w.panel and not w.panel.startswith(window + "/"):
                    panels.setdefault("/".join(parts[:i]), []).append(w)
                break
    for panel, members in panels.items():
        backing = [w for w in screen.widgets if (w.panel == panel or w.path.startswith(panel + "/")) and w.opaque()]
        # A framed panel of its own inside this one (a window's second side, beside its first) is backed on
        # its own: where this panel has a backing of its own, the inner panel's pictures are none of it.
        own = [w for w in backing if not (w.panel != panel and w.panel.startswith(panel + "/") and framed(w.panel))]
        backing = own or backing
        backing.sort(key=lambda w: (w.depth, w.order))
        frame = None
        for w in backing:
            if frame is None or area(w.rect) > area(frame.rect):
                frame = w
        solid = [w for w in members if w.kind == "L" or w.alpha >= 0.9]
        if not solid:
            continue
        bounds = (min(w.rect[0] for w in solid), min(w.rect[1] for w in solid),
                  max(w.rect[2] for w in solid), max(w.rect[3] for w in solid))
        if frame is None or area(frame.rect) < 0.5 * area(bounds):
            if not backed_beside(screen, panel, members):
                failures.append("panel %s: no opaque backing under %s" % (panel, ", ".join(w.name for w in members[:6])))
            continue
        # Translucent shades laid under a window are no part of it.
        parts = [w for w in solid if w is not frame]
        outside = [w for w in parts if not contains(frame.rect, w.rect)]
        under = [w for w in parts if frame.draws_after(w)]
        if outside:
            failures.append("panel %s: outside its backing %s at %s: %s" % (
                panel, frame.name, fmt(frame.rect), ", ".join("%s %r at %s" % (w.name, w.shown_text(), fmt(w.rect)) for w in outside[:6])))
        if under:
            failures.append("panel %s: drawn under its backing %s: %s" % (panel, frame.name, ", ".join(w.name for w in under[:6])))
    return failures


def backed_beside(screen, panel, members):
    """Whether a panel faded as a whole (a dialogue box at 0.8, which no picture of its own makes opaque: every
    widget of it translucent) lies on the opaque frame its parent holds beside it: a picture that is a child of
    the panel's parent, drawn under every widget of the panel, that takes in each of them. (A panel of opaque
    widgets without a backing of its own is no faded one: a window's frame beside it does not back it.)"""
    if any(m.alpha >= 0.9 for m in members):
        return False
    parent = panel.rsplit("/", 1)[0]
    return any(w.opaque() and w.path.rsplit("/", 1)[0] == parent and w.path != panel and not w.path.startswith(panel + "/")
               and all(m.draws_after(w) and contains(w.rect, m.rect) for m in members)
               for w in screen.widgets)


def notices_over(screen):
    """A notice's plate over part of a touch target or a label of the screen under it. The widgets it is held to
    are those the screen shows but for the plate itself: a label wholly under the plate counts (the plate hides
    it), one hidden by a window drawn before the plate does not. A backing or shade the plate lies wholly
    inside is the ground it stands on."""
    failures = []
    plates = [w for w in screen.onscreen() if (NOTICE.search(w.panel) or TAG.search(w.path)) and w.opaque()]
    if not plates:
        return failures
    blockers = [c for c in screen.widgets if c.opaque() and not NOTICE.search(c.panel) and not TAG.search(c.path)]
    for plate in plates:
        for w in screen.onscreen():
            if NOTICE.search(w.panel) or not (w.tap or w.kind == "L") or not plate.draws_after(w):
                continue
            # A tag's own touch area and label are its own.
            if TAG.search(plate.path) and (w.path == plate.path.rsplit("/", 1)[0] or w.path.startswith(plate.path + "/")):
                continue
            if w.kind == "L" and not w.shown_text():
                continue
            if not overlap(plate.rect, w.rect) or contains(w.rect, plate.rect, 0):
                continue
            if any(c is not w and c.draws_after(w) and contains(c.rect, w.rect, 0) for c in blockers):
                continue
            failures.append("a notice over %s: %s at %s covers %s %r at %s" % (
                "a label" if w.kind == "L" else "a touch target", plate.name, fmt(plate.rect), w.name, w.shown_text(),
                fmt(w.rect)))
    return failures


def speech_bubbles(screen):
    """A speech bubble's frame past the screen's edges (less than BUBBLE_MARGIN of the height from them) or over
    part of a HUD widget (its line outside its frame is the rule of windows' backings: the bubble is a panel of
    its own)."""
    failures = []
    margin = BUBBLE_MARGIN * screen.height
    inner = (margin, margin, screen.width - margin, screen.height - margin)
    hud = [w for w in screen.onscreen() if BATTLE_UI.search(w.panel) and w.rect[3] <= screen.height / 2.0]
    for frame in (w for w in screen.onscreen() if BUBBLE.search(w.panel) and w.path.endswith("/Frame")):
        if not contains(inner, frame.rect, 0):
            failures.append("a speech bubble past the screen's edge: %s at %s" % (frame.name, fmt(frame.rect)))
        for w in hud:
            if overlap(frame.rect, w.rect):
                failures.append("a speech bubble on the HUD: %s at %s covers %s %r at %s" % (
                    frame.name, fmt(frame.rect), w.name, w.shown_text(), fmt(w.rect)))
    return failures


def lists_outside_windows(screen, labels):
    """A seen label of a clipped list or grid (an unframed panel) inside a window (a framed panel that holds it)
    that lies outside the window's backing: the window's own rule takes only its own panel's labels."""
    failures = []
    panels = {w.panel for w in screen.widgets}
    for label in labels:
        if framed(label.panel) or "/" not in label.panel:
            continue
        parts = label.panel.split("/")
        holders = ["/".join(parts[:i]) for i in range(len(parts) - 1, 1, -1)]
        window = next((p for p in holders if p in panels and framed(p)), None)
        if window is None:
            continue
        backing = [w for w in screen.widgets if w.panel == window and w.opaque()]
        if not backing:
            continue
        frame = max(backing, key=lambda w: area(w.rect))
        if not contains(frame.rect, label.rect):
            failures.append("a list's label outside its window %s's backing %s at %s: %s %r at %s" % (
                window, frame.name, fmt(frame.rect), label.name, label.shown_text(), fmt(label.rect)))
    return failures


def ancestor(outer, inner):
    return inner.path.startswith(outer.path + "/")


def caption_of(button, seen):
    """The seen labels that are a button's own caption: its descendants."""
    return [c for c in seen if c.kind == "L" and ancestor(button, c) and c.shown_text()]


def meets_behind_window(screen, a, b):
    """Whether an opaque widget drawn between two overlapping widgets covers the part where they meet."""
    low, high = (a, b) if b.draws_after(a) else (b, a)
    meet = (max(a.rect[0], b.rect[0]), max(a.rect[1], b.rect[1]), min(a.rect[2], b.rect[2]), min(a.rect[3], b.rect[3]))
    return any(c.opaque() and c.draws_after(low) and high.draws_after(c) and contains(c.rect, meet, 0) for c in screen.widgets)


def labels_over_widgets(screen, seen, labels):
    """A label that crosses a touch target or a picture not its own: one that straddles its edge, or lies on a
    button that has a caption of its own, or on an icon. A label wholly inside a button without a caption of
    its own is that button's caption (a box and its label side by side under one parent); a label over a
    plain box it lies wholly inside is on its backing."""
    failures = []
    for label in labels:
        for w in seen:
            if w is label or w.kind == "L" or ancestor(w, label) or ancestor(label, w):
                continue
            if not overlap(label.rect, w.rect):
                continue
            # A window of its own opened over the label covers it: the screen below is that window's affair;
            # so does a window's backing drawn in the screen's own panel over a label of the screen.
            if w.opaque() and w.draws_after(label) and (w.panel != label.panel or (in_window(w) and not in_window(label))):
                continue
            inside = contains(w.rect, label.rect)
            if w.tap:
                if inside and not any(c is not label for c in caption_of(w, seen)):
                    continue
                what = "button"
            elif w.kind == "S" and w.text not in PLAIN and not inside:
                what = "picture"
            else:
                continue
            if meets_behind_window(screen, label, w):
                continue
            failures.append("a label over a %s not its own: %s %r and %s at %s" % (
                what, label.name, label.shown_text(), w.name, fmt(w.rect)))
    return failures


BAR = re.compile(r"(TopBar|Hud|HUD)")
BACKING = re.compile(r"/(Back|Backing|Frame|BackdropShade|Backdrop)$")


def in_window(w):
    """Whether a widget belongs to a window: a framed panel, a window object, or one of the menu's popups (the
    children of its MenuPopups, drawn in the menu's own panel)."""
    parts = w.path.split("/")[:-1]
    return framed(w.panel) or any(WINDOW.match(part) for part in parts) or "MenuPopups" in parts[:-1]


def under_bars(screen, seen):
    """A window's label or button partly under a bar's opaque picture drawn after it: cut off by the bar."""
    failures = []
    bars = [c for c in screen.widgets if c.opaque() and BAR.search(c.panel) and not in_window(c)]
    for w in seen:
        if not (w.kind == "L" or w.tap) or not in_window(w) or BACKING.search(w.path) or BAR.search(w.panel):
            continue
        for c in bars:
            if c.draws_after(w) and overlap(c.rect, w.rect):
                failures.append("under a bar: %s %r at %s, under %s at %s" % (w.name, w.shown_text(), fmt(w.rect), c.name, fmt(c.rect)))
                break
    return failures


def captions_under_values(labels):
    """A caption ("Health:") with its number just above it in the same column and no number after it (to its
    right on its line, or just below it) is laid under the value it names."""
    failures = []
    numbers = [v for v in labels if NUMBER.match(v.shown_text())]
    for c in labels:
        if not c.shown_text().endswith(":"):
            continue
        line = c.rect[3] - c.rect[1]
        def column(v):
            return min(c.rect[2], v.rect[2]) - max(c.rect[0], v.rect[0]) > 0
        def row(v):
            return min(c.rect[3], v.rect[3]) - max(c.rect[1], v.rect[1]) > 0
        after = [v for v in numbers if (row(v) and v.rect[0] >= c.rect[2] - TOLERANCE)
                 or (column(v) and -TOLERANCE <= v.rect[1] - c.rect[3] <= 2 * line)]
        above = [v for v in numbers if column(v) and -TOLERANCE <= c.rect[1] - v.rect[3] <= 2 * line]
        if above and not after:
            failures.append("a caption under its value: %s %r below %s %r" % (c.name, c.shown_text(), above[0].name, above[0].shown_text()))
    return failures


def off_round_frames(seen, labels):
    """A label of a round frame (a square "button_base" touch target: its child or its sibling) whose middle
    lies on the frame and whose text reaches past nine tenths of the frame's radius: onto its ring or out."""
    failures = []
    for f in seen:
        if not (f.tap and f.kind == "S" and f.text == "button_base"):
            continue
        width, height = f.rect[2] - f.rect[0], f.rect[3] - f.rect[1]
        if abs(width - height) > 2 * TOLERANCE:
            continue
        cx, cy, radius = (f.rect[0] + f.rect[2]) / 2, (f.rect[1] + f.rect[3]) / 2, width / 2
        parent = f.path.rsplit("/", 1)[0]
        for label in labels:
            # The frame's own lines: its descendants, or its siblings (a box's frame beside its name).
            if not (ancestor(f, label) or label.path.rsplit("/", 1)[0] == parent):
                continue
            r = label.rect
            mx, my = (r[0] + r[2]) / 2, (r[1] + r[3]) / 2
            if (mx - cx) ** 2 + (my - cy) ** 2 > radius ** 2:
                continue
            far = max(((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 for x in (r[0], r[2]) for y in (r[1], r[3]))
            if far > 0.9 * radius:
                failures.append("a label past its round frame's ring: %s %r at %s on %s at %s" % (
                    label.name, label.shown_text(), fmt(r), f.name, fmt(f.rect)))
    return failures


def cut_buttons(screen, seen):
    """A captioned button that a window's backing drawn over it (not its own) covers in part while its caption
    shows."""
    failures = []
    for b in seen:
        # The HUD's buttons lie under the battle's windows (the pause, the revive) as a screen under its popup.
        if not b.tap or BAR.search(b.path) or not caption_of(b, seen):
            continue
        for c in screen.widgets:
            # A window's backing; a marker laid on a button's corner is no window.
            if c is b or not c.opaque() or not BACKING.search(c.path) or not c.draws_after(b) or ancestor(b, c) or ancestor(c, b):
                continue
            if overlap(c.rect, b.rect) and not contains(c.rect, b.rect, 0):
                failures.append("a button cut by a window over it, its caption showing: %s at %s under %s at %s" % (
                    b.name, fmt(b.rect), c.name, fmt(c.rect)))
                break
    return failures


def area(r):
    return max(0.0, r[2] - r[0]) * max(0.0, r[3] - r[1])


def fmt(r):
    return "(%.0f, %.0f)-(%.0f, %.0f)" % r


def check_log(text):
    return [(s, check(s)) for s in parse(text)]


def main(argv):
    paths = [a for a in argv if not a.startswith("--")]
    bad = 0
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            for screen, failures in check_log(f.read()):
                for failure in failures:
                    print("%s: %s: %s" % (path, screen.name, failure))
                bad += len(failures)
    print("ScreenCheck: %d failures" % bad)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
