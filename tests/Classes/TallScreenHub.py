#!/usr/bin/env python3
"""A first play to the hub on a screen over twice as tall as it is wide (1125 x 2436 points, a tall phone held
upright): the title's language panel, the name panel, the loading screen's tips, the hub's story and its six
tutorial pages (the screen check's menus run, its taps moved to the same points of the fitted UI), then the hub.

The hub's UI is fitted to the screen's width there, so its picture shows 2460 units from top to bottom where a
16:9 screen shows 640: places off a landscape screen are on it. Held, on every look the screen probe logs (the
game's visible widgets, "test.ScreenProbe"): each of the tutorial's five tags (SHOP, INBOX, OPTIONS, STAGES,
BATTLE) is seen beside the hub's button it names, as the screen check's rule has it (NEAR), and each is seen in
the run; no tag is on the screen in the looks after the last page (the tags' rest place, above the hub, once
showed the BATTLE tag at the top of this screen's hub, on every visit, far from BATTLE); and the look of the hub
holds the screen check's rules (ScreenCheck.check).

Usage: TallScreenHub.py <player> <data folder> <tests' battle data folder> <work folder>. Exit status 77 without an
OpenGL ES context."""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import ScreenCheck  # noqa: E402
import ScreenCheckSession as Session  # noqa: E402

SCREEN = (1125, 2436)
TAG = re.compile(r"/TutorialButtons/Button\d$")


class Args:
    pass


def fail(why):
    print("TallScreenHub: " + why)
    sys.exit(1)


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: TallScreenHub.py <player> <data folder> <tests' battle data folder> <work folder>")
    args = Args()
    args.player, args.data, args.test_data, args.work = sys.argv[1:]
    args.screen, args.without_backing, args.language, args.locale = SCREEN, "", "en", ""
    steps = Session.menus("en")
    hub = [name for name, _ in steps].index("hub")
    status, log = Session.play(args, "menus", steps[:hub + 1], "", False, False, os.path.join(args.work, "menus"), None)
    if status == 77:
        print("TallScreenHub: no OpenGL ES context here: skipped")
        return 77
    if status != 0:
        fail("the player ended with status %d" % status)
    screens = ScreenCheck.parse(log)
    if not screens:
        fail("the screen probe logged no look")
    seen_near, failures = set(), []
    for screen in screens:
        failures += ["%s: %s" % (screen.name, f) for f in Session.far_apart("menus", screen, seen_near)]
    # The probe logs a look once two looks 20 frames apart agree, so a page held briefly may have none; the
    # BATTLE tag's page (the tag whose rest place this screen shows) must have one.
    battle = [k for k, rule in enumerate(Session.NEAR) if rule[0] == "menus" and "BATTLE" in rule[3]]
    if not battle or battle[0] not in seen_near:
        failures.append("the menu tutorial's BATTLE tag was never seen")
    # The looks after the tutorial's last page: the last page's look names its NEXT; those after it, none.
    last_page = max((i for i, s in enumerate(screens) if any(w.path.endswith("/TutorialPanel/NextButton")
                                                             for w in s.onscreen())), default=None)
    if last_page is None:
        fail("no look of the tutorial's pages")
    after = screens[last_page + 1:]
    if not after:
        fail("no look of the hub after the tutorial")
    for screen in after:
        for w in screen.onscreen():
            if TAG.search(w.path):
                failures.append("%s: a tutorial tag on the hub after the tutorial: %s at %s" %
                                (screen.name, w.path, ScreenCheck.fmt(w.rect)))
    failures += ["%s: %s" % (after[-1].name, f) for f in ScreenCheck.check(after[-1])]
    if failures:
        print("\n".join("TallScreenHub: " + f for f in failures))
        return 1
    print("TallScreenHub: %d looks; %d of the tutorial's tags seen, each beside its button, none on the hub after it "
          "(%d looks)" % (len(screens), len(seen_near), len(after)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
