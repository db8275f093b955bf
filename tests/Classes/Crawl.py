#!/usr/bin/env python3
"""The crawl: every shown button of every screen the game reaches pressed, breadth-first, by the built player on
the sample data, headless on the virtual clock.

Each screen is reached by a path of presses from a start (a first start on a new save, the hub of a save past
the first visit, the stage screen, a battle, the results and the revive panel). A press is a tap at the centre
of a seen touch target of the screen's description (the live UI the game logs while "test.ScreenProbe" is set,
tests/Classes/ScreenCheck.py), the top-most touch target at that point, or the device's back key
(keyboard:escape); while a host's alert is up (the headless host names each one it shows), its button, where the
host lays it out, is the screen's one press. The headless back end plays a script of events from the start, so every path is played
from its start by a player of its own (the runs of one depth side by side, `--jobs`). A run is only as long as its
press and its children's presses need (its presses read from a feed, each of whose lines the back end marks
in the log when it has played it; a scene's load window played only where the run has shown by its press's settling
that the press loaded one), and a press's run is compared with its parent's over the parent's ticks alone
(the log up to the same mark, the screens up to that tick), so that the two differ by the press alone. The saves,
written at a run's end, are compared but for the values that change with a run's length alone (the start played
twice shows which); where they still differ and nothing else did, the parent's path is played as long as the
press's run to tell the press's change from the longer run's. At every press the crawl fails when
  - the player logs an error, an assertion or an exception that EXPECTED does not declare;
  - the press changes nothing on the screen, in the save or in the log, and INERT does not declare the button;
  - a press that ends the game (QUITS) leaves the player running or its save unwritten;
  - the screen check's rules (ScreenCheck.check) fail on the screen it shows, unless KNOWN declares the fault;
and at the end when a screen it reached has no way back: no press of it leads to a screen with one (the start's
screen has one; so does a screen that a press leads back from to one of them).
A failure names the part, the path of presses from the start, the screen and the widget. The depth and the time
are bounded (`--depth`, `--seconds`): the presses the bounds leave out are counted in the coverage, which the
crawl prints at its end: the screens reached and the buttons pressed of those shown.

Usage: Crawl.py <player> <data folder> <tests' battle data folder> <work folder> <language en|de>
       --parts first-start,hub,battle,results [--screen WxH] [--depth N] [--seconds S] [--jobs N]
       [--presses PATTERN] [--no-caption-buttons] [--without-quit-receiver]
--presses makes only the presses whose path (or keyboard:escape) matches the pattern. The buttons whose touch box
lies on an object without a picture (the probe shows their caption only: the top bar's OPTIONS and INBOX, the hero
kind) are pressed at their caption (--no-caption-buttons leaves them out); --game-service plays against the game's
own service. The hub's and the stage screen's parts play with a local player signed in to the host's game service (as the run command
does), whose "Please sign in" alert would otherwise hold every touch and the back key.
--without-quit-receiver takes the managers object, the receiver of the scene flow's quit message, away (the
screen check's test.ScreenProbeHide switches it off): the crawl must then fail on the hub's Quit, and the session
passes only when it does.
Exit status 77 without an OpenGL ES context.
"""
import argparse
import concurrent.futures
import os
import re
import select
import shutil
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import ScreenCheck  # noqa: E402
from bundle_data import link_data, overlay_data  # noqa: E402
import ScreenCheckSession as Session  # noqa: E402

# Ticks a press is given to show what it opens before the next press (the probe logs a look once two looks 20
# frames apart agree, and the windows' openings take under half a second).
SETTLE = 150
# Ticks more after a press that loaded a scene, before the next press (a scene's load and entrance). A press's run
# plays them only once its press has shown that it loaded one (a scene's load ends a few ticks after its press).
LOAD = 300
# What the game logs when a scene has loaded.
LOADED = "SoundManager: level loaded"
# The probe's spacing in frames.
PROBE = 20

# Errors a press may make the player log, with the reason: (the part's name or "", the text's pattern, why).
EXPECTED = [
    ("", r"^ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame",
     "SHARE's capture reads the frame of its press at its end, which the crawl's runs (one frame drawn in 60) leave "
     "undrawn: the host's sparse drawing, not the game's (the share-preview sessions, every frame drawn, capture "
     "without it)"),
]

# Buttons whose press changes nothing on the screen, in the save or in the log, with the reason: (the screen's
# or the part's name, "" for any, or "after PATTERN" for a path with an earlier press matching it, the button's
# path, why).
INERT = [
    ("", r"/(\w*Shade|Back|Backdrop|Frame|Window|\w*Blocker)$",
     "a window's backing or shade: it takes the touches that miss the window's buttons, so that none reaches the "
     "screen behind"),
    ("", r"^MenuUI/(MenuRoot/InventoryPanel|MenuPopups/InboxPopup)/DragArea$", "the inventory's and the inbox's "
     "lists scroll by a drag; a tap on their empty part does nothing"),
    ("", r"/Input$", "a text field takes the keyboard's focus, which the screen does not show"),
    ("", r"^MenuUI/MenuRoot/InventoryPanel/Tab1$", "the tab shown already"),
    ("shop-tab1", r"^MenuPopup/PopupRoot/ShopWindow/TabButton1$", "the tab shown already"),
    ("shop-tab1", r"^MenuUI/MenuRoot/TopBar/ShopButton$", "the shop shows already"),
    ("", r"^BattleUI/Controls/", "the battle's controls move the hero, which neither the UI's description, the save nor "
     "the log shows"),
    ("", r"^BattleUI/HUD/Potion$", "a hero at full health takes no potion"),
    ("", r"^BattleUI/HintButton$", "the hint shows only while a tutorial step waits"),
    ("pause", r"^BattleUI/(PauseButton|HintButton|Controls/)", "the battle is paused already"),
    ("hub", r"^BattleUI/PauseButton$", "the first battle of a save before the battle's tutorial is the tutorial's, "
     "which holds the pause until its steps are done"),
    ("first-start", r"^BattleUI/PauseButton$", "the first visit's battle is the tutorial's, which holds the pause"),
    ("share-preview", r"^MenuUI/", "SHARE's preview holds the hub's touches, the top bar's too: a tap beside its "
     "window lands on its blocker"),
    ("after /CharacterPanel/RecordButton$", r".", "RECORD brings up the host's alert (the sign-in alert without a "
     "signed-in player, the record's share with one), which holds every touch until its OK (the back key closes it)"),
    ("stage-items", r"^StageUI/StageMap/", "the stage screen's owned-item list covers the map: its window's backing takes "
     "the taps on the map's buttons under it (its Menu and Items at the corners too)"),
    ("stage-item", r"^StageUI/(StageMap|ItemScreen/ItemList)/", "the owned item's detail covers the list and the map: its "
     "window's backing takes the taps on their buttons under it"),
    ("first-start", r"^MenuUI/MenuRoot/InventoryPanel/SellButton$", "the first visit owns no item: nothing to sell"),
    ("first-start", r"^MenuUI/MenuRoot/InventoryPanel/DetailButton$", "the first visit's story hides the character "
     "panel's sub-panel, which holds the stats, until the story's end (the hub takes touches from the story's "
     "slide-in): Details raises it hidden, and it shows raised once the story is told"),
]

# Faults of the screen check's rules on screens only the crawl reaches, each with its reason, reported while
# they stand: (the part's name, the failure's pattern, why, the screen's shape it shows on or None, the depth of
# crawl that meets it). An entry its crawl no longer meets fails, so that it goes.
KNOWN = [
    (("hub",), r"MenuPopup/PopupRoot/OnlineMenu/OptionA",
     "SHARE's preview over the open inventory: the rules take the side panel's summary (panel depth 13 of the menu's "
     "camera) to stand over the preview's Share (the popups' panel, depth 10), which the popup camera draws after "
     "the menu's: in the frame the preview's shade covers it", None, 2),
]

# Screens whose way back to the hub is on, not back, with the reason: (the part's name, the screen's name, why).
NO_WAY_BACK = [
    ("first-start", "battle", "the first visit's battle is the tutorial's: it holds the pause and the back key until "
     "its steps are done, and its way to the hub is its clear"),
    ("hub", "battle", "the hub save's first battle is the tutorial's (as the first visit's)"),
]

# The host's alert (a system message with one button, drawn by the engine over every screen and taking every
# touch and key while it is up): the host names each one it shows ("host: alert <title>: <text>") and closes, and
# its button fills the lowest quarter of a panel centred on the screen (Platform/Host/Alerts.cpp,
# HostAlertLayoutForScreen); while one is up, its button is the screen's one press.
ALERT = "HostAlert/OK"


def alert_button(screen):
    """The alert button's centre in points on a screen of (width, height) points."""
    width, height = screen
    panel_width, panel_height = min(max(width, height) * 0.5, width * 0.9), min(width, height) * 0.5
    return int(round(width / 2.0)), int(round((height - panel_height) / 2.0 + panel_height * 0.875))


# Presses that end the game: the player stops before its script's end, its save written.
QUITS = [r"/QuitDialog/QuitButton$", r"^TitleRoot/TitleGroup/QuitButton$", r"/PauseDialog/QuitButton$"]

# The presses made at the depth's bound: those that may lead back (and QUITS).
WAY_BACK = r"/(Resume|Quit|\w*Close\w*|\w*Back\w*|Cancel\w*|No\w*|Ok\w*|OK\w*|Exit\w*|Home\w*)$"

# Screens named for the coverage and the failures: the screen check's names and these, the first match wins.
EXTRA_SCREENS = [
    ("quit-question", r"^SceneFlow/OverlayRoot/QuitDialog/QuitButton$"),
    ("offer-wall", r"^SceneFlow/OverlayRoot/OfferWallContent/CloseButton$"),
    ("name-popup", r"^SceneFlow/OverlayRoot/NamePopup/"),
    ("pause", r"^BattleUI/PausePanel/"),
    ("revive", r"^BattleUI/BannerPanel/Revive/ReviveButton$"),
    ("results", r"^BattleUI/ResultPanel/Back$"),
    ("ready", r"^StageUI/ReadyPanel/StartButton$"),
    ("stage-map", r"^StageUI/StageMap/World01/Stage1$"),
    ("tips", r"^Loading"),
]
POPUP = re.compile(r"^(MenuUI/MenuPopups/\w+|MenuPopup/PopupRoot/\w+|SceneFlow/OverlayRoot/\w+|MenuUI/\w+Panel)/")


class Part:
    """A start of the crawl: its first script (before any press), its save's settings, whether it plays on the
    tests' battle data and whether it starts from the hub save of the menus run."""

    def __init__(self, name, steps, prefs="", overlay=False, after_menus=True, deeper=0, settle=SETTLE, leaf=None,
                 player=""):
        self.name, self.steps, self.prefs, self.overlay, self.after_menus = name, steps, prefs, overlay, after_menus
        # The player signed in to the host's game service (VORNA_GAME_CENTER_PLAYER), "" for nobody.
        self.player = player
        # Ticks after each press (the title's name panel takes its name field's text once the title has held
        # its texts for 3.5 s).
        self.settle = settle
        # Presses that are made but whose screens are not crawled on (the other language's first start).
        self.leaf = leaf
        # Presses beyond the crawl's depth (a first start is one way on, a screen or two wide).
        self.deeper = deeper


def parts(language):
    first = [("", "launch active ticks:80")]
    if language != "en":
        # The German crawl starts from the name panel its language's button opens.
        x, y = Session.LANGUAGE_BUTTON[language]
        first = [("", "launch active ticks:80 %s ticks:420" % Session.tap(1, x, y))]
    tutorial_done = "i\tbattle.TutorialDone\t1\n"
    results = tutorial_done + "i\ttest.ResultExperience\t550\ni\ttest.ResultGold\t1250\n"
    # The results' later windows after a clear, each crawled from its own start: the item slots after the
    # level-up (their items' details, equip, sale and OK), and the pick boxes after the slots (a box's question,
    # its purchase, the close); the exits to the hub, a retry and the next stage are pressed, the screens they
    # lead to crawled by the other parts.
    exits = r"^BattleUI/ResultPanel/(Menu|Retry|Next)Button$"
    result_windows = [Part("item-slots", Session.results(language)[:-3], results, True, False, leaf=exits),
                      Part("pick-boxes", Session.results(language)[:-2], results, True, False, leaf=exits)]
    return {
        "first-start": [Part("first-start", first, after_menus=False, deeper=3, settle=300,
                               leaf=r"^TitleRoot/LanguagePanel/(?!%s$)" % LANGUAGE_BUTTON_NAME[language])],
        "hub": [Part("hub", [("", "launch active ticks:440"), ("", "%s ticks:300" % Session.tap(3, 468, 465))],
                     player="local-player:Player")],
        "battle": [Part("stages", Session.stage_screen(language), tutorial_done, player="local-player:Player"),
                   Part("battle", Session.ready_and_battle(language)[:-1], tutorial_done),
                   Part("results", Session.results(language)[:-4] + [("", "ticks:1800")], results, True, False),
                   Part("revive", Session.revive(language), tutorial_done + "i\ttest.HeroHurtAt\t4\ni\ttest.HeroFallsAt\t9\n",
                        True, False)],
        "results": result_windows,
    }


# The language panel's buttons by language.
LANGUAGE_BUTTON_NAME = {"en": "English", "de": "Deutsch"}


class Press:
    def __init__(self, path, x=None, y=None):
        self.path, self.x, self.y = path, x, y
        # Whether the press loaded a scene: the next press waits LOAD more ticks for it.
        self.loads = False

    def events(self, touch):
        if self.x is None:
            return "keyboard:escape ticks:2"
        return "touch:began:%d:%d:%d ticks:2 touch:ended:%d:%d:%d" % (touch, self.x, self.y, touch, self.x, self.y)

    def __str__(self):
        return self.path


BACK = "keyboard:escape"


class Outcome:
    """What a run of a path showed: its last description, its save, its log's lines and error entries."""

    def __init__(self, status, log, save, errors, ticks, save_written, length=None, marks=None):
        self.status, self.log, self.save, self.errors = status, log, save, errors
        self.ticks, self.save_written = ticks, save_written
        # The ticks the run was scripted to play, and the log's length at each of its marks by name ("compared":
        # the parent's last tick, "end": its own last tick, before the game's ending).
        self.length, self.marks, self.views = length, marks or {}, {}
        self.screens = ScreenCheck.parse(log)
        # The frames at which the probe found the screen moving without settling (a battle going on after a
        # pause's Resume): a press that sets a screen going changes what it shows, though no look is logged.
        self.moves = [line for line in log.splitlines() if line.startswith("ScreenProbe\tMOVING\t")]
        self.screen = self.screens[-1] if self.screens else None
        # The host's alerts the run showed and those it closed: one is up at the run's end while more were shown.
        self.alerts = len(re.findall(r"^host: alert (?!closed )", log, re.M))
        self.closed = len(re.findall(r"^host: alert closed ", log, re.M))
        self.alert_up = self.alerts > self.closed
        # The log's lines but those that differ between two runs of one script: the probe's, the back end's
        # counts, times of the machine's clock, addresses in memory and the service's port (the runs take the
        # services in turn). The host's views a player sees (an address opened, an alert shown or closed) stay:
        # they are what such a press changes.
        self.lines = [re.sub(r"0x[0-9a-f]+", "0x", re.sub(r"//127\.0\.0\.1:\d+", "//127.0.0.1:port", line))
                      for line in log.splitlines()
                      if not line.startswith(("ScreenProbe\t", "headless: "))
                      and (not re.match(r"^(Creating |host: )", line) or re.match(r"^host: (opened URL|alert) ", line))
                      and not re.search(r"\d ms\b|mean frame time", line)]

    def upto(self, mark):
        """What the run showed up to one of its marks (its whole run without that mark)."""
        if mark not in self.views:
            end = self.marks.get(mark)
            self.views[mark] = self if end is None else Outcome(self.status, self.log[:end], self.save, [], self.ticks,
                                                                self.save_written)
        return self.views[mark]

    def screen_at(self, ticks):
        """The screen at a tick of the run: its last description logged by then (the game runs a frame every
        two ticks of the back end)."""
        logged = [x for x in self.screens if 2 * x.frame <= ticks]
        return logged[-1] if logged else None

    def ended_early(self, scripted):
        # The back end reports its ticks when its script ends; a game that quits ends before.
        return self.ticks is None or self.ticks < scripted


def differs(mine, theirs):
    """Whether two runs' outcomes (over the same ticks) differ on the screen, in an alert, the probe's moves or the
    log."""
    return (mine.alert_up != theirs.alert_up
            or [seen_signature(x) for x in mine.screens] != [seen_signature(x) for x in theirs.screens]
            or mine.moves != theirs.moves
            or mine.lines != theirs.lines)


def seen_signature(screen):
    if screen is None:
        return ()
    return tuple(sorted((w.kind, w.path, w.shown_text(), tuple(round(v / 3) for v in w.rect)) for w in screen.seen()))


def screen_key(screen):
    """A screen's identity: its scene and the touch targets it shows (not their texts, which count down)."""
    if screen is None:
        return ("none",)
    return (screen.level,) + tuple(sorted({w.path for w in screen.seen() if w.tap}))


NAMED = EXTRA_SCREENS + [(name, patterns) for run in Session.SCREENS.values() for name, patterns in run]


def screen_name(screen, presses=()):
    """The screen's name: the first of NAMED whose widgets it shows, with the top-most popup's name over the hub
    and the inventory; a battle after the stage screen's VERSUS is the versus battle's."""
    if screen is None:
        return "no screen"
    for button, bout in (("/VersusButton", "versus"), ("/TimedButton", "timed")):
        if screen.level == "Battle" and any(str(p).endswith(button) for p in presses):
            name = screen_name(screen)
            return bout if name == "battle" else bout + "+" + name
    seen = screen.seen()
    popups = sorted({POPUP.match(w.path).group(1).rsplit("/", 1)[1] for w in seen if w.tap and POPUP.match(w.path)})
    for name, patterns in NAMED:
        patterns = patterns if isinstance(patterns, tuple) else (patterns,)
        if all(any(re.search(p, w.path) for w in seen) for p in patterns):
            return name if name not in ("hub", "inventory") or not popups else "%s+%s" % (name, popups[-1])
    return screen.level.lower() + ("+" + popups[-1] if popups else "")


def buttons(screen, scale, captions=False):
    """The seen, enabled touch targets of a description, one by path, each the top-most touch target at its
    centre: (path, x, y) in points."""
    out, taken = [], set()
    targets = [w for w in screen.seen() if w.tap]
    for w in targets:
        if w.path in taken:
            continue
        cx, cy = (w.rect[0] + w.rect[2]) / 2.0, (w.rect[1] + w.rect[3]) / 2.0
        if not (0 <= cx < screen.width and 0 <= cy < screen.height):
            continue
        over = [o for o in targets if o.path != w.path and o.draws_after(w)
                and o.rect[0] <= cx <= o.rect[2] and o.rect[1] <= cy <= o.rect[3]]
        if over:
            continue
        taken.add(w.path)
        out.append((w.path, int(round(cx / scale)), int(round(cy / scale))))
    # A button whose touch box is on an object without a picture of its own (the top bar's OPTIONS and INBOX):
    # the probe shows its caption only, the label "Label" under an object named "...Button", pressed at the
    # caption.
    for w in (screen.seen() if captions else []):
        parent = w.path.rsplit("/", 1)[0]
        if w.kind != "L" or not w.path.endswith("/Label") or not re.search(r"/\w*Button\d*$", parent) or parent in taken:
            continue
        if any(t.path == parent or t.path.startswith(parent + "/") for t in targets):
            continue
        cx, cy = (w.rect[0] + w.rect[2]) / 2.0, (w.rect[1] + w.rect[3]) / 2.0
        if any(o.draws_after(w) and o.rect[0] <= cx <= o.rect[2] and o.rect[1] <= cy <= o.rect[3] for o in targets):
            continue
        taken.add(parent)
        out.append((parent, int(round(cx / scale)), int(round(cy / scale))))
    return out


class Service:
    """The game's own web service on a free port (tools/game-server): the offer wall's content for OFFERS and VIDEO,
    the signed-in player's inbox. Its output goes to its file; `command` sends one of its commands and waits for
    its answer."""

    def __init__(self, folder):
        self.log = os.path.join(folder, "server.out")
        # The service appends to its file; this reads it through a handle of its own (a shared one's offset would
        # move the service's writes).
        with open(self.log, "wb"):
            pass
        writes = open(self.log, "ab")
        self.out = open(self.log, "rb")
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(HERE, "..", "..", "tools", "game-server", "vorna_game_server.py"),
             "--port", "0", "--lifetime", "7200",
             # The players' virtual clock starts on a fixed day, which the service's window for a signed request's
             # time must hold (else it refuses the registration, and the game's "Please sign in" alert then holds
             # every touch).
             "--window", "%d" % (20 * 365 * 86400)], stdin=subprocess.PIPE, stdout=writes, stderr=subprocess.STDOUT)
        writes.close()
        self.read = 0
        port = self.wait_for(r"^listening (\d+)$")
        if port is None:
            self.close()
            raise RuntimeError("the game's service did not start (%s)" % self.log)
        self.address = "http://127.0.0.1:%s" % port.group(1)

    def wait_for(self, pattern, seconds=30):
        """The first line of the output not read yet that matches, waiting while the service runs, at most the
        seconds given: None without one."""
        end = time.time() + seconds
        while True:
            self.out.seek(self.read)
            for line in self.out.read().splitlines(True):
                if not line.endswith(b"\n"):
                    break
                self.read += len(line)
                match = re.match(pattern, line.decode("utf-8", "replace").rstrip("\n"))
                if match:
                    return match
            if self.process.poll() is not None or time.time() > end:
                return None
            time.sleep(0.01)

    def command(self, line):
        """Sends a command; whether the service answered it "ok"."""
        try:
            self.process.stdin.write((line + "\n").encode("utf-8"))
            self.process.stdin.flush()
        except OSError:
            return False
        answer = self.wait_for(r"^(ok|error .*)$")
        return answer is not None and answer.group(1) == "ok"

    def close(self):
        try:
            self.process.stdin.close()
        except OSError:
            pass
        if self.process.poll() is None:
            self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.out.close()


class Services:
    """The services the runs take, one a run at a time: started as the runs side by side need them (at most one a
    job), each reset to how it started before it serves a run (its state, its players, the nonces it heard). One
    that does not answer its reset is ended, and another started. Starting a service per run cost a quarter of a
    hub run's processor time (the interpreter and the service's imports)."""

    def __init__(self, folder):
        self.folder = folder
        self.lock = threading.Lock()
        self.free, self.all = [], []
        self.started = 0

    def take(self):
        with self.lock:
            service = self.free.pop() if self.free else None
        if service is not None and not service.command("reset"):
            service.close()
            service = None
        if service is None:
            with self.lock:
                self.started += 1
                folder = os.path.join(self.folder, "service-%d" % self.started)
            os.makedirs(folder, exist_ok=True)
            service = Service(folder)
            with self.lock:
                self.all.append(service)
        return service

    def give(self, service):
        with self.lock:
            self.free.append(service)

    def close(self):
        for service in self.all:
            service.close()


class Crawl:
    def __init__(self, args):
        self.args = args
        self.scale = 0.5
        self.failures, self.known_seen, self.reported = [], set(), set()
        self.pressed, self.shown, self.left = 0, 0, 0
        self.screens = {}
        self.runs = 0
        self.services = Services(os.path.join(args.work, "services"))
        self.unproven = []
        # The save's keys whose values change with a run's length alone, by part, and the paths played longer for
        # the comparison of the saves.
        self.timed, self.longer_runs, self.starts = {}, {}, {}
        # The paths played through a load's window after their press, for a press that seemed to change nothing.
        self.later_runs = {}
        self.began = time.time()
        # Whether the time's bound left presses out (the known faults then need not all be met).
        self.timed_out = False

    # ---- running the player ----

    def bundle(self, overlay):
        folder = os.path.join(self.args.work, "bundle-tests" if overlay else "bundle")
        if not os.path.isdir(folder):
            link_data(self.args.data, os.path.join(folder, "Data"))
            if overlay:
                overlay_data(self.args.test_data, os.path.join(folder, "Data"))
        return folder

    def play(self, part, presses, folder, compared=None, length=None, loads_before=None):
        """Plays a path from its start: as long as run_length says (or `length`), marked at `compared` ticks (the
        parent's length) for the comparison with the parent's run. A press's run whose comparison ends with its
        press's settling (`compared` the press's tick and its settling, no `length` given) is played on from there
        as the press showed: LOAD ticks more where it loaded more scenes than `loads_before` (its parent's run's
        count over the same ticks), so that a press that loads nothing is not played through a load's window."""
        shutil.rmtree(folder, ignore_errors=True)
        home = os.path.join(folder, "home")
        prefs_folder = os.path.join(home, "Library", "Preferences")
        os.makedirs(prefs_folder)
        store = os.path.join(prefs_folder, "com.vorna.player.defaults")
        if part.after_menus:
            shutil.copy(self.menus_save, store)
        with open(store, "a") as f:
            f.write("i\ttest.ScreenProbe\t%d\n%s" % (PROBE, part.prefs))
            if self.args.without_quit_receiver:
                f.write("s\ttest.ScreenProbeHide\tManagers\n")
        started = time.time()
        os.utime(store, (started - 10, started - 10))
        # The start's steps, then the presses from a feed (a file, or the player's standard input for a run played
        # on as its press showed): the back end logs "headless: feed line N done" once it has played line N, which
        # marks the log at that line's last tick.
        feed_path = os.path.join(folder, "feed.txt")
        live = (bool(presses) and compared is not None and length is None and loads_before is not None
                and compared == self.press_tick(part, presses[:-1]) + 2 + part.settle)
        script = Session.script_of(part.steps, self.args.screen) + (" feed" if live else " feed:" + feed_path)
        feed, tick = [], self.base_ticks(part)
        for k, press in enumerate(presses):
            feed.append(press.events(200 + k))
            tick += 2
            if k < len(presses) - 1:
                wait = part.settle + (LOAD if press.loads else 0)
                feed[-1] += " ticks:%d" % wait
                tick += wait
        length = length or self.run_length(part, presses)
        marks = []
        for name, until in (("compared", compared), ("end", length)):
            if until is None:
                continue
            if until > tick:
                feed.append("ticks:%d" % (until - tick))
                tick = until
            marks.append((name, len(feed)))
        feed.append("terminate")
        if not live:
            with open(feed_path, "w") as f:
                f.write("\n".join(feed) + "\n")
        with open(os.path.join(folder, "presses.txt"), "w") as f:
            f.write("\n".join(str(p) for p in presses) + "\n")
        errors = os.path.join(folder, "errors.txt")
        env = dict(os.environ, VORNA_BUNDLE_PATH=self.bundle(part.overlay), VORNA_HOME=home, VORNA_LANGUAGES="xx",
                   VORNA_HEADLESS_CLOCK="virtual", VORNA_HEADLESS_SCREEN="%dx%d@0.5" % self.args.screen,
                   VORNA_HEADLESS_DRAW_EVERY="60", VORNA_HEADLESS_SCRIPT=script, VORNA_HEADLESS_REPORT="1",
                   VORNA_ERROR_LOG=errors,
                   # The renderer's compiled shaders kept for the crawl's runs: a player's start compiles every
                   # shader of its scenes again otherwise, half of a short run's time; the pictures are the same.
                   # The cache is the tests' own where they keep one (the crawls' cases and the other sessions
                   # draw the same shaders), else one in the work folder, made afresh with it.
                   MESA_SHADER_CACHE_DISABLE="false", MESA_SHADER_CACHE_DIR=self.shader_cache())
        for key in ("VORNA_PLATFORM", "VORNA_SCREENSHOT", "VORNA_FIRST_LEVEL", "VORNA_GFX", "VORNA_HEADLESS_PNG"):
            env.pop(key, None)
        env.pop("VORNA_GAME_CENTER_PLAYER", None)
        if part.player:
            env["VORNA_GAME_CENTER_PLAYER"] = part.player
        # A service as it starts for every run: the runs' signed requests repeat one another's nonces and times (the
        # virtual clock and the seeded draws are the same), which a service that had heard them would refuse as
        # replayed. (A signed-in player's inbox asks the service too: without one, its failure's "Please sign in"
        # alert.) The services are kept for the runs one after another, each reset before it serves a run.
        server = self.services.take() if self.args.game_service or part.player else None
        if server is not None:
            env.update(VORNA_GAME_SERVER=server.address, NO_PROXY="127.0.0.1", no_proxy="127.0.0.1")
        try:
            if live:
                returncode, output, feed, length, marks = self.play_on(env, feed, marks, compared, length, loads_before)
                with open(feed_path, "w") as f:
                    f.write("\n".join(feed) + "\n")
            else:
                result = subprocess.run([self.args.player], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        timeout=600)
                returncode, output = result.returncode, result.stdout
        finally:
            if server is not None:
                self.services.give(server)
        log = output.decode("utf-8", "replace")
        with open(os.path.join(folder, "player.log"), "w") as f:
            f.write(log)
        # An entry: its first line and the first line of its trace (behind a tab), where it has one.
        entries = []
        if os.path.exists(errors):
            with open(errors, encoding="utf-8", errors="replace") as f:
                for line in f:
                    line = line.rstrip("\n")
                    if line.startswith("\t") and entries and " at " not in entries[-1]:
                        entries[-1] += " at " + line.strip()
                    elif line.strip() and not line.startswith("\t"):
                        entries.append(line)
        save = ""
        if os.path.exists(store):
            with open(store, encoding="utf-8", errors="replace") as f:
                save = f.read()
        written = os.path.exists(store) and os.path.getmtime(store) >= started - 1
        ticks = re.search(r"headless: (\d+) ticks", log)
        offsets = {}
        for name, line in marks:
            at = log.find("headless: feed line %d done\n" % line)
            if at >= 0:
                offsets[name] = at
        self.runs += 1
        return Outcome(returncode, log, save, entries, int(ticks.group(1)) if ticks else None, written, length,
                       offsets)

    def play_on(self, env, feed, marks, compared, length, loads_before):
        """Runs the player on a feed of its standard input: the lines up to the comparison's mark, then, from what
        the run has logged by then, LOAD ticks more where its press loaded a scene, and its children's settling
        where its screen is crawled on. Its status, its output, the feed sent, its length and its marks."""
        head = feed[:marks[0][1]]
        process = subprocess.Popen([self.args.player], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT)
        out, deadline = bytearray(), time.time() + 600
        mark = ("headless: feed line %d done\n" % len(head)).encode()

        def read_until(done):
            # The output read on until `done` says so, the player's end or the bound: whether it went on.
            while not done():
                ready, _, _ = select.select([process.stdout], [], [], max(0.0, deadline - time.time()))
                if not ready:
                    return False
                chunk = os.read(process.stdout.fileno(), 65536)
                if not chunk:
                    return False
                out.extend(chunk)
            return True

        def send(lines):
            try:
                process.stdin.write(("\n".join(lines) + "\n").encode())
                process.stdin.flush()
                return True
            except OSError:
                return False

        try:
            sent = list(head)
            # (The mark is looked for in what came since the last look.)
            looked = [0]

            def marked():
                found = out.find(mark, looked[0]) >= 0
                looked[0] = max(0, len(out) - len(mark))
                return found

            if send(head) and read_until(marked):
                loads = out[:out.index(mark)].decode("utf-8", "replace").count(LOADED) > loads_before
                extra = (LOAD if loads else 0) + length - compared
                tail = ["ticks:%d" % extra] if extra else []
                length += LOAD if loads else 0
                marks = [marks[0], ("end", len(head) + len(tail))]
                sent += tail + ["terminate"]
                send(tail + ["terminate"])
            try:
                process.stdin.close()
            except OSError:
                pass
            read_until(lambda: False)
            if time.time() >= deadline:
                process.kill()
            process.wait(timeout=max(1.0, deadline - time.time()))
        except BaseException:
            process.kill()
            process.wait()
            raise
        finally:
            for stream in (process.stdin, process.stdout):
                try:
                    stream.close()
                except OSError:
                    pass
        return process.returncode, bytes(out), sent, length, marks

    def shader_cache(self):
        if os.environ.get("MESA_SHADER_CACHE_DISABLE") == "false" and os.environ.get("MESA_SHADER_CACHE_DIR"):
            return os.environ["MESA_SHADER_CACHE_DIR"]
        return os.path.join(self.args.work, "shader-cache")

    def press_tick(self, part, presses):
        """The tick at which the press after the path's is made: its children's, whose screen is the path's."""
        return self.base_ticks(part) + sum(2 + part.settle + (LOAD if p.loads else 0) for p in presses)

    def base_ticks(self, part):
        return sum(int(n) for n in re.findall(r"ticks:(\d+)", Session.script_of(part.steps, self.args.screen)))

    def window(self, part):
        """The ticks a press's run is compared with its parent's after the press: its settling (a run whose press
        loaded a scene plays LOAD more, play)."""
        return 2 + part.settle

    def expands(self, part, presses):
        """Whether the path's screen is crawled on (its presses made): within the depth, not a leaf's press."""
        return not presses or (len(presses) < self.bound(part)
                               and not (part.leaf and re.search(part.leaf, presses[-1].path)))

    def run_length(self, part, presses):
        """A path's ticks: its last press's window past the parent's press tick, and where its own presses follow,
        their window past its press tick (the press taken not to load a scene: play plays on for a load where its
        press shows one, and needs_longer says when a run was played too short for one)."""
        if not presses:
            return self.base_ticks(part) + self.window(part)
        length = self.press_tick(part, presses[:-1]) + self.window(part)
        return length + 2 + part.settle if self.expands(part, presses) else length

    def needs_longer(self, part, presses, outcome):
        """The length a path's run falls short of for its children's windows (its press loaded a scene), or None."""
        needed = self.press_tick(part, presses) + self.window(part)
        return needed if self.expands(part, presses) and outcome.length < needed else None

    def played_for(self, part, presses, outcome, length, kept=None):
        """The path's run as long as `length` (its outcome where it is): played once, kept (in longer_runs, or
        `kept`)."""
        if outcome.length == length:
            return outcome
        kept = self.longer_runs if kept is None else kept
        key = (part.name, tuple(str(p) for p in presses), length)
        if key not in kept:
            folder = os.path.join(self.args.work, part.name, "as-long-%d" % (len(self.longer_runs) + len(self.later_runs)))
            kept[key] = self.play(part, list(presses), folder, length=length)
        return kept[key]

    def save_values(self, part, save):
        """The save's lines, the values that change with a run's length alone (times) left out."""
        if part.name not in self.timed:
            # The start played longer: the save's values it changes change with a run's length alone (the play time).
            start = self.starts[part.name]
            later = self.play(part, [], os.path.join(self.args.work, part.name, "start-later"),
                              length=start.length + 2 + part.settle)
            values = [dict((line.split("\t")[1], line) for line in o.save.splitlines() if line.count("\t") >= 2)
                      for o in (start, later)]
            self.timed[part.name] = {key for key in set(values[0]) | set(values[1])
                                     if values[0].get(key) != values[1].get(key)}
            print("Crawl: %s: the save's values that change with a run's length alone: %s" % (
                part.name, ", ".join(sorted(self.timed[part.name])) or "none"))
        timed = self.timed[part.name]
        values = []
        for line in save.splitlines():
            fields = line.split("\t")
            values.append("\t".join(fields[:2]) if len(fields) >= 3 and fields[1] in timed else line)
        return values

    def bound(self, part):
        """The part's depth: the presses of its longest path."""
        return self.args.depth + part.deeper + 1

    def make_menus_save(self):
        folder = os.path.join(self.args.work, "menus")
        args = argparse.Namespace(player=self.args.player, data=self.args.data, test_data=self.args.test_data,
                                  work=self.args.work, screen=self.args.screen, without_backing="")
        status, log = Session.play(args, "menus", Session.menus(self.args.language), "", False, False, folder, None)
        self.menus_save = os.path.join(folder, "home", "Library", "Preferences", "com.vorna.player.defaults")
        return status, log

    # ---- the rules ----

    def fail(self, part, presses, screen, widget, text):
        # A fault is named once, at the first path that meets it (the screen check's faults of one panel show
        # on every screen over it).
        key = (part.name, widget if widget != "-" else "", re.sub(r"\d+", "0", text))
        if key in self.reported:
            return
        self.reported.add(key)
        path = " > ".join(str(p) for p in presses) or "(the start)"
        self.failures.append("%s %s %dx%d: after %s, on the screen %s, %s: %s" % (
            part.name, self.args.language, self.args.screen[0], self.args.screen[1], path, screen_name(screen, presses),
            widget, text))

    def judge(self, part, presses, parent, child):
        """The rules of one press: the child run's outcome against its parent's."""
        press = presses[-1] if presses else None
        self.judge_errors(part, presses, parent, child)
        if press is None:
            return
        quits = press.x is not None and any(re.search(p, press.path) for p in QUITS)
        ended = child.ended_early(child.length)
        if quits:
            if not ended:
                self.fail(part, presses, parent.screen, press.path, "the press did not end the game")
            elif not child.save_written:
                self.fail(part, presses, parent.screen, press.path, "the game ended without writing its save")
            return
        if ended:
            self.fail(part, presses, parent.screen, press.path, "the game ended (%s ticks of %d)" % (
                child.ticks, child.length))
            return
        # Both runs are the same until the press, and compared over the parent's ticks: whatever the press showed
        # (a notice gone by then too), saved or logged differs (a logged error is one of the log's lines).
        changed = differs(child.upto("compared"), parent.upto("end"))
        if not changed and self.save_values(part, child.save) != self.save_values(part, parent.save):
            # Nothing showed, but the saves differ, and the child's run went on longer: the parent's path played as
            # long tells whether the press or the longer run (a scene that came in that time) made the difference.
            changed = child.save != self.played_for(part, presses[:-1], parent, child.length).save
        declared = [why for name, path, why in INERT
                    if re.search(path, press.path) and (name in ("", part.name, screen_name(parent.screen, presses[:-1]))
                                                         or name.startswith("after ")
                                                         and any(re.search(name[6:], str(p)) for p in presses[:-1]))]
        if not changed and not declared and press.x is not None:
            # What shows only later than the press's settling (a battle resumed that has not settled into a look
            # by then): the path and its parent's both played through a load's window after the press, and
            # compared whole.
            length = self.press_tick(part, presses[:-1]) + self.window(part) + LOAD
            mine = self.played_for(part, presses, child, length, self.later_runs)
            theirs = self.played_for(part, presses[:-1], parent, length, self.later_runs)
            changed = differs(mine.upto("end"), theirs.upto("end")) or mine.save != theirs.save
        if not changed and not declared and press.x is not None:
            self.fail(part, presses, parent.screen, press.path, "the press changed nothing on the screen, in the save or in the log")

    def judge_errors(self, part, presses, parent, child):
        """The errors the child run logged that its parent's did not, each declared or a failure."""
        press = presses[-1] if presses else None
        for entry in child.errors:
            if parent is not None and entry in parent.errors:
                continue
            if not any(re.search(pattern, entry) for name, pattern, _ in EXPECTED if name in ("", part.name)):
                self.fail(part, presses, child.screen, str(press) if press else "-", "logged %r" % entry)

    def check_screens(self, part, presses, outcome, parent):
        """The screen check's rules over the descriptions of the run that its parent's run did not log."""
        before = {seen_signature(x) for x in parent.screens} if parent is not None else set()
        for screen in outcome.screens:
            if seen_signature(screen) in before:
                continue
            for problem in ScreenCheck.check(screen):
                name = screen_name(screen)
                known = [k for k, (n, pattern, _, _, _) in enumerate(KNOWN) if part.name in n and re.search(pattern, problem)]
                if known:
                    if known[0] not in self.known_seen:
                        print("Crawl: known (%s): %s" % (KNOWN[known[0]][2], problem))
                    self.known_seen.add(known[0])
                    continue
                self.fail(part, presses, screen, "-", problem)

    # ---- the crawl ----

    def played_longer(self, part, depth, level, explored, pool, nodes):
        """The level's paths whose screens are crawled on next, those whose last press loaded a scene played again as
        long as their own presses' windows need (the first run was as long as a press that loads nothing needs)."""
        seen, longer = set(explored), {}
        for k, (presses, outcome) in enumerate(level):
            if outcome.screen is None or outcome.status != 0:
                continue
            key = screen_key(outcome.screen) + (("alert",) if outcome.alert_up else ())
            if key in seen:
                continue
            seen.add(key)
            needed = self.needs_longer(part, list(presses), outcome)
            if needed is not None:
                folder = os.path.join(self.args.work, part.name, "d%d-%d-longer" % (depth - 1, k))
                longer[pool.submit(self.play, part, list(presses), folder, None, needed)] = k
        level = list(level)
        for future in concurrent.futures.as_completed(longer):
            k = longer[future]
            presses, first = level[k]
            child = future.result()
            child.screen = child.screen_at(self.press_tick(part, presses))
            # The same run up to the first one's end: what it logged or showed after that is judged here.
            self.judge_errors(part, list(presses), first, child)
            self.check_screens(part, list(presses), child, first)
            if child.status == 0 and not child.ended_early(child.length):
                level[k] = (presses, child)
                nodes.append((presses, child))
        return level

    def crawl(self, part, deadline, pool):
        start = self.play(part, [], os.path.join(self.args.work, part.name, "start"))
        if not re.search(r"Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device", start.log):
            return 77
        start.screen = start.screen_at(self.press_tick(part, []))
        self.judge(part, [], None, start)
        self.check_screens(part, [], start, None)
        self.starts[part.name] = start
        # The nodes: a path, its outcome, its depth; the screens explored by key; the good screens (with a way back).
        explored = {}
        nodes = [(tuple(), start)]
        edges = {}
        # The screens some of whose presses the time's bound left out: their way back is not proven either way.
        cut = set()
        level = [(tuple(), start)]
        bound = self.args.depth + part.deeper
        for depth in range(bound + 1):  # (paths of up to bound + 1 presses: the bound's screens' ways back)
            if time.time() <= deadline:
                level = self.played_longer(part, depth, level, explored, pool, nodes)
            jobs = []
            for presses, outcome in level:
                if outcome.screen is None or outcome.status != 0:
                    continue
                key = screen_key(outcome.screen) + (("alert",) if outcome.alert_up else ())
                if key in explored:
                    continue
                explored[key] = presses
                self.screens.setdefault(screen_name(outcome.screen, presses), set()).add(part.name)
                shown = buttons(outcome.screen, self.scale, not self.args.no_caption_buttons)
                if outcome.alert_up:
                    # The alert holds every touch: its button is pressed (the back key answers it too).
                    shown = [(ALERT,) + alert_button(self.args.screen)]
                self.shown += len(shown) + 1
                # At the depth's bound only the presses that may lead back are made.
                frontier = depth == bound
                for path, x, y in shown + [(BACK, None, None)]:
                    if self.args.presses and not re.search(self.args.presses, path):
                        continue
                    if frontier and path != BACK and not re.search(WAY_BACK, path) and not any(re.search(p, path) for p in QUITS):
                        self.left += 1
                        continue
                    jobs.append((presses, outcome, Press(path, x, y)))
            if not jobs:
                break
            futures = {}
            begun = time.time() - self.began
            for k, (presses, outcome, press) in enumerate(jobs):
                if time.time() > deadline:
                    self.left += len(jobs) - k
                    self.timed_out = True
                    cut.update(screen_key(outcome.screen) for _, outcome, _ in jobs[k:])
                    break
                folder = os.path.join(self.args.work, part.name, "d%d-%d" % (depth, k))
                futures[pool.submit(self.play, part, list(presses) + [press], folder, outcome.length, None,
                                    outcome.upto("end").log.count(LOADED))] = (presses, outcome, press)
            # When each depth's runs began, for setting the bounds: a depth's runs are all started at once.
            if futures:
                print("Crawl: %s: depth %d, %d runs begun at %.0f s" % (part.name, depth, len(futures), begun), flush=True)
            level = []
            for future in concurrent.futures.as_completed(futures):
                presses, parent, press = futures[future]
                child = future.result()
                press.loads = child.upto("compared").log.count(LOADED) > parent.upto("end").log.count(LOADED)
                path = presses + (press,)
                # The path's screen: what shows when its children's press is made (the run idles on after it).
                child.screen = child.screen_at(self.press_tick(part, path))
                self.pressed += 1
                path = presses + (press,)
                self.judge(part, list(path), parent, child)
                self.check_screens(part, list(path), child, parent)
                edges.setdefault(screen_key(parent.screen), set()).add(screen_key(child.screen))
                self.screens.setdefault(screen_name(child.screen, path), set()).add(part.name)
                if part.leaf and re.search(part.leaf, press.path):
                    continue
                if child.status == 0 and not child.ended_early(child.length):
                    level.append((path, child))
                    nodes.append((path, child))
            level.sort(key=lambda node: [str(p) for p in node[0]])
        # The way back: the start's screen has one; so has a screen with a press that leads to one.
        good = {screen_key(start.screen)} | {screen_key(o.screen) for _, o in nodes if screen_name(o.screen) == "hub"}
        grew = True
        while grew:
            grew = False
            for key, targets in edges.items():
                if key not in good and targets & good:
                    good.add(key)
                    grew = True
        # A screen that leads to one the time's bound cut short may have its way back through it: unproven too.
        unsure = set(cut)
        grew = True
        while grew:
            grew = False
            for key, targets in edges.items():
                if key not in unsure and targets & unsure:
                    unsure.add(key)
                    grew = True
        for key, presses in sorted(explored.items(), key=lambda item: len(item[1])):
            # A screen at the depth's bound had only its ways back tried: one without is left unproven.
            if key not in good and key in edges and (len(presses) == bound or key in unsure):
                self.unproven.append(screen_name(dict(nodes)[presses].screen))
            elif key not in good and key in edges and not any(
                    n == part.name and screen_name(dict(nodes)[presses].screen, presses) == screen for n, screen, _ in NO_WAY_BACK):
                outcome = dict(nodes)[presses]
                self.fail(part, list(presses), outcome.screen, "-", "no press of the screen leads back (no close, back key or choice)")
        return 0


def screen_key_text(screen):
    return "/".join(screen_key(screen)[:1]) + str(hash(screen_key(screen)) & 0xffff)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("player")
    parser.add_argument("data")
    parser.add_argument("test_data")
    parser.add_argument("work")
    parser.add_argument("language", choices=sorted(Session.LANGUAGE_BUTTON))
    parser.add_argument("--parts", default="first-start,hub,battle")
    parser.add_argument("--screen", default="1136x640", type=lambda v: tuple(int(n) for n in v.split("x")))
    parser.add_argument("--depth", type=int, default=2)
    parser.add_argument("--seconds", type=float, default=200)
    # The cores this process may run on (a pinned run, a container's share), not all the machine's.
    parser.add_argument("--jobs", type=int, default=min(8, len(os.sched_getaffinity(0)) or 2))
    parser.add_argument("--presses", default="")
    parser.add_argument("--no-caption-buttons", action="store_true",
                        help="leave out the buttons the probe shows by their caption only (OPTIONS, INBOX)")
    parser.add_argument("--game-service", action="store_true",
                        help="play against the game's own web service (the offer wall's content)")
    parser.add_argument("--without-quit-receiver", action="store_true")
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    crawl = Crawl(args)
    started = time.time()
    names = args.parts.split(",")
    if any(name != "first-start" for name in names):
        status, _ = crawl.make_menus_save()
        if status == 77:
            print("Crawl: no OpenGL ES context here: skipped")
            return 77
        if status != 0:
            print("Crawl: the menus run that makes the hub save ended with status %d" % status)
            return 1
    chosen = [part for name in names for part in parts(args.language)[name]]
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for k, part in enumerate(chosen):
                # Each part gets its share of the time left.
                deadline = time.time() + (started + args.seconds - time.time()) / (len(chosen) - k)
                if crawl.crawl(part, deadline, pool) == 77:
                    print("Crawl: no OpenGL ES context here: skipped")
                    return 77
    finally:
        crawl.services.close()
    crawled = {part.name for part in chosen}
    shape = "%dx%d" % args.screen
    for k, (name, pattern, reason, only, depth) in enumerate(KNOWN):
        if (crawled & set(name) and only in (None, shape) and args.depth >= depth and not args.presses and not crawl.timed_out
                and k not in crawl.known_seen):
            crawl.failures.append("the known fault %r (%s) is gone: its entry goes too" % (pattern, reason))
    if args.without_quit_receiver:
        quit_failures = [f for f in crawl.failures if "QuitDialog/QuitButton" in f]
        for f in quit_failures:
            print("Crawl: " + f)
        print("Crawl: %d failures at the hub's Quit without its receiver, as expected" % len(quit_failures))
        return 0 if quit_failures else 1
    for f in crawl.failures:
        print("Crawl: " + f)
    print("Crawl: %s %dx%d, parts %s: %d screens reached (%s); %d buttons pressed of %d shown (%d left by the bounds); "
          "%d runs in %.0f s%s; %d screens at the bounds without a way back found (%s); %d failures" % (
              args.language, args.screen[0], args.screen[1], args.parts, len(crawl.screens),
              ", ".join(sorted(crawl.screens)), crawl.pressed, crawl.shown, crawl.left, crawl.runs,
              time.time() - started, " (the time's bound reached)" if crawl.timed_out else "", len(crawl.unproven), ", ".join(sorted(set(crawl.unproven))), len(crawl.failures)))
    return 1 if crawl.failures else 0


if __name__ == "__main__":
    sys.exit(main())
