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
    level = "Hub"
    if widgets and widgets[0] == BATTLE:
        level, widgets = "Battle", widgets[1:]
    return "\n".join(["ScreenProbe\tBEGIN\t1\t100\t%s\t568\t320" % level] + list(widgets) + ["ScreenProbe\tEND\t1"])


# Put first, makes the description the battle's.
BATTLE = "in the battle"


# A window "Root/Popup" (its own panel, depth 20) over the screen's root panel: a backing 200 x 100 at
# (100, 100), a title and an OK button with its caption inside it.
BACK = widget("S", "Root/Popup", 20, "Root/Popup/Back", 1, 1.0, (100, 100, 300, 200), text="white")
TITLE = widget("L", "Root/Popup", 20, "Root/Popup/Title", 5, 1.0, (150, 110, 250, 125), text="Settings")
OK = widget("S", "Root/Popup", 20, "Root/Popup/Ok", 3, 1.0, (160, 160, 240, 190), tap=1, text="button")
OK_LABEL = widget("L", "Root/Popup", 20, "Root/Popup/Ok/Label", 5, 1.0, (185, 168, 215, 182), text="OK")
# A label of the screen below, wholly under the window's backing, and one beside it.
UNDER = widget("L", "Root", 0, "Root/Hidden", 3, 1.0, (120, 130, 200, 145), text="Behind")
BESIDE = widget("L", "Root", 0, "Root/Beside", 3, 1.0, (400, 130, 480, 145), text="Beside")

STAGE_FRAME = widget("S", "Root", 0, "Root/Stage/Frame", 4, 1.0, (90, 90, 310, 210), text="white")
DIALOG = [widget("S", "Root/Stage/Dialog", 20, "Root/Stage/Dialog/Box", 1, 0.8, (100, 100, 300, 200), tap=1, text="white"),
          widget("L", "Root/Stage/Dialog", 20, "Root/Stage/Dialog/Label", 2, 0.8, (120, 140, 280, 155), text="Once upon a time")]

SHARE = widget("S", "Root", 0, "Root/Share", 5, 1.0, (20, 20, 100, 50), tap=1, text="white")
SHARE_LABEL = widget("L", "Root", 0, "Root/Share/Label", 6, 1.0, (35, 30, 85, 40), text="SHARE 1")

# A round frame (a pick box) 100 x 100 at (100, 100): its radius 50, nine tenths of it 45 from (150, 150).
ROUND = widget("S", "Root/Picks", 10, "Root/Picks/Back", 1, 1.0, (60, 60, 240, 240), text="white")
FRAME = widget("S", "Root/Picks", 10, "Root/Picks/Box1/Frame", 3, 1.0, (100, 100, 200, 200), tap=1, text="button_base")

# The results' exit (a round button and its caption under it) in the result's panel, and a window of its own
# over the panel whose backing ends at y 245, across the exit (235 to 270), or at 290, past its caption.
RESULT = [widget("S", "UI/ResultPanel", 4, "UI/ResultPanel/Back", 1, 1.0, (89, 10, 479, 300), text="white"),
          widget("S", "UI/ResultPanel", 4, "UI/ResultPanel/MenuButton", 10, 1.0, (190, 235, 226, 270), tap=1, text="button_base"),
          widget("S", "UI/ResultPanel", 4, "UI/ResultPanel/MenuButton/Icon", 11, 1.0, (198, 242, 212, 262), text="icon_dash"),
          widget("L", "UI/ResultPanel", 4, "UI/ResultPanel/MenuButton/Label", 36, 1.0, (200, 272, 219, 278), text="Menu")]
def picks_back(bottom):
    return widget("S", "UI/PickBoxPanel", 7, "UI/PickBoxPanel/Back", 49, 1.0, (79, 45, 489, bottom), text="white")

def bubble(frame, line, hero="Hero"):
    panel = "%s/SpeechBubble(Clone)" % hero
    return [widget("S", panel, 32, panel + "/Frame", 30, 1.0, frame, text="hud_bar_frame"),
            widget("L", panel, 32, panel + "/Label", 31, 1.0, line, text="Rising Cut!")]


# The hub's CHALLENGE (its foot at y 308) and the scene flow's notice plate 280 wide, from y top to top + height.
CHALLENGE = widget("S", "MenuUI", 0, "MenuUI/ModeButtons/ChallengeButton", 3, 1.0, (214, 272, 354, 308), tap=1, text="white")
CHALLENGE_LABEL = widget("L", "MenuUI", 0, "MenuUI/ModeButtons/ChallengeButton/Label", 4, 1.0, (240, 284, 328, 296), text="CHALLENGE")


def notice(top, height=24):
    return [widget("S", "SceneFlow/OverlayRoot/Toast", 60, "SceneFlow/OverlayRoot/Toast/Back", 1, 0.92, (144, top, 424, top + height), text="white"),
            widget("L", "SceneFlow/OverlayRoot/Toast", 60, "SceneFlow/OverlayRoot/Toast/Label", 2, 1.0,
                   (194, top + height / 2.0 - 4, 372, top + height / 2.0 + 4),
                   text="The items are in your inventory.")]


CASES = [
    ("lines inside a round frame, a caption under one",
     [ROUND, FRAME, widget("L", "Root/Picks", 10, "Root/Picks/Box1/Name", 5, 1.0, (125, 150, 175, 158), text="Potions x3"),
      widget("L", "Root/Picks", 10, "Root/Picks/Box1/Description", 5, 1.0, (118, 162, 182, 170), text="Three healing potions"),
      widget("L", "Root/Picks", 10, "Root/Picks/Caption", 5, 1.0, (120, 204, 180, 212), text="Pick one")], []),
    # (115, 182) is 47.4 from the middle, (135, 196) 48.4.
    ("a line onto a round frame's ring",
     [ROUND, FRAME, widget("L", "Root/Picks", 10, "Root/Picks/Box1/Description", 5, 1.0, (115, 175, 185, 182), text="Three healing potions"),
      widget("L", "Root/Picks", 10, "Root/Picks/Box1/Extra", 5, 1.0, (135, 189, 165, 196), text="Cost: free")],
     ["a label past its round frame's ring: Root/Picks/Box1/Description",
      "a label past its round frame's ring: Root/Picks/Box1/Extra"]),
    ("a window's edge across the battle's exit, its caption showing", [BATTLE] + RESULT + [picks_back(245)],
     ["a button cut by a window over it, its caption showing: UI/ResultPanel/MenuButton at (190, 235)-(226, 270) under UI/PickBoxPanel/Back"]),
    ("a window clear of the battle's exit",
     [BATTLE] + RESULT + [picks_back(230)], []),
    ("a window over the battle's exit and its caption", [BATTLE] + RESULT + [picks_back(290)], []),
    ("a window's edge across a menu's button", RESULT + [picks_back(245)], []),
    ("a window's edge across the battle HUD's button",
     [BATTLE, widget("S", "UI/HUD", 2, "UI/HUD/Potion", 5, 1.0, (36, 65, 76, 105), tap=1, text="button_base"),
      widget("L", "UI/HUD", 2, "UI/HUD/Potion/Count", 6, 1.0, (50, 80, 62, 90), text="10"),
      widget("S", "UI/PausePanel", 9, "UI/PausePanel/Back", 1, 1.0, (73, 70, 353, 240), text="white")], []),
    # Another button's caption reaching onto the round frame: the rule of labels over buttons has it.
    ("another group's label on a round frame",
     [ROUND, FRAME, widget("L", "Root/Picks", 10, "Root/Picks/Other/Label", 5, 1.0, (150, 150, 199, 160), text="Pause")], []),
    ("a marker on the battle's exit's corner",
     [BATTLE] + RESULT + [widget("S", "UI/ResultPanel", 4, "UI/ResultPanel/Marker", 40, 1.0, (215, 225, 235, 245), text="hud_combo")], []),
    # A window's clipped list (a panel of its own inside the window's): its entries' labels inside the window's
    # backing pass; one past the backing's right edge, over the screen beside the window, is found (the shop
    # window's lists once reached past its frame at 4:3). A list of the screen itself is no window's.
    # The scene flow's notice (its plate and line, a panel of its own over the screen) at the screen's foot,
    # over the hub's CHALLENGE as it once stood (the button's foot 12 units into the plate), over a label
    # wholly under it, over a window's backing it lies inside, and clear of the button below it.
    ("a notice over a button's foot", [CHALLENGE, CHALLENGE_LABEL] + notice(292),
     ["a notice over a touch target: SceneFlow/OverlayRoot/Toast/Back at (144, 292)-(424, 316) covers MenuUI/ModeButtons/ChallengeButton ",
      "a notice over a label: SceneFlow/OverlayRoot/Toast/Back at (144, 292)-(424, 316) covers MenuUI/ModeButtons/ChallengeButton/Label"]),
    ("a notice over a line it hides whole",
     notice(292) + [widget("L", "MenuUI", 0, "MenuUI/HeroKind", 4, 1.0, (160, 300, 230, 310), text="HERO: INSTANT")],
     ["a notice over a label: SceneFlow/OverlayRoot/Toast/Back at (144, 292)-(424, 316) covers MenuUI/HeroKind 'HERO: INSTANT'"]),
    ("a notice on a window's backing, under the window's buttons",
     [widget("S", "UI/ItemSlots", 4, "UI/ItemSlots/Back", 1, 1.0, (68, 44, 500, 320), tap=1, text="white"),
      widget("S", "UI/ItemSlots", 4, "UI/ItemSlots/OkButton", 10, 1.0, (260, 230, 300, 270), tap=1, text="button_base"),
      widget("L", "UI/ItemSlots", 4, "UI/ItemSlots/OkButton/Label", 11, 1.0, (268, 244, 292, 256), text="OK")] + notice(290), []),
    ("a notice below the button", [CHALLENGE, CHALLENGE_LABEL] + notice(310, 10), []),
    # A tutorial's page (its panel's plate, its NEXT button beside it) over BATTLE, and the same page above it.
    ("a tutorial's page over a button",
     [widget("S", "MenuUI", 0, "MenuUI/BattleButton", 3, 1.0, (214, 227, 354, 263), tap=1, text="white"),
      widget("L", "MenuUI", 0, "MenuUI/BattleButton/Label", 4, 1.0, (255, 239, 313, 251), text="BATTLE"),
      widget("S", "MenuUI/TutorialPanel", 60, "MenuUI/TutorialPanel/Page5", 60, 1.0, (94, 222, 474, 298), text="white"),
      widget("L", "MenuUI/TutorialPanel", 60, "MenuUI/TutorialPanel/Page5/Title", 61, 1.0, (260, 235, 310, 245), text="The battle"),
      widget("S", "MenuUI/TutorialPanel", 60, "MenuUI/TutorialPanel/NextButton", 62, 1.0, (480, 284, 540, 312), tap=1, text="white"),
      widget("L", "MenuUI/TutorialPanel", 60, "MenuUI/TutorialPanel/NextButton/Label", 63, 1.0, (495, 292, 525, 302), text="NEXT")],
     ["a notice over a touch target: MenuUI/TutorialPanel/Page5 at (94, 222)-(474, 298) covers MenuUI/BattleButton ",
      "a notice over a label: MenuUI/TutorialPanel/Page5 at (94, 222)-(474, 298) covers MenuUI/BattleButton/Label"]),
    ("a tutorial's page above the button",
     [widget("S", "MenuUI", 0, "MenuUI/BattleButton", 3, 1.0, (214, 227, 354, 263), tap=1, text="white"),
      widget("L", "MenuUI", 0, "MenuUI/BattleButton/Label", 4, 1.0, (255, 239, 313, 251), text="BATTLE"),
      widget("S", "MenuUI/TutorialPanel", 60, "MenuUI/TutorialPanel/Page5", 60, 1.0, (220, 117, 400, 167), text="white"),
      widget("L", "MenuUI/TutorialPanel", 60, "MenuUI/TutorialPanel/Page5/Title", 61, 1.0, (285, 125, 335, 135), text="The battle")], []),
    # The tutorial's OPTIONS tag (its button, its face and label) in the menu's panel across the weekly offer's
    # button (its touch area with its caption), and the same tag in the free corner beside it.
    ("a tutorial's tag over another button",
     [widget("S", "MenuUI", 0, "MenuUI/ShopPanel/TimedOffers/Weekly/OpenButton", 2, 1.0, (505, 37, 562, 59), tap=1, text="white"),
      widget("L", "MenuUI", 0, "MenuUI/ShopPanel/TimedOffers/Weekly/OpenButton/Label", 3, 1.0, (512, 40, 555, 47), text="Weekly offer"),
      widget("S", "MenuUI", 0, "MenuUI/TutorialButtons/Button3/Face", 61, 1.0, (478, 33, 558, 63), text="white"),
      widget("L", "MenuUI", 0, "MenuUI/TutorialButtons/Button3/Face/Label", 62, 1.0, (500, 44, 536, 52), text="Options")],
     ["a notice over a touch target: MenuUI/TutorialButtons/Button3/Face at (478, 33)-(558, 63) covers MenuUI/ShopPanel/TimedOffers/Weekly/OpenButton ",
      "a notice over a label: MenuUI/TutorialButtons/Button3/Face at (478, 33)-(558, 63) covers MenuUI/ShopPanel/TimedOffers/Weekly/OpenButton/Label"]),
    ("a tutorial's tag beside another button",
     [widget("S", "MenuUI", 0, "MenuUI/ShopPanel/TimedOffers/Weekly/OpenButton", 2, 1.0, (445, 37, 502, 59), tap=1, text="white"),
      widget("L", "MenuUI", 0, "MenuUI/ShopPanel/TimedOffers/Weekly/OpenButton/Label", 3, 1.0, (452, 40, 495, 47), text="Weekly offer"),
      widget("S", "MenuUI", 0, "MenuUI/TutorialButtons/Button3", 60, 1.0, (506, 37, 566, 63), tap=1, text="white"),
      widget("S", "MenuUI", 0, "MenuUI/TutorialButtons/Button3/Face", 61, 1.0, (506, 37, 566, 63), text="white"),
      widget("L", "MenuUI", 0, "MenuUI/TutorialButtons/Button3/Face/Label", 62, 1.0, (518, 46, 554, 54), text="Options")], []),
    ("a window's list inside its backing",
     [BACK, TITLE, OK, OK_LABEL, widget("L", "Root/Popup/List", 22, "Root/Popup/List/Entry/Name", 2, 1.0, (120, 130, 280, 145), text="Gem pack")], []),
    ("a window's list past its backing",
     [BACK, TITLE, OK, OK_LABEL, widget("L", "Root/Popup/List", 22, "Root/Popup/List/Entry/Name", 2, 1.0, (250, 130, 340, 145), text="Gem pack")],
     ["a list's label outside its window Root/Popup's backing Root/Popup/Back at (100, 100)-(300, 200): Root/Popup/List/Entry/Name 'Gem pack'"]),
    ("a screen's own list beside a window",
     [BACK, TITLE, OK, OK_LABEL, widget("L", "Root/List", 2, "Root/List/Entry/Name", 2, 1.0, (320, 130, 400, 145), text="Short Sword")], []),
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
    # A damage number over a hero in the battle (its popup a panel of its own, faded as a whole), which no window
    # holds; a window of the battle without its backing is still found beside it.
    ("a damage number over the battle", [BATTLE, widget("L", "Player/DamagePopup(Clone)", 30, "Player/DamagePopup(Clone)/Label", 10,
                                                        1.0, (200, 150, 230, 165), text="-15")], []),
    ("a damage number beside a window without its backing",
     [BATTLE, widget("L", "Player/DamagePopup(Clone)", 30, "Player/DamagePopup(Clone)/Label", 10, 1.0, (400, 150, 430, 165), text="-15"),
      TITLE, OK, OK_LABEL], ["panel Root/Popup: no opaque backing under"]),
    # A dialogue box "Root/Stage/Dialog" faded to 0.8 as a whole (its own panel, depth 20): its box and line lie on
    # the stage's opaque frame beside it, 220 x 120 at (90, 90), drawn in the screen's root panel under it.
    ("a faded dialogue on its frame", [STAGE_FRAME] + DIALOG, []),
    ("a faded dialogue past its frame's edge", [STAGE_FRAME.replace("\t310.0\t210.0", "\t250.0\t210.0")] + DIALOG,
     ["panel Root/Stage/Dialog: no opaque backing under"]),
    ("a faded dialogue under a translucent frame", [STAGE_FRAME.replace("\t1.00\t90.0", "\t0.50\t90.0")] + DIALOG,
     ["panel Root/Stage/Dialog: no opaque backing under"]),
    ("a faded dialogue with a frame drawn over it", [STAGE_FRAME.replace("Root\t0\tRoot/Stage/Frame", "Root/Top\t30\tRoot/Stage/Frame")] + DIALOG,
     ["panel Root/Stage/Dialog: no opaque backing under"]),
    ("an unfaded panel without its backing on its parent's frame",
     [STAGE_FRAME, DIALOG[1].replace("\t0.80\t", "\t1.00\t")], ["panel Root/Stage/Dialog: no opaque backing under"]),
    ("a faded dialogue on another window's frame", [STAGE_FRAME.replace("Root/Stage/Frame", "Root/Other/Frame")] + DIALOG,
     ["panel Root/Stage/Dialog: no opaque backing under"]),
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
    # A button "Root/Share" (with its caption) at (20, 20)-(100, 50) and a level line of another group.
    ("a label across a button's edge", [SHARE, SHARE_LABEL,
                                        widget("L", "Root", 0, "Root/Sub/Level", 6, 1.0, (60, 45, 140, 58), text="Lv.1 Player")],
     ["a label over a button not its own: Root/Sub/Level 'Lv.1 Player' and Root/Share"]),
    ("a label on a button with its own caption", [SHARE, SHARE_LABEL,
                                                  widget("L", "Root", 0, "Root/Sub/Percent", 6, 1.0, (70, 22, 95, 30), text="0.0%")],
     ["a label over a button not its own: Root/Sub/Percent '0.0%' and Root/Share"]),
    ("a label under a button", [SHARE, SHARE_LABEL,
                                widget("L", "Root", 0, "Root/Sub/Level", 2, 1.0, (60, 45, 140, 58), text="Lv.1 Player")],
     ["a label over a button not its own: Root/Sub/Level 'Lv.1 Player' and Root/Share"]),
    ("a label across an icon", [widget("S", "Root", 0, "Root/Slot/Icon", 3, 1.0, (200, 200, 240, 240), text="icon_sword_1"),
                                widget("L", "Root", 0, "Root/Name", 4, 1.0, (190, 235, 250, 245), text="Short Sword")],
     ["a label over a picture not its own: Root/Name 'Short Sword' and Root/Slot/Icon"]),
    # A box and its caption side by side under one parent, a label inside a plain backing, a label clear of
    # the button by a pixel and a window of its own drawn over a label's end: none is a fault.
    ("a caption beside its box, a label on a backing, a label a pixel apart, a window over a label",
     [widget("S", "Root", 0, "Root/Dialog/Box", 3, 1.0, (300, 20, 500, 80), tap=1, text="white"),
      widget("L", "Root", 0, "Root/Dialog/Label", 4, 1.0, (320, 40, 480, 55), text="Once upon a time"),
      widget("S", "Root", 0, "Root/Bar", 1, 1.0, (0, 280, 568, 320), text="white"),
      widget("L", "Root", 0, "Root/Bar/Caption", 2, 1.0, (10, 290, 80, 300), text="Gold"),
      SHARE, SHARE_LABEL, widget("L", "Root", 0, "Root/Below", 6, 1.0, (30, 51, 90, 60), text="Below"),
      widget("L", "Root", 0, "Root/Cycle", 3, 1.0, (150, 100, 250, 112), text="First cycle"),
      widget("S", "Root/Shop", 10, "Root/Shop/Frame", 1, 1.0, (200, 105, 560, 300), tap=1, text="white"),
      widget("L", "Root/Shop", 10, "Root/Shop/Frame/Title", 2, 1.0, (330, 200, 430, 215), text="Shop")], []),
    # A summary's three values and captions: the captions laid under their values are found, the captions
    # over them, or a caption with its value on its right, are not.
    ("captions under their values",
     [widget("L", "Root", 0, "Root/Value1", 3, 1.0, (60, 283, 85, 290), text="1061"),
      widget("L", "Root", 0, "Root/Value2", 3, 1.0, (115, 283, 135, 290), text="170"),
      widget("L", "Root", 0, "Root/Caption1", 3, 1.0, (60, 294, 88, 301), text="Health:"),
      widget("L", "Root", 0, "Root/Caption2", 3, 1.0, (100, 294, 152, 301), text="Combat power:")],
     ["a caption under its value: Root/Caption1 'Health:' below Root/Value1 '1061'",
      "a caption under its value: Root/Caption2 'Combat power:' below Root/Value2 '170'"]),
    ("captions over their values, a caption with its value beside it",
     [widget("L", "Root", 0, "Root/Caption1", 3, 1.0, (60, 283, 88, 290), text="Health:"),
      widget("L", "Root", 0, "Root/Value1", 3, 1.0, (60, 294, 85, 301), text="1061"),
      widget("L", "Root", 0, "Root/Gold", 3, 1.0, (300, 100, 330, 108), text="40"),
      widget("L", "Root", 0, "Root/Tickets", 3, 1.0, (300, 110, 340, 118), text="Tickets:"),
      widget("L", "Root", 0, "Root/TicketCount", 3, 1.0, (345, 110, 360, 118), text="10")], []),
    # A popup "Root/Popups/Dialog" whose close button reaches up under the top bar's picture drawn over it,
    # and one whose button stays below the bar.
    ("a window's button under the top bar",
     [widget("S", "Root/TopBar", 30, "Root/TopBar/Back", 1, 1.0, (0, 0, 568, 32), text="white"),
      widget("S", "Root/Popups/Dialog", 20, "Root/Popups/Dialog/Back", 1, 1.0, (150, 20, 420, 290), text="white"),
      widget("S", "Root/Popups/Dialog", 20, "Root/Popups/Dialog/Close", 3, 1.0, (380, 22, 410, 50), tap=1, text="white"),
      widget("L", "Root/Popups/Dialog", 20, "Root/Popups/Dialog/Close/Label", 4, 1.0, (390, 30, 400, 42), text="X")],
     ["under a bar: Root/Popups/Dialog/Close 'white'", "under a bar: Root/Popups/Dialog/Close/Label 'X'"]),
    ("a window's button below the top bar",
     [widget("S", "Root/TopBar", 30, "Root/TopBar/Back", 1, 1.0, (0, 0, 568, 32), text="white"),
      widget("S", "Root/Popups/Dialog", 20, "Root/Popups/Dialog/Back", 1, 1.0, (150, 20, 420, 290), text="white"),
      widget("S", "Root/Popups/Dialog", 20, "Root/Popups/Dialog/Close", 3, 1.0, (380, 40, 410, 68), tap=1, text="white"),
      widget("L", "Root/Popups/Dialog", 20, "Root/Popups/Dialog/Close/Label", 4, 1.0, (390, 48, 400, 60), text="X")], []),
    # A hero's speech bubble (its frame and line, a panel of its own on the hero's body) in the battle on the
    # 568 x 320 screen (its margin 6.4 pixels), and the HUD's skill bar with its name line in the top half and a
    # control button in the bottom half: the bubble risen onto the name line, past the screen's left edge, its
    # line longer than its frame; beside the hero below the HUD, or over the control below it, it passes.
    ("a speech bubble on the HUD's name line",
     [BATTLE] + [widget("S", "BattleUI", 0, "BattleUI/SpBar", 20, 1.0, (36, 20, 164, 36), text="hud_bar_frame"),
                 widget("L", "BattleUI", 0, "BattleUI/HUD/VersusNameA", 22, 1.0, (68, 38, 110, 48), text="Brenzil")]
     + bubble((60, 44, 160, 72), (70, 52, 150, 64)),
     ["a speech bubble on the HUD: Hero/SpeechBubble(Clone)/Frame at (60, 44)-(160, 72) covers BattleUI/HUD/VersusNameA 'Brenzil'"]),
    ("a speech bubble past the screen's edge",
     [BATTLE] + bubble((3, 140, 103, 168), (13, 148, 93, 160)),
     ["a speech bubble past the screen's edge: Hero/SpeechBubble(Clone)/Frame at (3, 140)-(103, 168)"]),
    ("a speech bubble's line longer than its frame",
     [BATTLE] + bubble((200, 140, 300, 168), (190, 148, 310, 160)),
     ["panel Hero/SpeechBubble(Clone): outside its backing Hero/SpeechBubble(Clone)/Frame at (200, 140)-(300, 168): "
      "Hero/SpeechBubble(Clone)/Label 'Rising Cut!' at (190, 148)-(310, 160)",
      "a label over a picture not its own: Hero/SpeechBubble(Clone)/Label 'Rising Cut!' and Hero/SpeechBubble(Clone)/Frame"]),
    ("a speech bubble below the HUD, over a control",
     [BATTLE] + [widget("S", "BattleUI", 0, "BattleUI/SpBar", 20, 1.0, (36, 20, 164, 36), text="hud_bar_frame"),
                 widget("S", "BattleUI", 0, "BattleUI/Controls/Dash", 10, 1.0, (420, 160, 470, 210), tap=1, text="button_base"),
                 widget("S", "BattleUI", 0, "BattleUI/Controls/Dash/Icon", 11, 1.0, (430, 170, 460, 200), text="icon_dash")]
     + bubble((60, 44, 160, 72), (70, 52, 150, 64)) + bubble((380, 150, 480, 178), (390, 158, 470, 170), "Rival"), []),
    ("a minus sign on a button", [widget("S", "Root", 0, "Root/Minus", 3, 1.0, (10, 10, 40, 40), tap=1, text="button"),
                                  widget("L", "Root", 0, "Root/Minus/Label", 4, 1.0, (20, 18, 30, 30), text="-")], []),
    # Entry names in a list on the 568 x 320 screen (two UI units a pixel each way): a short name at its
    # full size (40.5 x 6.4 pixels, 9 letters: 115 square units a letter), a long name over two lines at
    # about half its size (50.4 x 13 pixels, 31 letters: 84) pass; the same name on one line shrunk to a
    # third (44.8 x 2.8 pixels: 16 a letter) does not. A caption that is no entry's name is not held to it.
    ("entry names of a readable size",
     [widget("L", "Root/List", 16, "Root/List/Grid/Entry/NameLabel", 5, 1.0, (20, 100, 60.5, 106.4), text="Eisenhelm"),
      widget("L", "Root/List", 16, "Root/List/Grid/Entry2/NameLabel", 5, 1.0, (80, 100, 130.4, 113), text="Galdur-Lederrüstung des Nordens"),
      widget("L", "Root", 0, "Root/Small", 3, 1.0, (200, 10, 230, 12), text="A small caption")], []),
    ("an entry name shrunk too far",
     [widget("L", "Root/List", 16, "Root/List/Grid/Entry/NameLabel", 5, 1.0, (80, 100, 124.8, 102.8), text="Galdur-Lederrüstung des Nordens")],
     ["a name too small to read: Root/List/Grid/Entry/NameLabel 'Galdur-Lederrüstung des Nordens'"]),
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
