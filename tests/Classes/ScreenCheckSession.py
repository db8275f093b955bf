#!/usr/bin/env python3
"""The screen check: scripted sessions of the built player on the sample data visit every screen of the game's
loop in one language, and the live UI's descriptions they log (the save's "test.ScreenProbe": the game logs
its visible widgets each time the screen settles, scripts/game/ui/ScreenProbeBodies.cpp) are held to the
rules of ScreenCheck.py: no two labels overlap, labels and buttons inside the screen and inside their
window, an opaque backing under every window, a caption or icon on every button, no key, "???", placeholder
or empty text on screen; and labels that belong to a widget stand over it (OVER), labels that name one thing
read the same (SAME), icon buttons carry their captions (CAPTIONED).

Headless on the virtual clock, 568 x 320 pixels (the UI's 640 units high at half a pixel a unit), one frame
in 60 drawn, taps at points of the 1136 x 640 screen. The runs:
  menus:   a first play: the title's language choice (the language's button), the title, the name panel's OK,
           START, the loading screen's four tips, the menu's story entrance and its first-visit tutorial; the
           inventory (the character panel's button) and its weapons' first item's detail, closed, the inventory
           closed; the options (top bar) and their language panel, closed; the rename popup (the shop panel's
           button), cancelled; the shop (top bar), its tabs and
           its single draw, closed with the shop; the inventory's materials tab and its first stack's popup,
           closed by its CLOSE; the way on to the stage screen (STAGES), its owned-item list and its entry's detail,
           stage 1-1's ready panel and its start:
           the battle, and the HUD's pause;
  results: on the tests' battle data (its enemies fall on their own, its hook gives the cleared battle 550
           experience and 1250 gold): the battle to its clear, the results with the level-up panel, the result's
           item slots and the pick boxes with a bought box's question;
  drops:   on the tests' battle data, its hook revealing a shield, a shard and a mail 3 s in: the item slots
           with their equip, sell and OK buttons;
  guided:  the same as the guided pick (a grade-4 mail first): its label over the mail's slot, the others dimmed;
  revive:  on the tests' battle data, a hero felled nine seconds in: the revive panel with its price;
  versus:  the stage screen's VERSUS: the versus battle;
  versus-lines: the same, every fifth frame's look held to the speech bubbles' rule: inside the screen, off the HUD;
  challenge: the hub's CHALLENGE and its Start: the challenge's battle, its pause panel, Resume, the pause again and its
           quit, back to the hub;
  stages:  the stage screen, its owned-item list and its entry's detail, and stage 1-1's ready panel (the battle
           run's start, for the menus' other shapes);
  offers:  the five timed offers' popups, each taken, then the challenge popup and its close, then a purchase in
           the shop and its notice;
  hub-detail: the inventory and the first play's drawn blade's detail, with its skills' icons;
  hub-sell: the inventory's sell selection, the blade marked and the marked items' question, closed; the worn
           sword's detail and its SELL, refused with its notice; the blade's detail and its SELL: the question of
           that one item with its price, its OK, the sale's notice; the inventory closed;
  item-info: the worn sword's detail and its INFO: the item operations' popup, closed;
  hub-draw: the shop's single draw (seeded) of an epic armour of a long name, its grade marker beside the
           name, its result's "Draw again" asked over the result and drawn, then that name in the inventory's
           entry;
  stat-reset: the same save at level 45 with 200 gems: the shop panel's Reset stats and its sequence to its end,
           both columns shown;
  code-entry: the same save with a local player signed in: the options' code entry, its field empty;
  hub-grid: the same save with 200 gems (written checked, as the game writes them): the shop's twelve-item
           draw (seeded), its grid while the slots are revealed and after, then its first item equipped from
           its details: the grid with the slot's equipped badge;
  story:   the hub's STORY button with no story due: the story scene's retold line in its dialog box;
  facility: the workshop's banner on the hub: the locked workshop's unlock panel, closed by its X;
  workshop: the same with the workshop unlocked: the name popup the unlock opens closed, then the idle
           workshop's facility panel, closed by its X;
  share:   the character panel's SHARE 1: the capture's preview in its window, a tap beside it kept from the
           menu, its close, then STAGES and the stage screen;
  flow-pause: on the tests' battle data, whose hook shows the scene flow's pause overlay and its dialog 3 s
           into the battle (no screen of the game shows them);
  tutorial-windows: a first play to the hub's tutorial, the EVENT button's popup over it (the tutorial's page once
           drew over the popup's line and OK), its OK, the inventory over it, its close, the six pages to the hub;
  long-name: the menus run to the inventory with the longest name typed into the name panel (the character
           panel's level line holds it).
Each run's screens are named by the widgets that mark them (SCREENS); every screen must be seen in its run,
and a failure names the screen, the description and the widgets.

Usage: ScreenCheckSession.py <player> <data folder> <tests' battle data folder> <work folder> <language en|de>
       [--runs menus,results,...] [--screen WxH] [--shots folder] [--without-backing <object path> --expect-failure <pattern>]
--screen plays on a screen of another shape (points, at half a pixel a point): 852x640 is 4:3, 1386x640 19.5:9;
the taps go to the same points of the UI, which fits its 1136 x 640 units whole on the screen.
--shots writes each screen's frame as a palette PNG (tools/screenshots.py's) under the folder, as
<screen>-<language>.png, or <run>-<screen>-<language>.png for the runs of SHOTS_BY_RUN (a run of its own for each
screen, ending there, every frame drawn).
--locale runs the player under another user's locale (LANG, LC_ALL) than the texts' language: every number shown
is held to the game's one form (a decimal point, never the locale's decimal comma), in English and German alike.
--without-backing switches the named object (a window's backing) off whenever the game shows it; with
--expect-failure the session passes only when the check fails with a failure matching the pattern: the
check's own test. Exit status 77 without an OpenGL ES context.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import ScreenCheck  # noqa: E402
from bundle_data import link_data, overlay_data  # noqa: E402


def tap(touch, x, y):
    return "touch:began:%d:%d:%d ticks:2 touch:ended:%d:%d:%d" % (touch, x, y, touch, x, y)


def ui(touch, x, y):
    """A tap at a point of the UI (640 units high, its origin at the screen's centre)."""
    return tap(touch, 568 + x, 320 - y)


LANGUAGE_BUTTON = {"en": (418, 340), "de": (718, 340)}


# Each run is a list of steps: (the screen its end shows, for the screenshots, or "", its events).
def title_to_hub(language):
    x, y = LANGUAGE_BUTTON[language]
    steps = [("language", "launch active ticks:80"), ("name", "%s ticks:420" % tap(1, x, y)),
             ("title", "%s ticks:80" % tap(2, 638, 440)), ("tips", "%s ticks:340" % tap(3, 468, 465))]
    for tip in range(1, 5):
        steps.append(("", "%s ticks:160" % tap(10 + tip, 988, 560)))
    return steps


def menus(language):
    steps = title_to_hub(language) + [("", "ticks:240")]
    for line in range(1, 4):
        steps.append(("", "%s ticks:60" % tap(20 + line, 606, 170)))
    steps.append(("", "ticks:280"))
    for page in range(1, 7):
        steps.append(("", "%s ticks:70" % tap(40 + page, 998, 595)))
    steps.append(("hub", "ticks:120"))
    # The inventory, its first item's detail, the detail's close, the inventory's close.
    steps += [("inventory", "%s ticks:160" % ui(50, -317, -178)), ("item-detail", "%s ticks:160" % ui(51, 70, 100)),
              ("", "%s ticks:120" % ui(52, 110, -220)), ("", "%s ticks:120" % ui(53, -317, -178))]
    # The options, their language panel and its close, the options' close.
    steps += [("options", "%s ticks:160" % ui(54, 520, 285)), ("options-language", "%s ticks:160" % ui(55, 200, 160)),
              ("", "%s ticks:120" % ui(56, 120, -250)), ("", "%s ticks:120" % ui(57, -200, 0))]
    # The rename popup (the shop panel's button) and its cancel.
    steps += [("rename", "%s ticks:120" % ui(70, 380, -130)), ("", "%s ticks:120" % ui(71, 100, -100))]
    # The shop and its five tabs, the draw tab's single draw and its question's YES.
    steps.append(("", "%s ticks:160" % ui(60, -180, 285)))
    for tab in range(5):
        steps.append(("shop-tab%d" % (tab + 1), "%s ticks:160" % ui(61 + tab, -300 + 150 * tab, 220)))
    steps += [("", "%s ticks:160" % ui(66, 150, 220)), ("draw-question", "%s ticks:120" % ui(67, -200, -60)),
              ("draw", "%s ticks:240" % ui(68, -120, -70))]
    # The draw's and the shop's close; the inventory's materials tab, its first stack's popup (the first play's
    # three potions), closed by its own CLOSE below its description (the item detail's close lies under the
    # popup's blocker); the weapons tab again, the inventory's close. (After the draw: the popup's effect
    # draws on the random numbers the draw takes, and the runs from this save show the draw's blade.)
    steps += [("", "%s ticks:120" % ui(84, 0, -224)), ("", "%s ticks:120" % ui(85, 408, 220)),
              ("", "%s ticks:160" % ui(86, -317, -178)), ("", "%s ticks:120" % ui(87, 430, 182)),
              ("material", "%s ticks:160" % ui(88, 70, 100)), ("", "%s ticks:120" % ui(89, 0, -120)),
              ("", "%s ticks:120" % ui(91, 70, 182)), ("", "%s ticks:120" % ui(92, -317, -178))]
    return steps


def tutorial_windows(language):
    """A first play to the hub's tutorial (its first page, SHOP), then the EVENT button: the closed event's popup
    over the hub, the tutorial's page and NEXT stepped aside; the popup's OK, the page again; the inventory (the
    character panel's button) over the tutorial, its close; then NEXT through the six pages to the bare hub."""
    steps = menus(language)
    end = [events for _, events in steps].index("ticks:280") + 1
    steps = steps[:end] + [("tutorial-event", "%s ticks:160" % ui(95, -420, 200)), ("", "%s ticks:120" % ui(96, 0, -90)),
                           ("tutorial-inventory", "%s ticks:160" % ui(97, -317, -178)), ("", "%s ticks:160" % ui(98, -317, -178))]
    # Each page held long enough for its look to settle and be described (its tag's rules need it).
    for page in range(1, 7):
        steps.append(("", "%s ticks:160" % tap(40 + page, 998, 595)))
    return steps + [("hub", "ticks:120")]


# The longest name the name panel takes (16 letters), of the widest letter.
LONG_NAME = "W" * 16


def long_name(language):
    """The menus run up to the inventory, the name panel's field given the longest name before its OK."""
    steps = menus(language)
    x, y = LANGUAGE_BUTTON[language]
    steps[1] = ("name", "%s ticks:420 %s ticks:10 type:%s ticks:10" % (tap(1, x, y), tap(90, 568, 330), LONG_NAME))
    end = [name for name, _ in steps].index("inventory")
    return steps[:end + 1]


def hub_detail(language):
    """From a save past the first play (whose draw gave a rare blade with two skills): START, the inventory and
    the drawn blade's detail beside the worn sword's: its skills' icons, the skills' toggle and the options."""
    steps = [("", "launch active ticks:440"), ("", "%s ticks:300" % tap(3, 468, 465))]
    return steps + [("inventory", "%s ticks:160" % ui(4, -317, -178)), ("item-detail", "%s ticks:160" % ui(5, 190, 100))]


def hub_sell(language):
    """From a save past the first play (the worn short sword first in the weapons' list, the drawn blade second):
    START, the inventory; its SELL (sell selection), the blade's entry marked and the sale of the marked items
    asked (the group's sale button below the list): "Sell the marked items?", closed by its close button, and SELL
    again (the selection left); the worn sword's detail and its SELL: no question, the notice that a worn item
    cannot be sold; the detail's close, the blade's detail (its body beside the worn sword's) and its SELL: the
    question of that one item with its price, its OK: the blade sold, the detail closed, the sale's notice; the
    inventory's close."""
    steps = [("", "launch active ticks:440"), ("", "%s ticks:300" % tap(3, 468, 465)), ("inventory", "%s ticks:160" % ui(4, -317, -178))]
    steps += [("", "%s ticks:60" % ui(5, 220, -250)), ("", "%s ticks:60" % ui(6, 190, 100)),
              ("sell-question-marked", "%s ticks:120" % ui(7, 495, -250)), ("", "%s ticks:60" % ui(8, 100, -60)),
              ("", "%s ticks:60" % ui(9, 220, -250))]
    steps += [("item-detail-worn", "%s ticks:160" % ui(10, 70, 100)), ("sell-refused", "%s ticks:100" % ui(11, 165, -150)),
              ("", "%s ticks:120" % ui(12, 110, -220)), ("item-detail", "%s ticks:160" % ui(13, 190, 100)),
              ("sell-question-one", "%s ticks:120" % ui(14, 389, -150)), ("sold", "%s ticks:100" % ui(15, -100, -60))]
    return steps + [("hub", "%s ticks:160" % ui(16, -317, -178))]


def item_info(language):
    """From a save past the first play: START, the inventory, the worn sword's detail and its INFO: the item
    operations' popup, its text inside its window in either language; its close."""
    steps = [("", "launch active ticks:440"), ("", "%s ticks:300" % tap(3, 468, 465)), ("inventory", "%s ticks:160" % ui(4, -317, -178))]
    steps += [("item-detail-worn", "%s ticks:160" % ui(5, 70, 100)), ("item-info", "%s ticks:120" % ui(6, 0, -220))]
    return steps + [("item-detail-worn", "%s ticks:120" % ui(7, 130, -100))]


def hub_draw(language):
    """From a save past the first play, its draws seeded (DRAW_SEED): START, the shop's draw tab and a single
    draw, which reveals an epic armour (grade 4) of a long name ("Lindmark Leather Armour of the Dawn"): its grade
    marker shown beside the name; the result's "Draw again" (left of its close), its question over the result and
    its OK: the same armour again (the seed starts each draw); then the draw's and the shop's close, and the
    inventory's armour tab, where the armour's entry shows that name."""
    steps = [("", "launch active ticks:440"), ("", "%s ticks:300" % tap(3, 468, 465)), ("", "%s ticks:160" % ui(60, -180, 285)),
             ("", "%s ticks:172" % ui(66, 150, 220)), ("draw-question", "%s ticks:120" % ui(67, -200, -60))]
    steps += [("draw", "%s ticks:240" % ui(68, -120, -70)), ("draw-again-question", "%s ticks:120" % ui(73, -240, -225)),
              ("draw-again", "%s ticks:240" % ui(74, -120, -70)), ("", "%s ticks:120" % ui(69, 0, -224)),
              ("", "%s ticks:120" % ui(70, 408, 220)), ("", "%s ticks:160" % ui(71, -317, -178))]
    return steps + [("inventory", "%s ticks:120" % ui(72, 188, 180))]


# The single draw's seed in the hub-draw run (the player's VORNA_DRAW_SEED), of an epic armour.
DRAW_SEED = 104


def hub_grid(language):
    """From a save past the first play with 200 gems (GRID_SAVE), its draws seeded (DRAW_SEED): START, the shop's
    draw tab and the twelve-item draw asked (its question) and confirmed: the grid while its slots are revealed
    one by one (the later ones still sealed: the hidden slot's text, never "???" or a key) and the grid after the
    reveal with its result line and its buttons; each slot a tile of its own under its texts and icon."""
    steps = [("", "launch active ticks:440"), ("", "%s ticks:300" % tap(3, 468, 465)), ("", "%s ticks:160" % ui(60, -180, 285)),
             ("", "%s ticks:172" % ui(66, 150, 220)), ("grid-question", "%s ticks:120" % ui(67, 200, -60))]
    # The fly-in takes 12 x 0.2 + 0.35 s, each reveal 0.35 s: 250 frames in, five or six slots are shown.
    steps += [("grid-reveal", "%s ticks:250" % ui(68, -120, -70)), ("grid", "ticks:330")]
    # The first slot's details, its EQUIP and their close: the grid again, the slot's equipped badge shown.
    return steps + [("grid-detail", "%s ticks:60" % ui(69, -270, 128)), ("", "%s ticks:60" % ui(70, 0, -110)),
                    ("grid-equipped", "%s ticks:60" % ui(71, 380, 200))]


# The checked values a run's save holds beyond the menus run's (each written with its checksum, as the game
# writes it: the save's gems and experience are checked, and a run's plain preferences cannot set them). The
# hub-grid run's hero is of level 45, enough for every drawn item.
CHECKED_VALUES = {"hub-grid": {"gs.Gems": ("ci", "200"), "gs.Experience0": ("ci", "200000")}}


def cap_raise(language):
    """From a save past the first play whose only weapon, the short sword of light, stands at its level cap (20,
    grade 1; CAP_SWORD) with five or four light stones (CHECKED_VALUES): START, the inventory, the sword's detail
    and its upgrade, which asks for the cap raise: with five the level-cap panel names the stone and counts the
    five before its name ("Costs 5 x Light Stone."), with four the notice of the stones still wanted."""
    steps = [("", "launch active ticks:440"), ("", "%s ticks:300" % tap(3, 468, 465)), ("", "%s ticks:160" % ui(4, -317, -178))]
    return steps + [("item-detail", "%s ticks:160" % ui(5, 68, 100)), ("cap-raise", "%s ticks:40" % ui(6, -56, -150))]


# The short sword (item 1, worn in slot 1) at level 20, its grade's cap, and the light stones its raise takes.
CAP_SWORD = ('<Rows><Row Serial="1" State="On" Item="1" Category="1" CounterA="20" CounterB="0" %s Socket1="101" '
             'Socket2="0" Socket3="0" Socket4="0" Mark="Off" /></Rows>' % " ".join('Opt%d="0"' % k for k in range(1, 24)))
CAP_STONES = '<Rows><Row Serial="1" Item="901" Count="3" /><Row Serial="2" Item="101" Count="%d" /></Rows>'
CHECKED_VALUES["cap-raise"] = {"gs.Table1": ("c", CAP_SWORD), "gs.Table9": ("c", CAP_STONES % 5)}
CHECKED_VALUES["cap-short"] = {"gs.Table1": ("c", CAP_SWORD), "gs.Table9": ("c", CAP_STONES % 4)}


def stat_reset(language):
    """From a save past the first play at level 45 with 200 gems (CHECKED_VALUES): START, the shop panel's Reset
    stats and its sequence to its end: the two columns side by side, the after column's values with their gain
    marks beside the captions (centred, the marks once ran into the captions)."""
    steps = [("", "launch active ticks:440"), ("", "%s ticks:300" % tap(3, 468, 465))]
    return steps + [("stat-reset", "%s ticks:600" % ui(4, 380, -72))]


def code_entry(language):
    """From a save past the first play, a local player signed in to the host's game service: START, the options
    and their code button: the code entry, its field empty before anything is typed; its cancel."""
    steps = [("", "launch active ticks:440"), ("", "%s ticks:300" % tap(3, 468, 465)), ("", "%s ticks:160" % ui(4, 520, 285))]
    return steps + [("code-entry", "%s ticks:160" % ui(5, -200, 119)), ("", "%s ticks:120" % ui(6, 100, -100))]


CHECKED_VALUES["stat-reset"] = {"gs.Gems": ("ci", "200"), "gs.Experience0": ("ci", "200000")}


def top_bar(language):
    """From a save past the first play: START and the hub, its top bar's counts the largest a saved count holds."""
    return [("", "launch active ticks:440"), ("", "%s ticks:300" % tap(3, 468, 465))]


# The gold, gems and energy the top bar shows on the top-bar run's hub: 2,147,483,647 each.
LARGEST_COUNT = "2147483647"
CHECKED_VALUES["top-bar"] = {"gs.Gems": ("ci", LARGEST_COUNT), "gs.Gold0": ("ci", LARGEST_COUNT),
                             "gs.Energy0": ("ci", LARGEST_COUNT)}
# The versus battle on a save of the largest gold, which the HUD shows beside its caption.
CHECKED_VALUES["versus-gold"] = {"gs.Gold0": ("ci", LARGEST_COUNT)}


def offers(language):
    """From a save past the first play: START, then the five timed offers' popups in turn, each opened from the
    first of the offer buttons (the top right of the menu, left of its corner under OPTIONS) and closed by its TAKE, after which the next offer
    moves up to the first place (the items' notice on the hub); then the challenge popup, closed by its X; then
    the shop's first gold offer bought for gems (the purchase's notice under the shop window)."""
    steps = [("", "launch active ticks:440"), ("", "%s ticks:300" % tap(3, 468, 465))]
    for k, name in enumerate(("daily", "weekly", "starter", "hero", "gem")):
        steps += [("offer-" + name, "%s ticks:160" % ui(30 + k, 260, 225)), ("", "%s ticks:200" % ui(40 + k, 0, -221))]
    # Then the challenge popup (CHALLENGE, below BATTLE) and its close button; then the shop (the top bar's) and
    # its gold tab's first offer bought for gems (BUY, the question's OK): the purchase's notice under the shop.
    steps += [("challenge", "%s ticks:160" % ui(50, 0, -260)), ("", "%s ticks:120" % ui(51, 225, 195))]
    return steps + [("", "%s ticks:160" % ui(52, -180, 285)), ("", "%s ticks:60" % ui(53, -260, -142)),
                    ("shop-purchase", "%s ticks:200" % ui(54, -120, -70))]


def story(language):
    """From a save past the first play (its story told, none due): START, then the hub's STORY button: the story
    scene retells the current stage's dialog, its line typed out in the dialog box."""
    steps = [("", "launch active ticks:440"), ("", "%s ticks:300" % tap(3, 468, 465))]
    return steps + [("story", "%s ticks:420" % ui(70, 40, -75))]


def facility(language):
    """From a save past the first play: START, then the workshop's banner (the orange star above the menu's
    middle): the still locked workshop's unlock panel, closed by its X."""
    steps = [("", "launch active ticks:440"), ("", "%s ticks:300" % tap(3, 468, 465))]
    return steps + [("unlock", "%s ticks:120" % tap(60, 642, 160)), ("", "%s ticks:120" % ui(61, 290, 160))]


def workshop(language):
    """From a save past the first play with the workshop unlocked: START, the name popup the unlock opens closed
    by its X, then the workshop's banner: the facility panel of an idle workshop (no finish offer, the locked
    reward rows captioned), closed by its X."""
    steps = [("", "launch active ticks:440"), ("", "%s ticks:360" % tap(3, 468, 465)), ("", "%s ticks:60" % ui(62, 325, 155))]
    return steps + [("workshop", "%s ticks:120" % tap(63, 642, 160)), ("", "%s ticks:120" % ui(64, 475, 255))]


def share(language):
    """From a save past the first play: START, then the character panel's SHARE 1: the capture's preview in its
    window (its share and close buttons), a tap beside the window (on the EVENT button, which the window's
    blocker keeps from the menu), the preview's close, then STAGES: the stage screen (the preview once stood on
    the menu as a bare picture, with no close button)."""
    steps = [("", "launch active ticks:440"), ("", "%s ticks:300" % tap(3, 468, 465))]
    return steps + [("share-preview", "%s ticks:120" % ui(80, -362, -66)), ("", "%s ticks:60" % ui(81, -420, 200)),
                    ("", "%s ticks:60" % ui(82, 140, -262)), ("stage-map", "%s ticks:300" % ui(83, 380, 62))]


def stage_screen(language):
    """From a save past the first play: START, the menu, STAGES."""
    return [("", "launch active ticks:440"), ("", "%s ticks:300" % tap(3, 468, 465)), ("stage-map", "%s ticks:300" % ui(4, 380, 62))]


def stage_items(language):
    """The stage screen's owned-item list (its items button), its first entry's detail (the equipped Short Sword),
    closed, its second entry's (the menus run's drawn item, not worn: its lock switch shown), closed, the list
    closed."""
    return stage_screen(language) + [("stage-items", "%s ticks:160" % ui(70, 380, 270)),
                                     ("stage-item", "%s ticks:160" % ui(71, 120, 169)), ("", "%s ticks:60" % ui(72, 0, -205)),
                                     ("stage-item-lock", "%s ticks:160" % ui(74, 120, 100)), ("", "%s ticks:60" % ui(75, 0, -205)),
                                     ("", "%s ticks:60" % ui(73, 0, -240))]


def ready_panel(language):
    return stage_items(language) + [("ready", "%s ticks:160" % ui(5, -240, 100))]


# Touches of the battle's controls and HUD buttons, which keep their places from the screen's right and top
# edges on every shape of screen (the battle's UI is fitted to the height only): moved by script_of with
# those edges, not with the fitted menus' UI.
TOP_RIGHT_TOUCHES = {207}
# Touches of the results' panels (the result panel, its item slots, the pick boxes and their question) and of the
# pause panel's Resume and quit, which the battle's UI keeps at the screen's centre at the height's scale: moved
# with the centre at that scale.
RESULT_TOUCHES = {150, 151, 152, 153, 154, 155}


def ready_and_battle(language):
    return ready_panel(language) + [("battle", "%s ticks:600" % ui(6, 200, -240)), ("pause", "%s ticks:160" % ui(207, 520, 280))]


def battle_walk(language):
    x, y = LANGUAGE_BUTTON[language]
    steps = [("", "launch active ticks:20 %s ticks:260 %s ticks:10 %s ticks:120" % (tap(1, x, y), tap(2, 638, 440), tap(3, 468, 465)))]
    for tip in range(1, 5):
        steps.append(("", "%s ticks:118" % tap(10 + tip, 988, 560)))
    return steps + [("", "ticks:120 %s" % tap(20, 568, 490))]


def results(language):
    # The clear about 27 s in, the level-up panel shown by 42 s; its tap, the slots' OK, box 2 and its
    # question.
    return battle_walk(language) + [("level-up", "ticks:1800"), ("item-slots", "%s ticks:160" % tap(150, 568, 400)),
                                    ("pick-boxes", "%s ticks:160" % tap(151, 568, 470)),
                                    ("pick-question", "%s ticks:120" % tap(152, 568, 320)), ("", "%s ticks:120" % tap(153, 478, 106))]


def drops(language):
    # The tests' hook reveals three drops 3 s into the battle (a shield and a mail to sell, a shard): the
    # slots' sell, OK and equip buttons side by side.
    return battle_walk(language) + [("item-slots", "ticks:420")]


def guided(language):
    # The tests' hook reveals a grade-4 mail first, then a shield and a shard, 3 s in, as the guided pick: the
    # mail's slot (the first, at the window's left) marked and labelled, the others dimmed.
    return battle_walk(language) + [("item-slots", "ticks:420")]


def revive(language):
    return battle_walk(language) + [("revive", "ticks:420 %s ticks:900" % tap(40, 110, 170))]


def flow_pause(language):
    # The tests' hook shows the scene flow's pause overlay and its dialog 3 s into the battle.
    return battle_walk(language) + [("flow-pause", "ticks:400")]


def versus(language):
    return stage_screen(language) + [("versus", "%s ticks:900" % ui(5, 60, -250))]


def versus_unnamed(language):
    """The versus run's steps without their pictures' names (the versus run's pictures are that run's)."""
    return [("", events) for _, events in versus(language)]


def challenge(language):
    """From a save past the first play: START, the hub's CHALLENGE and its popup's Start: the challenge's battle
    with its first round's banner, the pause panel (its leave for a challenge), its Resume, the rounds fought on
    (the auto mode's hero), the pause again and its quit: back on the hub."""
    steps = [("", "launch active ticks:440"), ("", "%s ticks:300" % tap(3, 468, 465)), ("", "%s ticks:160" % ui(50, 0, -260))]
    return steps + [("challenge-battle", "%s ticks:420" % ui(51, 0, -200)), ("challenge-pause", "%s ticks:160" % ui(207, 520, 280)),
                    ("", "%s ticks:600" % tap(154, 448, 320)), ("", "%s ticks:160" % ui(207, 520, 280)),
                    ("", "%s ticks:300" % tap(155, 688, 320))]


def versus_end(language):
    """The versus battle to its bout's end (the player's hero wins it in the auto mode): the bout panel's title over the
    battle, beside the opponent's display under the versus gauge."""
    return versus_unnamed(language) + [("", "ticks:3700")]


def script_of(steps, screen=(1136, 640)):
    """The steps' events; on another screen than 1136 x 640 points each touch moved to the same point of the
    UI, which the game fits whole on the screen, centred (its 1136 x 640 units scaled to the screen's
    narrower side), but for the battle's touches at its top right edges (TOP_RIGHT_TOUCHES), moved with
    those edges, and the results' (RESULT_TOUCHES), moved with the centre (the battle's UI fitted to the height)."""
    text = " ".join(events for _, events in steps)
    width, height = screen
    if (width, height) == (1136, 640):
        return text
    k = min(width / 1136.0, height / 640.0)

    def move(match):
        x, y = int(match.group(3)), int(match.group(4))
        if int(match.group(2)) in TOP_RIGHT_TOUCHES:
            return "touch:%s:%s:%d:%d" % (match.group(1), match.group(2), width - (1136 - x) * height / 640.0,
                                          y * height / 640.0)
        if int(match.group(2)) in RESULT_TOUCHES:
            return "touch:%s:%s:%d:%d" % (match.group(1), match.group(2), round(width / 2.0 + (x - 568) * height / 640.0),
                                          round(height / 2.0 + (y - 320) * height / 640.0))
        return "touch:%s:%s:%d:%d" % (match.group(1), match.group(2), round(width / 2.0 + (x - 568) * k),
                                      round(height / 2.0 + (y - 320) * k))
    return re.sub(r"touch:(\w+):(\d+):(\d+):(\d+)", move, text)


RUNS = {
    # name: (script, prefs, tests' battle data, home from the menus run[, one frame drawn in N: 60 unless given])
    "menus": (menus, "", False, False),
    "battle": (ready_and_battle, "i\tbattle.TutorialDone\t1\n", False, True),
    "stages": (ready_panel, "", False, True),
    "long-name": (long_name, "", False, False),
    "tutorial-windows": (tutorial_windows, "", False, False),
    "offers": (offers, "", False, True),
    "hub-detail": (hub_detail, "", False, True),
    "hub-sell": (hub_sell, "", False, True),
    "item-info": (item_info, "", False, True),
    "hub-draw": (hub_draw, "", False, True),
    "cap-raise": (cap_raise, "", False, True),
    "cap-short": (cap_raise, "", False, True),
    # Its probe looks every 4 frames: a reveal's step of 0.35 s settles between two looks.
    "hub-grid": (hub_grid, "i\ttest.ScreenProbe\t4\n", False, True),
    "stat-reset": (stat_reset, "", False, True),
    "top-bar": (top_bar, "", False, True),
    "code-entry": (code_entry, "", False, True),
    "facility": (facility, "", False, True),
    "story": (story, "", False, True),
    "workshop": (workshop, "i\tflow.Unlocked\t1\n", False, True),
    "results": (results, "i\tbattle.TutorialDone\t1\ni\ttest.ResultExperience\t550\ni\ttest.ResultGold\t1250\n", True, False),
    "drops": (drops, "i\tbattle.TutorialDone\t1\ni\ttest.DropsAt\t3\ns\ttest.DropItems\t650,107,10500\n", True, False),
    "revive": (revive, "i\tbattle.TutorialDone\t1\ni\ttest.HeroHurtAt\t4\ni\ttest.HeroFallsAt\t9\n", True, False),
    "guided": (guided, "i\tbattle.TutorialDone\t1\ni\ttest.DropsAt\t3\ns\ttest.DropItems\t10500,650,107\ni\ttest.GuidedPick\t1\n",
               True, False),
    "versus": (versus, "", False, True),
    "versus-end": (versus_end, "", False, True),
    "challenge": (challenge, "", False, True),
    # The versus battle again, every fifth frame's look logged, settled or not (EVERY_LOOK).
    "versus-lines": (versus, "i\ttest.ScreenProbeAll\t1\ni\ttest.ScreenProbe\t5\n", False, True),
    # The versus battle on a save of the largest gold, every fifth frame's look logged (EVERY_LOOK).
    "versus-gold": (versus_unnamed, "i\ttest.ScreenProbeAll\t1\ni\ttest.ScreenProbe\t5\n", False, True),
    "share": (share, "", False, True, 1),
    "flow-pause": (flow_pause, "i\tbattle.TutorialDone\t1\ni\ttest.FlowPauseAt\t3\ni\ttest.FlowPauseDialog\t1\n", True, False),
}

# Runs whose every look is logged (the heroes' speech bubbles move with their bodies, so the battle's looks are
# seldom settled), held to one rule of ScreenCheck.py only, as the looks of a moving screen break the others while
# they move: by run, the rule and what it must have seen at least once. (The opponent's bubble once rose with
# its body over the HUD's bars while its skill played, and its opening line ran past the screen's edge.)
def gold_beside_caption(screen):
    """The battle HUD's gold standing less than BESIDE_PIXELS right of its caption (at ten digits it ran into GOLD)."""
    seen = {w.path: w for w in screen.seen()}
    caption, gold = seen.get("BattleUI/HUD/Centre/GoldCaption"), seen.get("BattleUI/HUD/Centre/Gold")
    if caption is None or gold is None or gold.rect[0] - caption.rect[2] >= BESIDE_PIXELS:
        return []
    return ["the HUD's gold %r at %s stands %.1f pixels from its caption %r at %s" % (
        gold.shown_text(), ScreenCheck.fmt(gold.rect), gold.rect[0] - caption.rect[2], caption.shown_text(),
        ScreenCheck.fmt(caption.rect))]


EVERY_LOOK = {
    "versus-lines": (ScreenCheck.speech_bubbles, ScreenCheck.BUBBLE, "a speech bubble"),
    # The HUD's gold (its panel's widgets) at the largest count.
    "versus-gold": (gold_beside_caption, re.compile(r"^BattleUI/HUD$"), "the HUD's gold"),
}


# The screens: a name and the pattern of a seen widget's path that marks it, by run; the first matching
# screen names a description.
SCREENS = {
    "menus": [
        ("language", r"^TitleRoot/LanguagePanel/English$"),
        ("name", r"^TitleRoot/NamePanel/"),
        ("title", r"^TitleRoot/TitleGroup/StartButton$"),
        ("tips", r"^Loading"),
        ("item-detail", r"/MenuPopups/ItemDetail/Body/Name$"),
        ("material", r"/MenuPopups/PopupG/Name$"),
        ("inventory", r"/InventoryPanel/Tab1$"),
        ("rename", r"/MenuPopups/Rename/Input$"),
        ("options-language", r"/Options/LanguagePanel/Row1$"),
        ("options", r"/MenuPopups/Options/MusicButton"),
        ("draw", r"/ShopWindow/SingleDrawPanel/Slot/Title$"),
        ("draw-question", r"/ShopWindow/ConfirmPanel/"),
        ("shop-tab1", r"/ShopWindow/Tab0/"),
        ("shop-tab2", r"/ShopWindow/Tab1/"),
        ("shop-tab3", r"/ShopWindow/Tab2/"),
        ("shop-draws", r"/ShopWindow/Tab3/"),
        ("shop-tab5", r"/ShopWindow/Tab4/"),
        ("hub", r"/MenuRoot/ModeButtons/StoryButton$"),
    ],
    "results": [
        ("pick-question", r"^BattleUI/PickConfirm/Yes$"),
        ("pick-boxes", r"^BattleUI/PickBoxPanel/Box1/Frame$"),
        ("item-slots", r"^BattleUI/ResultPanel/ItemSlots/OkButton$"),
        ("level-up", r"^BattleUI/ResultPanel/LevelUp/Back$"),
        ("results", r"^BattleUI/ResultPanel/Back$"),
        ("battle", r"^BattleUI/HpBar$"),
    ],
    "drops": [
        ("item-slots", r"^BattleUI/ResultPanel/ItemSlots/OkButton$"),
    ],
    "guided": [
        ("item-slots", r"^BattleUI/ResultPanel/ItemSlots/OkButton$"),
    ],
    "revive": [
        ("revive", r"^BattleUI/BannerPanel/Revive/ReviveButton$"),
        ("battle", r"^BattleUI/HpBar$"),
    ],
    "versus": [
        ("stage-map", r"^StageUI/StageMap/World01/Stage1$"),
        ("versus", r"^BattleUI/HpBar$"),
    ],
    "versus-end": [
        ("stage-map", r"^StageUI/StageMap/World01/Stage1$"),
        ("bout-end", r"^BattleUI/BoutScoreAnchor/BoutScore/Title$"),
        ("versus", r"^BattleUI/HpBar$"),
    ],
    "offers": [
        ("offer-daily", r"/MenuPopups/DailyOffer/TakeButton$"),
        ("offer-weekly", r"/MenuPopups/WeeklyOffer/TakeButton$"),
        ("offer-starter", r"/MenuPopups/OfferC/TakeButton$"),
        ("offer-hero", r"/MenuPopups/OfferD/TakeButton$"),
        ("offer-gem", r"/MenuPopups/OfferE/TakeButton$"),
        ("challenge", r"/MenuPopups/Challenge/StartButton$"),
        ("shop", r"/ShopWindow/Tab0/"),
    ],
    "facility": [
        ("unlock", r"^SceneFlow/OverlayRoot/UnlockPanel/"),
    ],
    "stat-reset": [
        ("stat-reset", r"/StatReset/After/Button$"),
    ],
    "code-entry": [
        ("code-entry", r"/MenuPopups/CodeEntry/OkButton$"),
    ],
    "item-info": [
        ("item-info", r"/MenuPopups/InfoPopup/Label$"),
        ("item-detail-worn", r"/MenuPopups/ItemDetail/Body/EquippedMarker$"),
        ("inventory", r"/InventoryPanel/Tab1$"),
        ("hub", r"/MenuRoot/ModeButtons/StoryButton$"),
    ],
    "hub-detail": [
        ("item-detail", r"/MenuPopups/ItemDetail/Body/Name$"),
        ("inventory", r"/InventoryPanel/Tab1$"),
        ("hub", r"/MenuRoot/ModeButtons/StoryButton$"),
    ],
    # A screen named by several patterns shows a widget of each: the sale's question over the item detail is the
    # detail item's, over the inventory alone the marked items'.
    "hub-sell": [
        ("sell-question-one", (r"/MenuPopups/PopupE/YesButton/Face$", r"/MenuPopups/ItemDetail/Body/Name$")),
        ("sell-question-marked", r"/MenuPopups/PopupE/YesButton/Face$"),
        ("sell-refused", (r"^SceneFlow/OverlayRoot/Toast/Label$", r"/MenuPopups/ItemDetail/Body/EquippedMarker$")),
        ("item-detail-worn", r"/MenuPopups/ItemDetail/Body/EquippedMarker$"),
        ("item-detail", r"/MenuPopups/ItemDetail/Body/Name$"),
        ("sold", (r"^SceneFlow/OverlayRoot/Toast/Label$", r"/InventoryPanel/Tab1$")),
        ("inventory", r"/InventoryPanel/Tab1$"),
        ("hub", r"/MenuRoot/ModeButtons/StoryButton$"),
    ],
    "hub-draw": [
        ("draw", r"/ShopWindow/SingleDrawPanel/Slot/Title$"),
        ("inventory", r"/InventoryPanel/Tab1$"),
        ("draw-question", r"/ShopWindow/ConfirmPanel/"),
        ("shop-draws", r"/ShopWindow/Tab3/"),
        ("hub", r"/MenuRoot/ModeButtons/StoryButton$"),
    ],
    "hub-grid": [
        # After the reveal the grid's buttons are back; during it the slots stand alone.
        ("grid-detail", r"/ShopWindow/ItemDetailPanel/Equip$"),
        ("grid-equipped", r"/ShopWindow/MultiDrawPanel/Slot1/EquippedBadge$"),
        ("grid", r"/ShopWindow/MultiDrawPanel/MarkButton/"),
        ("grid-reveal", r"/ShopWindow/MultiDrawPanel/Slot12/Name$"),
        ("grid-question", r"/ShopWindow/ConfirmPanel/"),
        ("shop-draws", r"/ShopWindow/Tab3/"),
        ("hub", r"/MenuRoot/ModeButtons/StoryButton$"),
    ],
    "share": [
        ("share-preview", r"/OnlineMenu/OptionA/CloseButton$"),
        ("stage-map", r"^StageUI/StageMap/World01/Stage1$"),
        ("hub", r"/MenuRoot/ModeButtons/StoryButton$"),
    ],
    "story": [
        ("story", r"^StoryRoot/Stage/DialogBox/TextPanel/Label$"),
    ],
    "workshop": [
        ("workshop", r"^SceneFlow/OverlayRoot/FacilityPanel/"),
    ],
    "flow-pause": [
        ("flow-pause", r"^SceneFlow/OverlayRoot/PauseDialog/HomeButton$"),
        ("battle", r"^BattleUI/HpBar$"),
    ],
    "long-name": [
        ("name", r"^TitleRoot/NamePanel/"),
        ("title", r"^TitleRoot/TitleGroup/StartButton$"),
        ("inventory", r"/InventoryPanel/Tab1$"),
        ("hub", r"/MenuRoot/ModeButtons/StoryButton$"),
    ],
    "tutorial-windows": [
        ("tutorial-event", r"/MenuPopups/EventClosedPopup/Button$"),
        ("tutorial-inventory", r"/InventoryPanel/Tab1$"),
        ("hub", r"/MenuRoot/ModeButtons/StoryButton$"),
    ],
    "stages": [
        ("stage-item-lock", r"^StageUI/ItemScreen/ItemDetail/FlagToggle$"),
        ("stage-item", r"^StageUI/ItemScreen/ItemDetail/LevelUp$"),
        ("stage-items", r"^StageUI/ItemScreen/ItemList/CloseButton$"),
        ("ready", r"^StageUI/ReadyPanel/StartButton$"),
        ("stage-map", r"^StageUI/StageMap/World01/Stage1$"),
    ],
    "battle": [
        ("stage-item-lock", r"^StageUI/ItemScreen/ItemDetail/FlagToggle$"),
        ("stage-item", r"^StageUI/ItemScreen/ItemDetail/LevelUp$"),
        ("stage-items", r"^StageUI/ItemScreen/ItemList/CloseButton$"),
        ("ready", r"^StageUI/ReadyPanel/StartButton$"),
        ("stage-map", r"^StageUI/StageMap/World01/Stage1$"),
        ("pause", r"^BattleUI/PausePanel/"),
        ("battle", r"^BattleUI/HpBar$"),
    ],
    "challenge": [
        ("challenge-pause", r"^BattleUI/PausePanel/Quit$"),
        ("challenge-battle", r"^BattleUI/HpBar$"),
        ("hub", r"/MenuRoot/ModeButtons/StoryButton$"),
    ],
}


# Labels that belong to a widget of their screen and stand over it (in its column, their foot at most three of
# their lines above its top): by run, the screen, the label's and the widget's paths and what they are.
OVER = [
    ("menus", "shop-tab1", r"/ShopWindow/Tab0/FreeGold$", r"/ShopWindow/Tab0/Buttons/Buy3$", "the free gold offer's amount"),
    # The health caption over the maximum health (Summary3), the toughness caption over the effective health
    # (Summary1): the two values once stood swapped.
    ("menus", "inventory", r"/SidePanelB/Summary4$", r"/SidePanelB/Summary3$", "the health caption"),
    ("menus", "inventory", r"/SidePanelB/Summary6$", r"/SidePanelB/Summary1$", "the toughness caption"),
    # The guided pick's label over the pick's slot, inside the slots' window (it once stood above the window).
    ("guided", "item-slots", r"/ItemSlots/PickAnchor/PickLabel$", r"/ItemSlots/Slot1$", "the guided pick's label"),
] + [(run, screen, r"^StageUI/ItemScreen/ItemDetail/%s$" % label, r"^StageUI/ItemScreen/ItemDetail/%s$" % button, what)
     for run in ("stages", "battle") for screen in ("stage-item", "stage-item-lock")
     for label, button, what in (("Price", "LevelUp", "the stage item's level-up price"),
                                 ("SellValue", "SellButton", "the stage item's sale value"))]


# Labels of one screen that name one thing and so read the same, but for case: by run, the screen, the two
# labels' paths and what they name.
SAME = [
    ("menus", "shop-tab2", r"/TopBar/GemsCaption$", r"/ShopWindow/TabButton2/Label$", "the gems"),
]


# Tags that name another widget of their screen and so read as it does, but for case, wherever the tag is seen
# in its run: by run, the tag's and the named widget's paths and what they name (the menu tutorial's tags once
# read SHOP, INBOX, OPTIONS and STAGES beside German captions).
SAME_AS_NAMED = [
    ("menus", r"/TutorialButtons/Button1(/Face)?/Label$", r"/TopBar/ShopButton/Label$", "the shop"),
    ("menus", r"/TutorialButtons/Button2(/Face)?/Label$", r"/TopBar/InboxButton/Label$", "the inbox"),
    ("menus", r"/TutorialButtons/Button3(/Face)?/Label$", r"/TopBar/OptionsButton/Label$", "the options"),
    ("menus", r"/TutorialButtons/Button4(/Face)?/Label$", r"/ShopPanel/StagesButton/Label$", "the stages"),
    ("menus", r"/TutorialButtons/Button5(/Face)?/Label$", r"/ModeButtons/BattleButton/Label$", "the battle"),
]


def named_otherwise(run, screen):
    """The SAME_AS_NAMED rules of a run that a description showing their tag breaks."""
    failures = []
    for rule_run, tag_path, named_path, what in SAME_AS_NAMED:
        tags = [w for w in screen.seen() if re.search(tag_path, w.path)] if rule_run == run else []
        named = [w for w in screen.widgets if re.search(named_path, w.path)]
        if tags and named and tags[0].shown_text().casefold() != named[0].shown_text().casefold():
            failures.append("%s named two ways: %s %r and %s %r" % (what, tags[0].name, tags[0].shown_text(),
                                                                 named[0].name, named[0].shown_text()))
    return failures


def named_apart(run, name, screen):
    """The SAME rules of a screen that its description breaks."""
    failures = []
    for rule_run, rule_screen, first_path, second_path, what in SAME:
        if (rule_run, rule_screen) != (run, name):
            continue
        first = [w for w in screen.onscreen() if re.search(first_path, w.path)]
        second = [w for w in screen.onscreen() if re.search(second_path, w.path)]
        if not first or not second:
            failures.append("%s not both shown (%s, %s)" % (what, first_path, second_path))
        elif first[0].shown_text().casefold() != second[0].shown_text().casefold():
            failures.append("%s named two ways: %s %r and %s %r" % (what, first[0].name, first[0].shown_text(),
                                                                 second[0].name, second[0].shown_text()))
    return failures


# Labels that point at a widget of the screen and so stand beside it (at most NEAR_PIXELS between the two
# rectangles), neither they nor their face (the picture they are drawn on) over it, wherever the label is seen
# in its run: by run, the label's and the widget's paths (the widget only on the screen: it may lie under the
# label's window) and what they are. (The BATTLE tag's face once lay over BATTLE's top and STORY's foot.)
NEAR = [(run, label, widget, what) for run in ("menus", "tutorial-windows") for label, widget, what in (
    (r"/TutorialButtons/Button1(/Face)?/Label$", r"/TopBar/ShopButton$", "the menu tutorial's SHOP tag"),
    (r"/TutorialButtons/Button2(/Face)?/Label$", r"/TopBar/InboxButton/Label$", "the menu tutorial's INBOX tag"),
    (r"/TutorialButtons/Button3(/Face)?/Label$", r"/TopBar/OptionsButton/Label$", "the menu tutorial's OPTIONS tag"),
    (r"/TutorialButtons/Button4(/Face)?/Label$", r"/ShopPanel/StagesButton$", "the menu tutorial's STAGES tag"),
    (r"/TutorialButtons/Button5(/Face)?/Label$", r"/ModeButtons/BattleButton$", "the menu tutorial's BATTLE tag"))]
NEAR_PIXELS = 40


def far_apart(run, screen, seen_near):
    """The NEAR rules of a run that a description breaks; the rules whose label it shows go in seen_near."""
    failures = []
    for k, (rule_run, label_path, widget_path, what) in enumerate(NEAR):
        if rule_run != run:
            continue
        labels = [w for w in screen.seen() if re.search(label_path, w.path)]
        if not labels:
            continue
        seen_near.add(k)
        widgets = [w for w in screen.onscreen() if re.search(widget_path, w.path)]
        if not widgets:
            failures.append("%s shown without %s" % (what, widget_path))
            continue
        a, b = labels[0].rect, widgets[0].rect
        parent = labels[0].path.rsplit("/", 1)[0]
        faces = [w for w in screen.seen() if w.path == parent and w.path.endswith("/Face")]
        for pointer in [labels[0]] + faces[:1]:
            if ScreenCheck.overlap(pointer.rect, b):
                failures.append("%s: %s at %s lies on %s at %s" % (what, pointer.name, ScreenCheck.fmt(pointer.rect), widgets[0].name,
                                                                   ScreenCheck.fmt(b)))
        gap = (max(b[0] - a[2], a[0] - b[2], 0), max(b[1] - a[3], a[1] - b[3], 0))
        if (gap[0] ** 2 + gap[1] ** 2) ** 0.5 > NEAR_PIXELS:
            failures.append("%s at %s is %.0f pixels from %s at %s" % (what, ScreenCheck.fmt(a), (gap[0] ** 2 + gap[1] ** 2) ** 0.5,
                                                                     widgets[0].name, ScreenCheck.fmt(b)))
    return failures


# Icon buttons that carry a caption of their own (a seen label with a text among their descendants): by run,
# the screen and the button's path.
CAPTIONED = [
    ("results", "item-slots", r"/ItemSlots/OkButton$"),
    ("drops", "item-slots", r"/ItemSlots/OkButton$"),
    ("drops", "item-slots", r"/ItemSlots/SellButton$"),
    ("drops", "item-slots", r"/ItemSlots/EquipAll$"),
]


def uncaptioned(run, name, screen):
    """The CAPTIONED rules of a screen that its description breaks."""
    failures = []
    seen = screen.seen()
    for rule_run, rule_screen, path in CAPTIONED:
        if (rule_run, rule_screen) != (run, name):
            continue
        buttons = [w for w in seen if re.search(path, w.path)]
        if not buttons:
            failures.append("the button %s not seen" % path)
        elif not any(w.kind == "L" and w.path.startswith(buttons[0].path + "/") and w.shown_text() for w in seen):
            failures.append("the button %s has no caption" % buttons[0].name)
    return failures


def misplaced(run, name, screen):
    """The OVER rules of a screen that its description breaks."""
    failures = []
    for rule_run, rule_screen, label_path, widget_path, what in OVER:
        if (rule_run, rule_screen) != (run, name):
            continue
        labels = [w for w in screen.seen() if re.search(label_path, w.path)]
        widgets = [w for w in screen.seen() if re.search(widget_path, w.path)]
        if not labels or not widgets:
            failures.append("%s not seen (%s, %s)" % (what, label_path, widget_path))
            continue
        label, widget = labels[0].rect, widgets[0].rect
        centre, line = (label[0] + label[2]) / 2.0, label[3] - label[1]
        if not (widget[0] <= centre <= widget[2] and -ScreenCheck.TOLERANCE <= widget[1] - label[3] <= 3 * line):
            failures.append("%s %r at %s is not over %s at %s" % (what, labels[0].shown_text(), ScreenCheck.fmt(label),
                                                                widgets[0].name, ScreenCheck.fmt(widget)))
    return failures


# Captions and the values they name on one line, the value right of its caption with a gap of at least BESIDE_PIXELS:
# by run, the screen, the two labels' paths and what they are. (The stat reset's after column once centred its
# values, whose gain marks then grew left into their captions.)
BESIDE = [("stat-reset", "stat-reset", r"/StatReset/%s/Stats/Caption%d$" % (column, k),
           r"/StatReset/%s/Stats/Value%d$" % (column, k), "the %s column's stat %d" % (column.lower(), k))
          for column in ("Before", "After") for k in range(1, 9)]
# The top bar's gems and energy beside their captions at the largest counts (the German "Edelsteine" once touched
# its count from 2,000 gems on).
BESIDE += [("top-bar", "hub", r"^MenuUI/MenuRoot/TopBar/%sCaption$" % kind, r"^MenuUI/MenuRoot/TopBar/%s$" % value,
            "the top bar's %s" % kind.lower()) for kind, value in (("Gems", "Gems/Label"), ("Energy", "EnergyLabel"))]
BESIDE_PIXELS = 3


def small_counts(run, name, screen):
    """The top-bar run's counts that do not show the largest count (the saved values did not take)."""
    if (run, name) != ("top-bar", "hub"):
        return []
    shown = {w.path: w.shown_text().strip() for w in screen.seen() if w.kind == "L"}
    return ["the top bar's %s shows %r, not %s" % (path, shown.get(path), LARGEST_COUNT)
            for path in ("MenuUI/MenuRoot/TopBar/GoldLabel", "MenuUI/MenuRoot/TopBar/Gems/Label",
                         "MenuUI/MenuRoot/TopBar/EnergyLabel") if shown.get(path) != LARGEST_COUNT]


def crowded(run, name, screen):
    """The BESIDE rules of a screen that its description breaks."""
    failures = []
    for rule_run, rule_screen, caption_path, value_path, what in BESIDE:
        if (rule_run, rule_screen) != (run, name):
            continue
        captions = [w for w in screen.seen() if re.search(caption_path, w.path)]
        values = [w for w in screen.seen() if re.search(value_path, w.path)]
        if not captions or not values:
            # The before column lies under the after column's window until the sequence's end slides them apart.
            if "/Before/" not in caption_path:
                failures.append("%s not seen (%s, %s)" % (what, caption_path, value_path))
            continue
        gap = values[0].rect[0] - captions[0].rect[2]
        if gap < BESIDE_PIXELS:
            failures.append("%s: the value %r at %s stands %.1f pixels from its caption %r at %s" % (
                what, values[0].shown_text(), ScreenCheck.fmt(values[0].rect), gap, captions[0].shown_text(),
                ScreenCheck.fmt(captions[0].rect)))
    return failures


# Labels that show a text of the player's language by its key: by run, the screen, the label's path and the key
# (and, for a text with a number in it, the number its "{0}" stands for); the text expected is the key's row in
# the language's text table (the title's START and QUIT, the options' language panel and the stage screen's timed
# series once showed English, or "ChineseSimplified", in every language; so did the hub's own buttons, the hero
# kind, the challenge's cost, the timed offers' TAKE, the stage screen's item list button and the shop's ended
# countdowns, and the draw tab's level lines after German was chosen on the title).
LOCALIZED = [
    # The seeded draw's item (DRAW_SEED): the epic armour of the hub-draw run's description.
    ("hub-draw", "draw", r"/ShopWindow/SingleDrawPanel/Slot/Title$", "item.reward_5325"),
    # The twelve-item draw's closing line after its reveal.
    ("hub-grid", "grid", r"/ShopWindow/MultiDrawPanel/Result$", "shop.draw.finished"),
    ("menus", "hub", r"^MenuUI/MenuRoot/ModeButtons/StoryButton/Label$", "menu.hub.story"),
    ("menus", "hub", r"^MenuUI/MenuRoot/ModeButtons/BattleButton/Label$", "menu.hub.battle"),
    ("menus", "hub", r"^MenuUI/MenuRoot/ModeButtons/ChallengeButton/Label$", "menu.hub.challenge"),
    ("menus", "hub", r"^MenuUI/MenuRoot/EventButton/Label$", "menu.hub.event"),
    ("menus", "hub", r"^MenuUI/MenuRoot/OfferWallButton/Label$", "menu.hub.offers"),
    ("menus", "hub", r"^MenuUI/MenuRoot/OfferWallVideoButton/Label$", "menu.hub.video"),
    ("menus", "hub", r"^MenuUI/MenuRoot/CharacterPanel/PageButton/Label$", "menu.hub.page"),
    ("menus", "hub", r"^MenuUI/MenuRoot/CharacterPanel/ShareButtonA/Label$", "menu.hub.share_1"),
    ("menus", "hub", r"^MenuUI/MenuRoot/CharacterPanel/ShareButtonB/Label$", "menu.hub.share_2"),
    ("menus", "hub", r"^MenuUI/MenuRoot/CharacterPanel/RecordButton/Label$", "menu.hub.record"),
    ("menus", "hub", r"^MenuUI/MenuRoot/CharacterPanel/SetButton/Label$", "menu.hub.set"),
    ("menus", "hub", r"^MenuUI/MenuRoot/HeroKindButton/Label$", "menu.hero.instant"),
    ("menus", "shop-tab3", r"/ShopWindow/Tab2/Countdown$", "shopwin.expired"),
    ("menus", "shop-draws", r"/ShopWindow/Tab3/LevelLabelA$", "shop.draw_level_a", "2"),
    ("menus", "shop-draws", r"/ShopWindow/Tab3/LevelLabelB$", "shop.draw_level_b", "2"),
    ("offers", "offer-daily", r"^MenuUI/MenuPopups/DailyOffer/TakeButton/Label$", "offer.take"),
    ("offers", "challenge", r"^MenuUI/MenuPopups/Challenge/CostLabel$", "menu.challenge.free"),
    ("share", "stage-map", r"^StageUI/StageMap/ItemsButton/Label$", "stage.items_button"),
    # The material stack's popup: the first play's potions by name, their description, its caption and CLOSE.
    ("menus", "material", r"^MenuUI/MenuPopups/PopupG/Name$", "item.material_901"),
    ("menus", "material", r"^MenuUI/MenuPopups/PopupG/Description$", "menu.material.desc_901"),
    ("menus", "material", r"^MenuUI/MenuPopups/PopupG/Caption$", "menu.item.material"),
    ("menus", "material", r"^MenuUI/MenuPopups/PopupG/CloseButton/Label$", "menu.common.close"),
    ("menus", "title", r"^TitleRoot/TitleGroup/StartButton/Label$", "title.start"),
    ("menus", "title", r"^TitleRoot/TitleGroup/QuitButton/Label$", "title.quit"),
    # The options' link-reward buttons keep their rewards' captions; the reminder setting and the store page have
    # buttons of their own (they once wrote "Reminder: 0" and "on" over the link buttons' captions).
    # The item operations' buttons (its REROLL once stood in English in German).
    ("item-info", "item-info", r"/MenuPopups/InfoPopup/RerollButton/Label$", "hubitem.info.reroll"),
    ("item-info", "item-info", r"/MenuPopups/InfoPopup/CloseButton/Label$", "hubitem.info.close"),
    ("menus", "options", r"/MenuPopups/Options/LinkButtonA/Label$", "LinkButtonA"),
    ("menus", "options", r"/MenuPopups/Options/LinkButtonB/Label$", "LinkButtonB"),
    ("menus", "options", r"/MenuPopups/Options/CycleButton/Label$", "options.cycle_0"),
    ("menus", "options", r"/MenuPopups/Options/CycleState$", "options.cycle_on_state"),
    ("menus", "options", r"/MenuPopups/Options/StoreButton/Label$", "menu.options.link_a"),
    ("menus", "options-language", r"/Options/LanguagePanel/Row3/Label$", "options.language.chinese_simplified"),
    ("menus", "options-language", r"/Options/LanguagePanel/Row6/Label$", "options.language.german"),
    ("menus", "options-language", r"/Options/LanguagePanel/CloseButton/Label$", "menu.common.close"),
    ("versus", "stage-map", r"^StageUI/StageMap/TimedButton/Label$", "stage.timed_series"),
    # A drop's name, after the language chosen on the title (the item table once kept the names it was first
    # read with: English).
    ("guided", "item-slots", r"^BattleUI/ResultPanel/ItemSlots/Slot1/Name$", "item.hero_mail"),
    ("results", "pick-boxes", r"^BattleUI/ResultPanel/MenuButton/Label$", "battle.result.menu"),
    ("results", "pick-boxes", r"^BattleUI/ResultPanel/RetryButton/Label$", "battle.result.retry"),
    ("results", "pick-boxes", r"^BattleUI/ResultPanel/NextButton/Label$", "battle.result.next"),
    # The sale's question asks what its sale sells: the marked items, or the detail's one item with its price
    # (the drawn blade's 1045 gold); its OK and Close captioned. The worn sword's SELL asks nothing: its notice
    # says why. (The detail's SELL once asked "Sell the marked items?" of the worn sword, on two bare buttons.)
    ("hub-sell", "sell-question-marked", r"^MenuUI/MenuPopups/PopupE/Label$", "menu.sell.title"),
    ("hub-sell", "sell-question-one", r"^MenuUI/MenuPopups/PopupE/Label$", "menu.sell.one", "1045"),
    ("hub-sell", "sell-question-marked", r"^MenuUI/MenuPopups/PopupE/YesButton/Label$", "menu.common.ok"),
    ("hub-sell", "sell-question-marked", r"^MenuUI/MenuPopups/PopupE/NoButton/Label$", "menu.common.close"),
    ("hub-sell", "sell-question-one", r"^MenuUI/MenuPopups/PopupE/YesButton/Label$", "menu.common.ok"),
    ("hub-sell", "sell-question-one", r"^MenuUI/MenuPopups/PopupE/NoButton/Label$", "menu.common.close"),
    ("hub-sell", "sell-refused", r"^SceneFlow/OverlayRoot/Toast/Label$", "menu.sell.equipped"),
    # The sell selection's buttons beside SELL (they once lay bare over the details and sell buttons).
    ("hub-sell", "sell-question-marked", r"/InventoryPanel/SellGroup/SelectAllButton/Label$", "menu.inventory.select_all"),
    ("hub-sell", "sell-question-marked", r"/InventoryPanel/SellGroup/SellMarkedButton/Label$", "menu.item.sell"),
    # The inventory's SELL reads as the language pass wrote it before the selection, after it too (it once read
    # "Sell items" first and "SELL" after).
    ("hub-sell", "sold", r"/InventoryPanel/SellButton/Label$", "menu.inventory.sell_items"),
]


# Captions in capitals, as the buttons beside them have theirs: by run, the screen, the labels' path and what
# they are (the result's exits once read "Menu", "Retry" and "Next stage" beside the item slots' "SELL" and "OK"
# and the result's "GOLD" and "EXP").
CAPITALS = [
    ("results", "pick-boxes", r"^BattleUI/ResultPanel/(Menu|Retry|Next)Button/Label$", "the result's exits"),
    ("drops", "item-slots", r"/ItemSlots/(EquipAll|SellButton|OkButton)/.*Label$", "the drop slots' buttons"),
]


def not_in_capitals(run, name, screen):
    """The CAPITALS rules of a screen that its description breaks."""
    failures = []
    for rule_run, rule_screen, path, what in CAPITALS:
        if (rule_run, rule_screen) != (run, name):
            continue
        for label in [w for w in screen.seen() if re.search(path, w.path)]:
            text = label.shown_text()
            if text != text.upper():
                failures.append("%s: %s reads %r, not in capitals" % (what, label.name, text))
    return failures


def text_table(language):
    """The game's text table of a language (content/tables/texts_<language>.csv): key to text."""
    import csv
    path = os.path.join(HERE, "..", "..", "content", "tables", "texts_%s.csv" % language)
    with open(path, encoding="utf-8") as f:
        return {row[0]: row[1] for row in csv.reader(f) if len(row) >= 2}


def unlocalized(run, name, screen, texts, seen_localized):
    """The LOCALIZED rules of a screen that its description breaks. A rule's label need not be seen on every
    description of its screen (a window opening over the hub covers some of its buttons), but once in its run:
    the rules whose labels were seen are added to seen_localized."""
    failures = []
    for k, (rule_run, rule_screen, path, key, *number) in enumerate(LOCALIZED):
        if (rule_run, rule_screen) != (run, name):
            continue
        expected = texts.get(key)
        if expected is not None and number:
            expected = expected.replace("{0}", number[0])
        labels = [w for w in screen.seen() if re.search(path, w.path)]
        if labels:
            seen_localized.add(k)
        if labels and labels[0].shown_text() != expected:
            failures.append("%s shows %r, not the text of %s, %r" % (labels[0].name, labels[0].shown_text(), key, expected))
    return failures


# Grids whose slots are revealed one by one: by run, the screen and the slots' path with the slot number as its
# group. While the reveal runs, a slot not yet revealed shows the language's sealed face, its name the text of
# SEALED_KEYS[0] over the line of SEALED_KEYS[1]; a revealed one shows neither. A run shows the screen with a
# sealed slot and a revealed one at least once.
SEALED = [("hub-grid", "grid-reveal", r"/ShopWindow/MultiDrawPanel/Slot(\d+)$")]
SEALED_KEYS = ("shop.hidden_slot", "shop.hidden_slot_sub")


def half_sealed(run, name, screen, texts, seen_sealed):
    """The SEALED rules of a screen that its description breaks; the faces it shows ("sealed", "revealed") go in
    seen_sealed."""
    failures = []
    sealed_name, sealed_line = (texts.get(key) for key in SEALED_KEYS)
    for rule_run, rule_screen, slot_path in SEALED:
        if (rule_run, rule_screen) != (run, name):
            continue
        texts_of = {}
        for w in screen.seen():
            match = re.search(slot_path[:-1] + r"/(Name|Grade)$", w.path)
            if match and w.kind == "L":
                texts_of.setdefault(match.group(1), {})[match.group(2)] = w.shown_text()
        for slot, parts in sorted(texts_of.items(), key=lambda item: int(item[0])):
            faces = (parts.get("Name") == sealed_name, parts.get("Grade") == sealed_line)
            if faces[0] != faces[1]:
                failures.append("slot %s half sealed: %r over %r" % (slot, parts.get("Name"), parts.get("Grade")))
            seen_sealed.add("sealed" if all(faces) else "revealed")
    return failures


# Captions that stand left of their value, apart from it: by run, the screen, the caption's and the value's
# paths and what they are (German's "Edelsteine" once ran into the gems' number).
LEFT_OF = [
    ("menus", "hub", r"/TopBar/GemsCaption$", r"/TopBar/Gems/Label$", "the gems caption"),
    ("menus", "hub", r"/TopBar/EnergyCaption$", r"/TopBar/EnergyLabel$", "the energy caption"),
]


def run_into(run, name, screen, seen_left_of):
    """The LEFT_OF rules of a screen that its description breaks (one showing both widgets; the rules it shows
    go in seen_left_of)."""
    failures = []
    for k, (rule_run, rule_screen, caption_path, value_path, what) in enumerate(LEFT_OF):
        if (rule_run, rule_screen) != (run, name):
            continue
        captions = [w for w in screen.seen() if re.search(caption_path, w.path)]
        values = [w for w in screen.seen() if re.search(value_path, w.path)]
        if not captions or not values:
            continue
        seen_left_of.add(k)
        if captions[0].rect[2] >= values[0].rect[0]:
            failures.append("%s %r at %s runs into its value %r at %s" % (what, captions[0].shown_text(), ScreenCheck.fmt(captions[0].rect),
                                                                         values[0].shown_text(), ScreenCheck.fmt(values[0].rect)))
    return failures


# Numbers written in another form than the game's one (a decimal point, as its native parts and tables write
# them, in every language of its texts): a decimal comma, one or two digits after it (not a thousands group);
# the class library writes numbers in the user's locale ("0,0%" stood beside English words under a French
# locale, and beside the results' "30.0%" under a German one).
DECIMAL_COMMA = re.compile(r"^[+-]?\d+,\d{1,2}%?$")


def numbers_against(language, screen):
    """The seen labels of a description whose number is written with a decimal comma."""
    return ["a number written in the user's locale beside the %s texts: %s %r" % (language, w.name, w.shown_text())
            for w in screen.seen() if w.kind == "L" and DECIMAL_COMMA.match(w.shown_text())]


# Widgets a run must never show (a tap a window's blocker should have kept from the screen behind it): by run,
# the widget's path and what it is.
NEVER = [
    ("share", r"/MenuPopups/Event\w*Popup/", "the event popups behind the share preview"),
    # The auto mode's locked input has no picture: it once drew an empty box under the SKILLS marker.
    ("versus", r"^BattleUI/AttackLock(/|$)", "a picture of the auto mode's locked input"),
]


# Lines written from fields that a run may leave empty, which must show no empty field (a separator or a
# caption with nothing beside it): by run and the label's path (the title's account line once read
# "Player:  / " for a player who was not signed in).
NO_EMPTY_FIELDS = [
    ("menus", r"^TitleRoot/InfoPanel/Label$"),
]
EMPTY_FIELD = re.compile(r":\s*(/|$)|/\s*$|^\s*/")


def empty_fields(run, screen):
    """The NO_EMPTY_FIELDS rules of a run that a description breaks."""
    failures = []
    for rule_run, path in NO_EMPTY_FIELDS:
        shown = [w for w in screen.seen() if re.search(path, w.path)] if rule_run == run else []
        if shown and EMPTY_FIELD.search(shown[0].shown_text()):
            failures.append("an empty field in %s %r" % (shown[0].name, shown[0].shown_text()))
    return failures


# Text fields that show nothing until the player types: by run, the screen and the field's label's path.
EMPTY_INPUTS = [("code-entry", "code-entry", r"/MenuPopups/CodeEntry/Input/Label$")]


def filled_inputs(run, name, screen):
    """The EMPTY_INPUTS rules of a screen that its description breaks."""
    return ["the field %s shows %r before any typing" % (w.name, w.shown_text())
            for rule_run, rule_screen, path in EMPTY_INPUTS if (rule_run, rule_screen) == (run, name)
            for w in screen.widgets if re.search(path, w.path) and w.shown_text()]


def never_shown(run, screen):
    """The NEVER rules of a run that a description breaks."""
    failures = []
    for rule_run, path, what in NEVER:
        shown = [w for w in screen.seen() if re.search(path, w.path)] if rule_run == run else []
        if shown:
            failures.append("%s shown (%s)" % (what, shown[0].name))
    return failures


# Faults the check finds outside the screens' data, each with its reason and, where it is one shape's, the
# screen (WxH) it shows on: reported as known rather than failed while they stand, and a failure once one is
# gone (so that its entry goes too).
KNOWN = [
]


# Pictures that must be seen on their screen, so that the rules over them are kept (the skills' icons once drew
# nothing, and a long name ran into the draw's grade marker only with a grade of four or more): by run, the
# screen and the picture's path.
SHOWN = [
    # The challenge's pause panel, its quit's caption with it.
    ("challenge", "challenge-pause", r"^BattleUI/PausePanel/Quit/Label$"),
    # The top-bar run's hub (its counts' rules hold there).
    ("top-bar", "hub", r"^MenuUI/MenuRoot/TopBar/Gems/Label$"),
    # The opponent's display beside the bout's title at the bout's end (at 4:3 the title once ran into its plate).
    ("versus-end", "bout-end", r"^BattleUI/VersusGauge/OpponentDisplay/Frame$"),
    ("hub-detail", "item-detail", r"/MenuPopups/ItemDetail/Body/Skills/Skill1/Icon$"),
    ("hub-detail", "item-detail", r"/MenuPopups/ItemDetail/Body/LockButton/Icon$"),
    ("hub-draw", "draw", r"/ShopWindow/SingleDrawPanel/Slot/Marker$"),
    # The grid's first slot (the seed's epic armour) framed over its tile, the last one's sealed face.
    ("hub-grid", "grid", r"/ShopWindow/MultiDrawPanel/Slot1/Frame$"),
    ("hub-grid", "grid-reveal", r"/ShopWindow/MultiDrawPanel/Slot12/Icon$"),
    # The purchase's notice with the shop window open (the rule of notices over buttons holds it there).
    ("offers", "shop", r"^SceneFlow/OverlayRoot/Toast/Label$"),
    # The sale's question in its own window, over the inventory and over the item detail.
    ("hub-sell", "sell-question-marked", r"^MenuUI/MenuPopups/PopupE/Back$"),
    ("hub-sell", "sell-question-one", r"^MenuUI/MenuPopups/PopupE/Back$"),
]


# The screen a run's last description shows, every window it opened closed by its own buttons: by run (the
# menus run's last window, the material stack's popup, once had no close button: the taps after it, on the
# inventory's tabs and close, met its blocker; the challenge's second pause once showed the pause panel where its
# resume had slid it, out of the screen, so its quit met the battle).
ENDS_ON = {"menus": "hub", "tutorial-windows": "hub", "hub-grid": "grid-equipped", "hub-sell": "hub", "challenge": "hub"}


# Runs that show the scene flow's notice (a line that goes by itself) on a screen at least once, so that the rule
# of notices over buttons and labels is kept there: by run and what the notice tells. (The hub's notice once
# covered CHALLENGE at 16:9.)
NOTICE_SHOWN = [
    ("offers", "an offer's items in the inventory, on the hub"),
    ("results", "the bought pick box's reward, on the results"),
    ("hub-sell", "the refused sale of the worn sword and the blade's sale, over the inventory"),
]
NOTICE_LABEL = r"^SceneFlow/OverlayRoot/Toast/Label$"


# Pictures that show whole wherever their screen is seen, on every shape of screen (the check's own rules take
# only labels and touch targets to the screen's edges): by run, the screen and the widget's path. The battle's
# portrait and its two bars, left of the HUD, and the potion button once stood at fixed places from the
# 16:9 screen's left edge, so a 4:3 screen cut them off; the versus gauge of the opponent, its mirror from
# the right edge, too.
WHOLE = [
    ("battle", "battle", r"^BattleUI/Portrait$"),
    ("battle", "battle", r"^BattleUI/HpBar$"),
    ("battle", "battle", r"^BattleUI/SpBar$"),
    ("battle", "battle", r"^BattleUI/HUD/Potion$"),
    ("versus", "versus", r"^BattleUI/VersusGauge/Frame$"),
    # The matchup panel's portraits at a bout's end (at 4:3 they stood at a 16:9 screen's places from the
    # middle: the left one wholly off the screen, the right one half).
    ("versus-end", "bout-end", r"^BattleUI/BoutScoreAnchor/BoutScore/LeftPortrait/Face$"),
    ("versus-end", "bout-end", r"^BattleUI/BoutScoreAnchor/BoutScore/RightPortrait/Face$"),
    # The result's stars while the pick boxes show, the result panel at its highest (they once stood past
    # the screen's top edge there).
    ("results", "pick-boxes", r"^BattleUI/ResultPanel/Star[123]$"),
    # The item slots' window (once 860 points wide, cut at a 4:3 screen's 852-point sides).
    ("results", "item-slots", r"^BattleUI/ResultPanel/ItemSlots/Back$"),
    ("drops", "item-slots", r"^BattleUI/ResultPanel/ItemSlots/Back$"),
    ("guided", "item-slots", r"^BattleUI/ResultPanel/ItemSlots/Back$"),
]


# Widgets that must stand apart wherever their screen shows both, by more than APART_PIXELS on one side (the check's
# overlap rules pass what touches by less than a pixel and a half): by run, the screen, the two widgets' paths and
# what they are. The versus start's "FIGHT!" once touched the opponent's plate under the versus gauge at 4:3, by
# three UI units; below the plate it must keep clear of the stage's title too.
APART = [
    ("versus", "versus", r"^BattleUI/BannerLabel$", r"^BattleUI/VersusGauge/OpponentDisplay/Frame$", "the banner and the opponent's plate"),
    ("versus", "versus", r"^BattleUI/BannerLabel$", r"^BattleUI/VersusGauge/OpponentDisplay/NameTag/Label$", "the banner and the plate's VS"),
    ("versus", "versus", r"^BattleUI/BannerLabel$", r"^BattleUI/CentreTitle$", "the banner and the stage's title"),
    # The stage screen's TIMED button between the map's frame and VERSUS (it once ran into the frame).
    ("stages", "stage-map", r"^StageUI/StageMap/TimedButton$", r"^StageUI/StageMap/World01/Fade/Backdrop$", "TIMED and the map's frame"),
    ("stages", "stage-map", r"^StageUI/StageMap/TimedButton$", r"^StageUI/StageMap/VersusButton$", "TIMED and VERSUS"),
]
APART_PIXELS = 2


def too_near(run, name, screen, seen_apart):
    """The APART rules of a screen that its description breaks (one showing both widgets with a text or a picture;
    the rules it shows go in seen_apart)."""
    failures = []
    for k, (rule_run, rule_screen, path_a, path_b, what) in enumerate(APART):
        if (rule_run, rule_screen) != (run, name):
            continue
        a = [w for w in screen.onscreen() if re.search(path_a, w.path) and (w.kind != "L" or w.shown_text())]
        b = [w for w in screen.onscreen() if re.search(path_b, w.path) and (w.kind != "L" or w.shown_text())]
        if not a or not b:
            continue
        seen_apart.add(k)
        ra, rb = a[0].rect, b[0].rect
        gap = max(rb[0] - ra[2], ra[0] - rb[2], rb[1] - ra[3], ra[1] - rb[3])
        if gap <= APART_PIXELS:
            failures.append("%s stand %.1f pixels apart: %s %r at %s, %s at %s" % (
                what, gap, a[0].name, a[0].shown_text(), ScreenCheck.fmt(ra), b[0].name, ScreenCheck.fmt(rb)))
    return failures


# Widgets a window covers whole while it shows, so that nothing of them peeks out beside it: by run, the
# screen, the widget's path and what it is (the result's exits and their captions once showed below the
# item slots' window).
COVERED = [
    ("results", "item-slots", r"^BattleUI/ResultPanel/(Menu|Retry|Next)Button(/|$)", "the result's exits"),
    ("drops", "item-slots", r"^BattleUI/ResultPanel/(Menu|Retry|Next)Button(/|$)", "the result's exits"),
]


def not_covered(run, name, screen):
    """The COVERED rules of a screen that its description breaks."""
    failures = []
    for rule_run, rule_screen, path, what in COVERED:
        if (rule_run, rule_screen) != (run, name):
            continue
        shown = [w for w in screen.seen() if re.search(path, w.path)]
        if shown:
            failures.append("%s not covered: %s at %s" % (what, shown[0].name, ScreenCheck.fmt(shown[0].rect)))
    return failures


def cut_off(run, name, screen, seen_whole):
    """The WHOLE rules of a screen that its description breaks (a widget wholly off the screen is one the game
    keeps out of view, as the HUD above the screen in the battle's opening); the rules whose widget it shows
    go in seen_whole."""
    failures = []
    whole = (0, 0, screen.width, screen.height)
    for k, (rule_run, rule_screen, path) in enumerate(WHOLE):
        if (rule_run, rule_screen) != (run, name):
            continue
        for w in (w for w in screen.onscreen() if re.search(path, w.path)):
            seen_whole.add(k)
            if not ScreenCheck.contains(whole, w.rect):
                failures.append("cut by the screen's edge: %s at %s" % (w.name, ScreenCheck.fmt(w.rect)))
    return failures


def name_screen(run, screen):
    for name, patterns in SCREENS.get(run, []):
        patterns = patterns if isinstance(patterns, tuple) else (patterns,)
        if all(any(re.search(pattern, w.path) for w in screen.seen()) for pattern in patterns):
            return name
    return screen.level.lower()


class FrameCheckArgs:
    """What a frame check built on these runs hands play(): the player, the data folders and its work folder."""


def frame_check_args(argv, screen=(1136, 640), scale="0.5", without_backing=""):
    """The arguments of a frame check's command line (player, data, test data, work folder), its work folder made
    anew, for play() at the given screen."""
    args = FrameCheckArgs()
    args.player, args.data, args.test_data, args.work = argv[1:5]
    args.screen, args.scale, args.without_backing, args.language = screen, scale, without_backing, "en"
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    return args


def play_menus(args, checker):
    """The screen check's "menus" run in English, whose save the other runs start from: 0 when it ran, 77 when there
    is no OpenGL ES context (said), else 1 (said, with the checker's name)."""
    make, prefs, overlay, after_menus = RUNS["menus"]
    status, _ = play(args, "menus", make("en"), prefs, overlay, after_menus, os.path.join(args.work, "menus"), None)
    if status == 77:
        print("%s: no OpenGL ES context here: skipped" % checker)
        return 77
    if status != 0:
        print("%s: the menus run ended with status %d" % (checker, status))
        return 1
    return 0


def play(args, run, steps, prefs, overlay, after_menus, folder, png):
    """One run of the player in a bundle and home of its own; its status (77: no OpenGL ES context) and log."""
    shutil.rmtree(folder, ignore_errors=True)
    bundle, home = os.path.join(folder, "bundle"), os.path.join(folder, "home")
    link_data(args.data, os.path.join(bundle, "Data"))
    if overlay:
        overlay_data(args.test_data, os.path.join(bundle, "Data"))
    os.makedirs(os.path.join(home, "Library", "Preferences"))
    store = os.path.join(home, "Library", "Preferences", "com.vorna.player.defaults")
    if after_menus:
        shutil.copy(os.path.join(args.work, "menus", "home", "Library", "Preferences", "com.vorna.player.defaults"), store)
    with open(store, "a") as f:
        f.write("i\ttest.ScreenProbe\t20\n" + prefs)
        if args.without_backing:
            f.write("s\ttest.ScreenProbeHide\t%s\n" % args.without_backing)
    if run in CHECKED_VALUES:
        sys.path.insert(0, os.path.join(HERE, "demos"))
        from checked_save import salt_keys, write_prefs  # noqa: E402
        root = os.path.dirname(os.path.dirname(HERE))
        write_prefs(store, CHECKED_VALUES[run], salt_keys(os.path.join(root, "scripts", "game", "state", "GameStateKeys.h")))
    env = dict(os.environ, VORNA_BUNDLE_PATH=bundle, VORNA_HOME=home, VORNA_LANGUAGES="xx",
               VORNA_HEADLESS_CLOCK="virtual", VORNA_HEADLESS_SCREEN="%dx%d@%s" % (args.screen + (getattr(args, "scale", "0.5"),)),
               VORNA_HEADLESS_DRAW_EVERY=str(RUNS[run][4] if len(RUNS.get(run, ())) > 4 else 60),
               VORNA_HEADLESS_SCRIPT=script_of(steps, args.screen) + " terminate",
               # The test's shader cache where it names one (its other sessions share it), else none.
               MESA_SHADER_CACHE_DISABLE=os.environ.get("MESA_SHADER_CACHE_DISABLE", "true"))
    for key in ("VORNA_PLATFORM", "VORNA_SCREENSHOT", "VORNA_FIRST_LEVEL", "VORNA_GFX", "VORNA_HEADLESS_PNG"):
        env.pop(key, None)
    if png:
        env["VORNA_HEADLESS_PNG"] = png
    env.update(RUN_ENVIRONMENT.get(run, {}))
    locale = getattr(args, "locale", "")
    if locale:
        env.update(LANG=locale, LC_ALL=locale)
    result = subprocess.run([args.player], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
    log = result.stdout.decode("utf-8", "replace")
    with open(os.path.join(folder, "player.log"), "w") as f:
        f.write(log)
    if not re.search(r"Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device", log):
        return 77, log
    return result.returncode, log


# Settings of a run's player beyond the common ones.
RUN_ENVIRONMENT = {"hub-draw": {"VORNA_DRAW_SEED": str(DRAW_SEED)}, "hub-grid": {"VORNA_DRAW_SEED": str(DRAW_SEED)},
                   "code-entry": {"VORNA_GAME_CENTER_PLAYER": "local-player:Player"}}


# Runs whose screens repeat another run's screen names (the item slots, the item detail, the draw): their
# pictures are named with the run in front, so that they keep the first run's pictures.
SHOTS_BY_RUN = {"guided", "hub-detail", "hub-sell", "item-info", "hub-draw", "hub-grid", "cap-raise", "cap-short"}


def take_shots(args, run, steps, prefs, overlay, after_menus, folder):
    """Each named step's screen: the run up to that step's end, its last frame as a palette PNG."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools"))
    import screenshots  # noqa: E402  (its palette PNG writer)
    sys.path.insert(0, os.path.join(HERE, "demos"))
    from png import decode_png  # noqa: E402
    os.makedirs(args.shots, exist_ok=True)
    for i, (name, _) in enumerate(steps):
        if not name:
            continue
        frame = os.path.join(folder + "-shot", "frame.png")
        status, _ = play(args, run, steps[:i + 1] + [("", "ticks:8")], prefs, overlay, after_menus, folder + "-shot", frame)
        if status != 0 or not os.path.exists(frame):
            print("ScreenCheckSession: no frame of %s (status %d)" % (name, status))
            continue
        width, height, channels, rows = decode_png(frame)
        palette, indices = screenshots.quantize(rows, channels)
        out = os.path.join(args.shots, "%s%s-%s.png" % (run + "-" if run in SHOTS_BY_RUN else "", name, args.language))
        screenshots.write_palette_png(out, palette, indices)
        print("ScreenCheckSession: %s (%d colours, %d bytes)" % (out, len(palette), os.path.getsize(out)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("player")
    parser.add_argument("data")
    parser.add_argument("test_data")
    parser.add_argument("work")
    parser.add_argument("language", choices=sorted(LANGUAGE_BUTTON))
    parser.add_argument("--runs", default="menus,tutorial-windows,battle,results,drops,guided,revive,versus,versus-lines,versus-end,versus-gold,challenge,offers,hub-detail,"
                                          "hub-draw,hub-grid,stat-reset,code-entry,top-bar,facility,workshop,flow-pause,share")
    parser.add_argument("--shots", default="")
    parser.add_argument("--screen", default="1136x640", type=lambda v: tuple(int(n) for n in v.split("x")),
                        help="the screen in points (WxH); taps are moved to the same points of the UI")
    parser.add_argument("--without-backing", default="")
    parser.add_argument("--expect-failure", default="",
                        help="pass only when the check fails and one of its failures matches this pattern")
    parser.add_argument("--report", action="store_true", help="print every description's screen and widgets count")
    parser.add_argument("--locale", default="",
                        help="the user's locale the player runs under (LANG and LC_ALL), as fr_FR.UTF-8; the texts' "
                             "language is still the one chosen on the language panel")
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    failures, seen_screens, described = [], {}, {}
    texts = text_table(args.language)
    for run in args.runs.split(","):
        make, prefs, overlay, after_menus = RUNS[run][:4]
        folder = os.path.join(args.work, run)
        status, log = play(args, run, make(args.language), prefs, overlay, after_menus, folder, None)
        if status == 77:
            print("ScreenCheckSession: no OpenGL ES context here: skipped")
            return 77
        if status != 0:
            failures.append("%s: the player ended with status %d" % (run, status))
            continue
        if args.shots:
            take_shots(args, run, make(args.language), prefs, overlay, after_menus, folder)
        if run in EVERY_LOOK:
            rule, marker, what = EVERY_LOOK[run]
            shown, reported = 0, set()
            for screen in ScreenCheck.parse(log):
                shown += any(marker.search(w.panel) for w in screen.onscreen())
                for p in rule(screen):
                    key = re.sub(r"\d", "0", p)
                    if key not in reported:
                        reported.add(key)
                        failures.append("%s %s, %s: %s" % (run, args.language, screen.name, p))
            seen_screens.setdefault(run, []).append("%d looks with %s" % (shown, what))
            if not shown:
                failures.append("%s %s: %s was never seen" % (run, args.language, what))
            continue
        reported = set()
        seen_near = set()
        seen_whole = set()
        seen_apart = set()
        seen_left_of = set()
        seen_localized = set()
        seen_sealed = set()
        for screen, problems in ScreenCheck.check_log(log):
            name = name_screen(run, screen)
            seen_screens.setdefault(run, []).append(name)
            described.setdefault(run, []).append((name, screen))
            if args.report:
                print("%s %s: %s, %d widgets, %d failures" % (run, args.language, name, len(screen.widgets), len(problems)))
            for p in (problems + misplaced(run, name, screen) + crowded(run, name, screen) + small_counts(run, name, screen) + filled_inputs(run, name, screen) + named_apart(run, name, screen) + uncaptioned(run, name, screen)
                      + cut_off(run, name, screen, seen_whole) + not_covered(run, name, screen) + too_near(run, name, screen, seen_apart)
                      + far_apart(run, screen, seen_near) + never_shown(run, screen) + empty_fields(run, screen)
                      + unlocalized(run, name, screen, texts, seen_localized) + named_otherwise(run, screen)
                      + half_sealed(run, name, screen, texts, seen_sealed)
                      + run_into(run, name, screen, seen_left_of) + not_in_capitals(run, name, screen)
                      + numbers_against(args.language, screen)):
                key = (name, re.sub(r"\d", "0", p))
                if key in reported:
                    continue
                reported.add(key)
                failures.append("%s %s, screen %s (%s): %s" % (run, args.language, name, screen.name, p))
        # The settled looks are sparse (one in test.ScreenProbe frames), so not every tag's page is described;
        # a run of such rules shows at least one of them.
        rules = [k for k, rule in enumerate(NEAR) if rule[0] == run]
        if rules and not seen_near:
            failures.append("%s %s: none of %s was seen" % (run, args.language, ", ".join(NEAR[k][3] for k in rules)))
        for k, (rule_run, rule_screen, path, _, *_) in enumerate(LOCALIZED):
            if rule_run == run and rule_screen in seen_screens.get(run, []) and k not in seen_localized:
                failures.append("%s %s: the label %s was never seen on the screen %s" % (run, args.language, path, rule_screen))
        for rule_run, rule_screen, _ in SEALED:
            if rule_run == run and seen_sealed != {"sealed", "revealed"}:
                failures.append("%s %s: the screen %s never showed a sealed slot beside a revealed one (%s)" % (
                    run, args.language, rule_screen, ", ".join(sorted(seen_sealed)) or "no slot"))
        for k, (rule_run, rule_screen, _, _, what) in enumerate(LEFT_OF):
            if rule_run == run and k not in seen_left_of:
                failures.append("%s %s: %s was never seen with its value on the screen %s" % (run, args.language, what, rule_screen))
        for rule_run, rule_screen, path in SHOWN:
            if rule_run == run and not any(re.search(path, w.path) for name, screen in described.get(run, [])
                                           if name == rule_screen for w in screen.seen()):
                failures.append("%s %s: %s was never seen on the screen %s" % (run, args.language, path, rule_screen))
        if run in ENDS_ON and seen_screens.get(run) and seen_screens[run][-1] != ENDS_ON[run]:
            failures.append("%s %s: the run ends on the screen %s, not %s" % (run, args.language, seen_screens[run][-1], ENDS_ON[run]))
        for rule_run, what in NOTICE_SHOWN:
            if rule_run == run and not any(re.search(NOTICE_LABEL, w.path) and w.shown_text() for _, screen in described.get(run, [])
                                           for w in screen.seen()):
                failures.append("%s %s: the notice (%s) was never seen" % (run, args.language, what))
        for k, (rule_run, rule_screen, _, _, what) in enumerate(APART):
            if rule_run == run and k not in seen_apart:
                failures.append("%s %s: %s were never seen together on the screen %s" % (run, args.language, what, rule_screen))
        for k, (rule_run, rule_screen, path) in enumerate(WHOLE):
            if rule_run == run and k not in seen_whole:
                failures.append("%s %s: %s was never on the screen %s" % (run, args.language, path, rule_screen))
        for name, _ in SCREENS.get(run, []):
            if name not in seen_screens.get(run, []):
                failures.append("%s %s: the screen %s was not seen" % (run, args.language, name))
    known = [entry + (None,) * (4 - len(entry)) for entry in KNOWN]
    shape = "%dx%d" % args.screen
    known_seen = set()
    kept = []
    for f in failures:
        match = [k for k, (_, pattern, _, only) in enumerate(known) if re.search(pattern, f) and only in (None, shape)]
        if match:
            known_seen.add(match[0])
            print("ScreenCheckSession: known (%s): %s" % (known[match[0]][2], f))
        else:
            kept.append(f)
    failures = kept
    if not args.without_backing:
        for k, (run, pattern, reason, only) in enumerate(known):
            if run in args.runs.split(",") and only in (None, shape) and k not in known_seen:
                failures.append("the known fault %r (%s) is gone: its entry goes too" % (pattern, reason))
    for f in failures:
        print("ScreenCheckSession: " + f)
    if args.expect_failure:
        matched = [f for f in failures if re.search(args.expect_failure, f)]
        print("ScreenCheckSession: %d failures match %r, as expected without %s" % (len(matched), args.expect_failure, args.without_backing))
        return 0 if matched else 1
    print("ScreenCheckSession: %s: %d runs, screens %s; %d failures" % (
        args.language, len(args.runs.split(",")), ", ".join("%s: %s" % (r, " ".join(dict.fromkeys(s))) for r, s in seen_screens.items()), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
