#!/usr/bin/env bash
# The hub's item actions in the player, headless on the virtual clock at one pixel a UI unit (the UI's origin
# at the screen's centre (568, 320)), on a prepared save: three weapons in the first table (1: Short Sword
# 1 at level 3, equipped in slot 1, with its first option 5; 2: Rune Blade 3 at level 0; 3: Short Sword
# 1 at level 3), 1000 gold, 200 gems, level 45. From the title's START the hub opens (no story: the
# first one is told), the character panel's inventory button ((251, 498) on the screen) shows the inventory
# and the equipment, the second tab and then the first build the weapons' list (entries at (642, 240),
# (762, 240), (882, 240) on the screen, in the columns under the tabs: rows 1, 2, 3),
# and a tap on an entry opens its detail (the body at x 224 beside the comparison for an item that is not
# equipped, at x 0 for the equipped one). Cases:
#   compare   the Rune Blade's detail: the comparison side (its backing (0.22, 0.16, 0.10)) shows the
#             equipped Short Sword, its empty marker hidden; the body's Lock and "More +" stand on button
#             faces (beside their captions, off the window's backing (0.12, 0.13, 0.24)) as Upgrade and
#             Sell do; nothing in the save changes.
#   compare-empty  the accessories' tab ((878, 138)) and a ruby ring's detail (no accessory worn): the comparison
#             side shows its empty marker alone, a plate with its caption over the whole side (once the layout's
#             white squares and "-" placeholders showed beside a small box); nothing in the save changes.
#   lock      the Rune Blade's "More +" ((60, 0) in the body: (628, 320)) and then its Lock ((59, -150):
#             (627, 470)) tapped, each at the edge of its face, away from its caption: row 2 locked ("On"),
#             nothing else changes (before the faces Lock took taps only near its middle and "More +" none).
#   locked-sell  the lock case, then the detail's Sell ((957, 471)) and the confirmation's OK's place
#             ((468, 380)) tapped twice: the locked row is not sold (row 2 locked, the gold as prepared, no sale
#             logged) and the refusal stands under the detail (it was once sold for 1045 gold).
#   upgrade   the Rune Blade upgraded, its button tapped twice 4 ticks apart: 14 gold (base 14 x (0 + 1))
#             paid once (986), row 2's level 1.
#   transfer  the Short Sword's upgrade moved (MOVE, the one candidate row 2, its preview's TRANSFER, the
#             confirmation's button tapped twice): 70 gems paid once (130), row 1's level and steps cleared
#             ("0"), row 2 at level 3 with 0 steps ((3 - 60) / 5 is below 0), slot 1's level 0; the log
#             names the steps.
#   reroll    the Short Sword's options re-rolled from the information popup (its button tapped twice),
#             the new ones accepted after the reveal: 50 gems paid once (150); only row 1's option columns
#             change, each drawn option within its range and the others "0".
#   equip     the Rune Blade equipped (its button tapped twice): row 2 on and first in the table, row 1
#             off, slot 1 holds item 3 of row 2 at level 0.
#   details   the inventory's DETAILS button ((-150, -250) under the inventory: (668, 570)), its face
#             (0.30, 0.45, 0.62) beside its caption: the character's stats in full (frame 424, as open.png),
#             the sub-panel raised with the summary under the top bar and the stats' backing
#             (0.14, 0.20, 0.40) from 185 to 599 over the character panel's buttons, its "Character" caption
#             and stat labels on it, nothing of the sub-panel above the top bar (the clear colour
#             (0.06, 0.10, 0.12) over its rows 0-3); the button again: the stats gone, the character panel's frame
#             (0.20, 0.30, 0.55) where their backing stood; nothing in the save changes.
#   back-key  the back key (keyboard:escape) with the inventory open: the inventory closes (its first tab gone)
#             and no quit question shows; back-key-twice: a second back key on the bare hub asks to quit.
#   shop-over the top bar's Shop ((388, 35)) with the inventory open: the inventory closes (the clear colour
#             beside and below the window where its panel stood) and the shop's window stands whole over the hub (the inventory's panel (depth 15) and the side panels (13) drew over the
#             popup root's windows (10)).
#   crowded   thirty weapons (more than the list area holds): the entries in four columns under the four
#             tabs (centres 638, 758, 878, 998 on the screen, 110 wide) and rows at 220, 340, 460; the
#             fourth row cut at the list area's bottom (535) above the detail and sell buttons, nothing of
#             an entry right of the fourth column or below the cut; nothing in the save changes.
#   dragged   the same thirty, then two drags up from the fourth row, the first on the first column's
#             entry, the second between the first two columns (on the list area's own target), past the
#             list's end (eight rows: 584 units to scroll, 450 dragged each time): the list scrolls (its
#             entries and its area hand the drag to the scroll view) and springs back to its end, where the
#             last row, entries 29 and 30 in the first two columns and nothing in the other two, stands whole
#             from 421 to 531 on the screen (its bottom at the list area's, 535, less the clip's softness),
#             the seventh row 10 above it, nothing below the area.
#   transfer-dragged  thirty weapons at level 0 but the first (equipped, level 3): its MOVE lists the 29 others
#             (eight rows, the last holding one entry) in the transfer's target list (rows at 170, 290, 410 on
#             the screen, columns at 388 .. 748); two drags up on the third row, on an entry and then between
#             two (x 448), the second past the end: the last row from 401 to 511 (the area's bottom, 525,
#             less the softness), entry 29 alone in it; under the list the close button with its caption.
#   stage-dragged  the thirty weapons in the stage screen's owned-item list (the hub's STAGES, the screen's
#             Items: rows 70 apart, six in the list area from 108 to 520, 1694 units to scroll): four drags
#             up of 390 on the list (on rows or between them), the last past the end: the thirtieth row (a
#             Rune Blade at level 0, no level caption) from 456 to 516 (the area's bottom less the
#             softness), the twenty-ninth (+4) ending 10 above it.
#   options-over-shop  the top bar's Shop ((388, 35)), then its Options ((1088, 35)) and the options' music switch
#             ((-200, 180): (368, 140), where the shop's window lay): the shop closes as the options open (its
#             window's backdrop gone from the frame), and the music switch takes the tap: the music is off in
#             the save ("SoundOffA" 1); once the shop's window took the options' taps.
#   options-over-inventory  the inventory open, then the top bar's Options: the inventory closes first (its
#             first tab gone from the frame) and the options' window stands over the hub; nothing in the save
#             changes.
#   hero-kind, hero-kind-twice  the hub's hero-kind switch ((-420, -305): (148, 625)) tapped once or twice,
#             on a screen of 1136 x 640 points at half a pixel a point (where the two captions print within
#             two pixels of each other): the last look of the screen shows "HERO: CHARGE" with 1 saved
#             (Charge, which the battle reads), or "HERO: INSTANT" with 0; a second run on the save shows the
#             saved kind's caption from the start.
#   stat-reset  the shop panel's stat reset ((380, -72): (948, 392)) for 30 gems: its two columns, slid apart,
#             stand on windows of their own over the hub dimmed by the popup's shade, the screen's rules holding
#             on them (the hub once showed through their lines, the gains over the next column's captions).
#   details-layout-en, -de, details-layout-4x3-en, -de  DETAILS in English or German, on 1136 x 640 or
#             852 x 640 (the hub fitted to the width, bands above and below): the screen check's rules hold on
#             the raised stats (once the summary lay over the event button and the level line above the
#             screen), the event button covered by the stats' plate (its colour where the button stood), the
#             level line hidden under the top bar.
# After each the save holds exactly that change: every other key, row and column as prepared (the
# timers' dates, the visit count and the session's connection record aside), each changed checked value
# with its checksum. Usage: HubItemSession.sh <player> <data folder> <work folder> <case>. Exit status 77
# (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
player="$1" data="$2" work="$3" case="$4"
bundle="$work/bundle" home="$work/home" log="$work/player.log"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
keys="$here/../../scripts/game/state/GameStateKeys.h"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
screen=1136x640@1
case "$case" in
  details-layout-4x3-*) screen=852x640@1 ;;
  hero-kind*) screen=1136x640@0.5 ;;
esac
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=$screen MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { tail -n 30 "$log"; echo "HubItemSession ($case): $1"; exit 1; }

# A first start writes the new game's save; the prepared values go over it.
VORNA_HEADLESS_SCRIPT="launch active ticks:60 terminate" timeout 60 "$player" >"$log" 2>&1 || fail "the first start failed"
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log"; then
  echo "HubItemSession: no OpenGL ES context here: skipped"
  exit 77
fi
[ -f "$prefs" ] || fail "the first start wrote no save"
python3 - "$prefs" "$keys" "$here/demos" "$case" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import salt_keys, write_prefs
def row(serial, state, item, level, opt1):
    opts = " ".join('Opt%d="%s"' % (k, opt1 if k == 1 else "0") for k in range(1, 24))
    return ('<Row Serial="%d" State="%s" Item="%d" Category="1" CounterA="%d" CounterB="0" %s Socket1="101" Socket2="0" '
            'Socket3="0" Socket4="0" Mark="Off" />' % (serial, state, item, level, opts))
crowded = sys.argv[4] in ("crowded", "dragged", "transfer-dragged", "stage-dragged")
# The transfer's targets are the weapons at level 0.
level = (lambda k: 3 if k == 1 else 0) if sys.argv[4] == "transfer-dragged" else (lambda k: k % 5)
rows = "".join(row(k, "On" if k == 1 else "Off", 1 if k % 2 else 3, level(k), "1") for k in range(1, 31))
case = sys.argv[4]
write_prefs(sys.argv[1], {
    "Language": ("s", "German" if case.endswith("-de") else "English"),
    # The live UI's description, a look each time the screen settles (ScreenCheck.py).
    "test.ScreenProbe": ("i", "20"), "gs.PlayerName": ("c", "Player"), "gs.IntA": ("ci", "1"), "gs.ModeValueA0": ("ci", "1"),
    "flow.Step": ("s", "flow.StepA"), "flow.Text": ("s", "Hero"),
    "gs.Gold0": ("ci", "1000"), "gs.Gems": ("ci", "200"), "gs.Experience0": ("ci", "200000"),
    "gs.Table1": ("c", "<Rows>" + (rows if crowded else row(1, "On", 1, 3, "5") + row(2, "Off", 3, 0, "7") + row(3, "Off", 1, 3, "2")) + "</Rows>"),
    # A ruby ring (category 4, the accessories' table), which no slot holds.
    "gs.Table3": ("c", "<Rows>" + row(1, "Off", 301, 0, "3").replace('Category="1"', 'Category="4"') + "</Rows>"),
    "gs.Table4": ("c", '<Rows><Row Slot="1" State="On" Item="1" Owned="1" CounterA="3" CounterB="0" /><Row Slot="3" State="On" '
                       'Item="201" Owned="1" CounterA="0" CounterB="0" /><Row Slot="6" State="On" Item="202" Owned="2" '
                       'CounterA="0" CounterB="0" /></Rows>'),
}, salt_keys(sys.argv[2]))
PYTHON
cp "$prefs" "$work/prepared.defaults"

tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
# On a screen of 852 x 640 the hub is fitted to the width: the UI's points of the 1136 x 640 taps moved there.
case "$case" in
  details-layout-4x3-*)
    tap() { echo "touch:began:$1:$((426 + ($2 - 568) * 3 / 4)):$((320 + ($3 - 320) * 3 / 4)) ticks:2 touch:ended:$1:$((426 + ($2 - 568) * 3 / 4)):$((320 + ($3 - 320) * 3 / 4))"; } ;;
esac
# START, the hub's entrance, ITEMS, the second tab, the first tab.
open="launch active ticks:300 $(tap 1 568 440) ticks:400 $(tap 2 251 498) ticks:40 $(tap 3 758 138) ticks:20 $(tap 4 638 138) ticks:30"
double() { echo "$(tap $1 $3 $4) ticks:4 $(tap $2 $3 $4)"; }
# drag <id> <x> <from y> <to y>: a touch moved in fifteen steps of two ticks and let go.
drag() {
  local d="touch:began:$1:$2:$3 ticks:2" k
  for k in $(seq 15); do d="$d touch:moved:$1:$2:$(($3 + ($4 - $3) * k / 15)) ticks:2"; done
  echo "$d touch:ended:$1:$2:$4"
}
case "$case" in
  compare) script="$open $(tap 5 762 240) ticks:40" ;;
  compare-empty) script="$open $(tap 5 878 138) ticks:30 $(tap 6 642 240) ticks:40" ;;
  upgrade) script="$open $(tap 5 762 240) ticks:30 $(double 6 7 737 470) ticks:60" ;;
  lock) script="$open $(tap 5 762 240) ticks:30 $(tap 6 618 336) ticks:40 $(tap 7 574 494) ticks:60" ;;
  locked-sell) script="$open $(tap 5 762 240) ticks:30 $(tap 6 618 336) ticks:40 $(tap 7 574 494) ticks:60 $(tap 8 957 471) ticks:15 $(double 9 10 468 380) ticks:10" ;;
  transfer) script="$open $(tap 5 642 240) ticks:30 $(tap 6 458 540) ticks:30 $(tap 7 388 170) ticks:30 $(tap 8 438 550) ticks:30 $(double 9 10 438 550) ticks:60" ;;
  reroll) script="$open $(tap 5 642 240) ticks:30 $(tap 6 568 540) ticks:30 $(double 7 8 438 420) ticks:400 $(tap 9 302 550) ticks:30" ;;
  equip) script="$open $(tap 5 762 240) ticks:30 $(double 6 7 847 470) ticks:60" ;;
  crowded) script="$open ticks:10" ;;
  back-key) script="$open keyboard:escape ticks:60" ;;
  shop-over) script="$open $(tap 5 388 35) ticks:60" ;;
  back-key-twice) script="$open keyboard:escape ticks:60 keyboard:escape ticks:60" ;;
  details) script="$open $(tap 5 668 570) ticks:60 $(tap 6 668 570) ticks:60"
           export VORNA_SCREENSHOT="424:$work/open.png" ;;
  options-over-shop) script="$open $(tap 6 388 35) ticks:60 $(tap 7 1088 35) ticks:60 $(tap 8 368 140) ticks:60" ;;
  options-over-inventory) script="$open $(tap 5 1088 35) ticks:200" ;;
  stat-reset) script="launch active ticks:300 $(tap 1 568 440) ticks:400 $(tap 2 948 392) ticks:600" ;;
  hero-kind) script="launch active ticks:300 $(tap 1 568 440) ticks:400 $(tap 2 148 625) ticks:120" ;;
  hero-kind-twice) script="launch active ticks:300 $(tap 1 568 440) ticks:400 $(tap 2 148 625) ticks:120 $(tap 3 148 625) ticks:120" ;;
  details-layout-*) script="$open $(tap 5 668 570) ticks:160" ;;
  dragged) script="$open ticks:10 $(drag 9 638 500 50) ticks:30 $(drag 10 698 500 50) ticks:120" ;;
  transfer-dragged) script="$open $(tap 5 642 240) ticks:30 $(tap 6 458 540) ticks:30 $(drag 7 388 410 60) ticks:30 $(drag 8 448 410 60) ticks:120" ;;
  stage-dragged)
    script="launch active ticks:300 $(tap 1 568 440) ticks:400 $(tap 2 948 258) ticks:300 $(tap 3 948 51) ticks:60"
    for n in 4 5 6 7; do script="$script $(drag $n 568 450 60) ticks:30"; done
    script="$script ticks:90" ;;
  *) echo "HubItemSession: unknown case $case"; exit 2 ;;
esac
VORNA_HEADLESS_PNG="$work/last.png" VORNA_HEADLESS_SCRIPT="$script terminate" \
  timeout 150 "$player" >"$log" 2>&1 || fail "the run failed"
scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' "$log" | uniq | sed 's/.*: //' | tr '\n' ' ')"
want_scenes="Title Hub "
[ "$case" = stage-dragged ] && want_scenes="Title Hub Shop "
[ "$scenes" = "$want_scenes" ] || fail "the scenes were: $scenes"
for line in "Exception" "No text for the key" "corrupted" "has no receiver"; do
  grep -qF -- "$line" "$log" && { grep -m3 -A4 -F -- "$line" "$log"; fail "unexpected output: $line"; }
done

# The hero kind's second run on the save: the hub shows the saved kind's caption from its start.
if [ "${case#hero-kind}" != "$case" ]; then
  cp "$prefs" "$work/switched.defaults"
  VORNA_HEADLESS_SCRIPT="launch active ticks:300 $(tap 1 568 440) ticks:400 terminate" \
    timeout 150 "$player" >"$work/again.log" 2>&1 || fail "the second run failed"
  cp "$work/switched.defaults" "$prefs"
fi

python3 - "$case" "$work/prepared.defaults" "$prefs" "$keys" "$here/demos" "$log" "$work/last.png" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[5])
from checked_save import check_int, check_text, read_prefs, salt_keys
from png import decode_png
case, before, after, keys = sys.argv[1], read_prefs(sys.argv[2]), read_prefs(sys.argv[3]), salt_keys(sys.argv[4])
log = open(sys.argv[6]).read()
def fail(message):
    sys.exit("HubItemSession (%s): %s" % (case, message))
def rows(text):
    return [dict(re.findall(r'(\w+)="([^"]*)"', r)) for r in re.findall(r"<Row [^>]*/>", text)]

# The keys the run may change besides the case's own: the timers' and offers' dates, the offers' windows the
# visit opens, the link rewards' flags it sets up, the visit count, the connection record and the scene flow's
# date.
volatile = re.compile(r"^(Date[A-E]|LinkButton[AB]|offer\.\w*Start\w*|regen\..*|timer\..*|brenzil\..*|flow\.BaseDate|gs\.IntA(\.chk|\.idx)?)$")
changed = {"upgrade": {"gs.Gold0", "gs.Table1"}, "transfer": {"gs.Gems", "gs.Table1", "gs.Table4"},
           "reroll": {"gs.Gems", "gs.Table1"}, "equip": {"gs.Table1", "gs.Table4"}, "lock": {"gs.Table1"},
           "locked-sell": {"gs.Table1"}, "options-over-shop": {"SoundOffA"}, "hero-kind": {"battle.HeroKind"},
           "hero-kind-twice": {"battle.HeroKind"}, "stat-reset": {"gs.Gems", "gs.Table100"}}.get(case, set())
for key in sorted(set(before) | set(after)):
    if volatile.match(key) or key in changed or key[:-4] in changed:
        continue
    if before.get(key) != after.get(key):
        fail("%s changed from %r to %r" % (key, before.get(key), after.get(key)))
for key in (k for k in changed if k + ".chk" in after):
    fault = check_int(after, keys, key, after.get(key)) if key in ("gs.Gold0", "gs.Gems") else check_text(after, keys, key)[1]
    if fault:
        fail(fault)
old, new = rows(before["gs.Table1"]), rows(after["gs.Table1"])
old_slots, new_slots = rows(before["gs.Table4"]), rows(after["gs.Table4"])
by_serial = lambda table: {r["Serial"]: r for r in table}
def sign_rows(pixels, channels):
    """The rows of the side panel's toggle sign (the caption's last glyph, "+" closed, "-" open, about
    (655, 321) on the screen) that hold a bright pixel: a "+" spans a dozen, a "-" two or three."""
    return sum(1 for y in range(306, 336) if any(pixels[y][channels * x] > 200 for x in range(645, 666)))
def expect_rows(edits):
    """Every row and column as prepared but the edits ({serial: {column: value}})."""
    want = by_serial(old)
    for serial, columns in edits.items():
        want[serial] = dict(want[serial], **columns)
    got = by_serial(new)
    if got != want:
        fail("the weapons' rows are %s, not %s" % (got, want))
if case == "compare":
    width, height, channels, pixels = decode_png(sys.argv[7])
    def pixel(x, y):
        return tuple(pixels[y][channels * x:channels * x + 3])
    for name, (x, y) in {"the comparison's backing": (118, 570), "the comparison's middle, between its skills (no empty marker)": (262, 296)}.items():
        got, want = pixel(x, y), tuple(round(v * 255) for v in (0.22, 0.16, 0.10))
        if any(abs(a - b) > 3 for a, b in zip(got, want)):
            fail("%s at (%d, %d) is %s, not %s" % (name, x, y, got, want))
        print("HubItemSession: %s at (%d, %d) is %s" % (name, x, y, got))
    # The body's buttons on their faces: a corner of each face, clear of its caption, is neither the window's
    # backing nor dark; Lock's face as tall as Upgrade's beside it (its top and bottom rows, 443 and 497).
    back = tuple(round(v * 255) for v in (0.12, 0.13, 0.24))
    for name, (x, y) in (("Lock's face", (576, 446)), ("Lock's face's bottom", (576, 496)), ("Lock's face's right", (678, 446)),
                         ("More's face", (583, 303)), ("More's face's bottom", (583, 337)), ("Upgrade's face", (686, 446)),
                         ("Sell's face", (906, 448))):
        got = pixel(x, y)
        if max(abs(a - b) for a, b in zip(got, back)) < 30 or max(got) < 90:
            fail("%s at (%d, %d) is %s: no button face (the window's backing is %s)" % (name, x, y, got, back))
    for name, (x, y) in (("above Lock's face", (576, 438)), ("left of More's face", (576, 303))):
        got = pixel(x, y)
        if any(abs(a - b) > 3 for a, b in zip(got, back)):
            fail("%s at (%d, %d) is %s, not the window's backing %s" % (name, x, y, got, back))
    print("HubItemSession: Lock and More + stand on button faces")
    if sign_rows(pixels, channels) < 8:
        fail("the side panel's toggle does not read \"More +\" (%d rows of its sign)" % sign_rows(pixels, channels))
if case == "compare-empty":
    # Nothing of the ring's category is worn: the comparison side shows its empty marker alone, a plate of
    # (0.16, 0.12, 0.08) over the whole side (x 82 to 522, rows 60 to 600) with its caption in the middle; none
    # of the layout's white icon and skill squares and none of its "-" placeholders (once all drawn there).
    width, height, channels, pixels = decode_png(sys.argv[7])
    def pixel(x, y):
        return tuple(pixels[y][channels * x:channels * x + 3])
    plate = tuple(round(v * 255) for v in (0.16, 0.12, 0.08))
    for name, (x, y) in {"the icon's place": (162, 170), "the first skill's place": (222, 320),
                         "the fourth skill's place": (462, 320), "the name's place": (302, 94),
                         "the stat's place": (462, 172), "the options' place": (368, 398)}.items():
        got = pixel(x, y)
        if any(abs(a - b) > 3 for a, b in zip(got, plate)):
            fail("%s at (%d, %d) is %s, not the empty marker's plate %s" % (name, x, y, got, plate))
    bright = [(x, y) for y in range(64, 596) for x in range(86, 518) if min(pixel(x, y)) > 200]
    outside = [(x, y) for x, y in bright if not 310 <= y <= 352]
    if outside:
        fail("%d bright pixels on the empty side outside its caption's row, the first at %s" % (len(outside), outside[0]))
    if len(bright) < 300:
        fail("the empty marker's caption shows %d bright pixels" % len(bright))
    print("HubItemSession: the comparison side shows the empty marker alone, with its caption")
if case == "lock":
    # The tap on "More +" opened the side panel: its caption reads "More -".
    width, height, channels, pixels = decode_png(sys.argv[7])
    if not 1 <= sign_rows(pixels, channels) <= 4:
        fail("the side panel's toggle does not read \"More -\" (%d rows of its sign)" % sign_rows(pixels, channels))
    expect_rows({"2": {"Mark": "On"}})
    print("HubItemSession: the Rune Blade is locked")
if case == "locked-sell":
    # Sold once from the detail although locked: the row stays, locked, and the gold is as prepared (checked
    # above with every other key). The refusal stands in the toast under the detail (its text spans x 340 to
    # 800 on row 620; the lock's own notice, "Item locked", only 490 to 650): bright glyph pixels left of 420.
    expect_rows({"2": {"Mark": "On"}})
    width, height, channels, pixels = decode_png(sys.argv[7])
    glyphs = sum(1 for y in range(606, 634) for x in range(330, 420) if min(pixels[y][channels * x:channels * x + 3]) > 200)
    if glyphs < 40:
        fail("no refusal under the detail (%d bright pixels of its text left of x 420)" % glyphs)
    if "MenuScreen: selling" in log:
        fail("the locked item's sale ran")
    print("HubItemSession: the locked Rune Blade is not sold; the refusal shows")
if case == "crowded":
    width, height, channels, pixels = decode_png(sys.argv[7])
    def pixel(x, y):
        return tuple(pixels[y][channels * x:channels * x + 3])
    def near(got, want, name, x, y):
        if any(abs(a - b) > 4 for a, b in zip(got, want)):
            fail("%s at (%d, %d) is %s, not %s" % (name, x, y, got, want))
    # The inventory window's backing (0.10, 0.12, 0.22) and an entry's frame picture (a light grey) beside its
    # icon, 50 left of the entry's centre.
    back = tuple(round(v * 255) for v in (0.10, 0.12, 0.22))
    entry = pixel(638 - 50, 230)
    if min(entry) < 120 or max(entry) - min(entry) > 12:
        fail("the first entry's frame at (588, 230) is %s, not a light grey" % (entry,))
    for column, x in enumerate((638, 758, 878, 998)):
        for row, y in enumerate((220, 340, 460)):
            near(pixel(x - 50, y + 10), entry, "entry %d of row %d" % (column + 1, row + 1), x - 50, y + 10)
        near(pixel(x - 50, 530), entry, "the top of entry %d of row 4" % (column + 1), x - 50, 530)
        near(pixel(x - 50, 545), back, "the list area's bottom under column %d" % (column + 1), x - 50, 545)
        near(pixel(x + 60, 220), back, "the gap right of column %d" % (column + 1), x + 60, 220)
    near(pixel(1100, 340), back, "the window right of the fourth column", 1100, 340)
    print("HubItemSession: entries in four columns under the tabs, cut at the list area's bottom")
if case in ("dragged", "transfer-dragged", "stage-dragged"):
    width, height, channels, pixels = decode_png(sys.argv[7])
    def pixel(x, y):
        return tuple(pixels[y][channels * x:channels * x + 3])
    def near(got, want, name, x, y, tolerance=4):
        if any(abs(a - b) > tolerance for a, b in zip(got, want)):
            fail("%s at (%d, %d) is %s, not %s" % (name, x, y, got, want))
    def grey(got):
        return min(got) >= 120 and max(got) - min(got) <= 12
if case == "dragged":
    back = tuple(round(v * 255) for v in (0.10, 0.12, 0.22))
    # An entry's frame picture is a light grey, 50 left of the entry's centre.
    for column, x in enumerate((638, 758, 878, 998)):
        for y, what in ((424, "top"), (528, "bottom")):
            got = pixel(x - 50, y)
            if column < 2 and not grey(got):
                fail("the last row's entry %d at (%d, %d) (its %s) is %s, not an entry's frame" % (29 + column, x - 50, y, what, got))
            if column >= 2:
                near(got, back, "the last row's empty column %d" % (column + 1), x - 50, y)
        if not grey(pixel(x - 50, 408)):
            fail("the seventh row's entry %d at (%d, 408) is %s, not an entry's frame" % (25 + column, x - 50, pixel(x - 50, 408)))
        near(pixel(x - 50, 416), back, "the gap above the last row", x - 50, 416)
        near(pixel(x - 50, 540), back, "the list area's bottom", x - 50, 540)
    print("HubItemSession: the list dragged to its end shows its last row whole: entries 29 and 30, two empty cells")
if case == "transfer-dragged":
    # The entries' box (0.18, 0.20, 0.28), 50 left of an entry's centre, beside its picture; the window's
    # backing (0.12, 0.12, 0.20).
    entry, back = [tuple(round(v * 255) for v in c) for c in ((0.18, 0.20, 0.28), (0.12, 0.12, 0.20))]
    for column, x in enumerate((388, 508, 628, 748)):
        for y, what in ((404, "top"), (508, "bottom")):
            near(pixel(x - 50, y), entry if column == 0 else back,
                 "the last row's %s (column %d)" % (what, column + 1), x - 50, y)
        near(pixel(x - 50, 388), entry, "the seventh row's bottom (column %d)" % (column + 1), x - 50, 388)
        near(pixel(x - 50, 396), back, "the gap above the last row (column %d)" % (column + 1), x - 50, 396)
    near(pixel(338, 530), back, "the window under the list area", 338, 530)
    # The close button under the list (200 x 56 of (0.40, 0.40, 0.45) at (568, 550)) with its caption's
    # glyphs (brighter than the button) in its middle.
    near(pixel(480, 550), tuple(round(v * 255) for v in (0.40, 0.40, 0.45)), "the close button", 480, 550)
    glyphs = sum(1 for y in range(538, 562) for x in range(520, 616) if min(pixel(x, y)) > 200)
    if glyphs < 30:
        fail("the close button's caption shows %d bright pixels" % glyphs)
    print("HubItemSession: the transfer's target list dragged to its end shows its last entry whole")
if case == "stage-dragged":
    # Each row's plate, left of its name: the thirtieth's as the twenty-ninth's, the window below the area
    # not.
    plate = pixel(400, 430)
    if max(plate) < 60:
        fail("the twenty-ninth row's plate at (400, 430) is %s" % (plate,))
    for y, what in ((459, "top"), (513, "bottom")):
        near(pixel(400, y), plate, "the last row's %s" % what, 400, y, 8)
    got = pixel(400, 449)
    if all(abs(a - b) <= 8 for a, b in zip(got, plate)):
        fail("the gap above the last row at (400, 449) is the rows' plate %s" % (got,))
    # The level captions' glyphs (white) around x 768: the twenty-ninth row's "+4", none in the thirtieth's.
    def glyphs(top, bottom):
        return sum(1 for y in range(top, bottom) for x in range(740, 800) if min(pixel(x, y)) > 200)
    if glyphs(400, 432) < 10 or glyphs(470, 502) != 0:
        fail("the last two rows' level captions hold %d and %d white pixels, not a level and none"
             % (glyphs(400, 432), glyphs(470, 502)))
    print("HubItemSession: the stage screen's list dragged to its end shows its thirtieth row whole")
if case == "upgrade":
    if after["gs.Gold0"] != "986":
        fail("the gold is %s, not 986" % after["gs.Gold0"])
    expect_rows({"2": {"CounterA": "1"}})
if case == "transfer":
    if after["gs.Gems"] != "130":
        fail("the gems are %s, not 130" % after["gs.Gems"])
    expect_rows({"1": {"CounterA": "0", "CounterB": "0"}, "2": {"CounterA": "3", "CounterB": "0"}})
    slot = {r["Slot"]: r for r in new_slots}
    want = dict({r["Slot"]: r for r in old_slots}["1"], CounterA="0", CounterB="0")
    if slot["1"] != want:
        fail("slot 1 is %s, not %s" % (slot["1"], want))
    if "Upgrade transfer steps: 0" not in log:
        fail("the log does not name the transfer's steps")
if case == "reroll":
    if after["gs.Gems"] != "150":
        fail("the gems are %s, not 150" % after["gs.Gems"])
    got = by_serial(new)["1"]
    options = {k: v for k, v in got.items() if k.startswith("Opt")}
    expect_rows({"1": options})
    # The Short Sword (category 1, tier 1) draws among codes 1-4, 9-12 and 23; codes 5-8 are never drawn.
    for code in range(1, 24):
        value = float(options["Opt%d" % code])
        if code not in (1, 2, 3, 4, 9, 10, 11, 12, 23) and value != 0:
            fail("option %d is %s, which the item cannot draw" % (code, value))
    if all(float(v) == 0 for v in options.values()):
        fail("no option was drawn")
    if options == {k: v for k, v in by_serial(old)["1"].items() if k.startswith("Opt")}:
        fail("the options did not change")
if case == "equip":
    expect_rows({"1": {"State": "Off"}, "2": {"State": "On"}})
    if new[0]["Serial"] != "2":
        fail("the equipped row is not first: %s" % [r["Serial"] for r in new])
    slot = {r["Slot"]: r for r in new_slots}
    want = dict({r["Slot"]: r for r in old_slots}["1"], Item="3", Owned="2", CounterA="0", CounterB="0")
    if slot["1"] != want:
        fail("slot 1 is %s, not %s" % (slot["1"], want))
    if {r["Slot"]: r for r in new_slots}.keys() != {r["Slot"]: r for r in old_slots}.keys():
        fail("the slot rows changed")
if case == "details":
    def frame(path):
        width, height, channels, pixels = decode_png(path)
        return lambda x, y: tuple(pixels[y][channels * x:channels * x + 3])
    shown, hidden = frame(sys.argv[7].replace("last.png", "open.png")), frame(sys.argv[7])
    def expect(pixel, name, x, y, colour):
        got, want = pixel(x, y), tuple(round(v * 255) for v in colour)
        if any(abs(a - b) > 4 for a, b in zip(got, want)):
            fail("%s at (%d, %d) is %s, not %s" % (name, x, y, got, want))
    stats, panel, face = (0.14, 0.20, 0.40), (0.20, 0.30, 0.55), (0.30, 0.45, 0.62)
    for pixel in (shown, hidden):
        expect(pixel, "the details button's face", 600, 556, face)
    for x, y in ((90, 590), (395, 192), (90, 340), (395, 470)):
        expect(shown, "the stats' backing", x, y, stats)
    expect(hidden, "the character panel's frame where the stats stood", 90, 590, panel)
    expect(hidden, "the character panel's frame where the stats stood", 90, 340, panel)
    # Glyphs (bright pixels) of the "Character" caption over the backing and of the first stat row.
    def bright(pixel, x0, x1, y0, y1):
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if min(pixel(x, y)) > 200)
    for name, box in (("the stats' caption", (200, 300, 200, 222)), ("the first stat row", (90, 400, 233, 249))):
        if bright(shown, *box) < 40:
            fail("%s shows %d bright pixels in %s" % (name, bright(shown, *box), box))
        if bright(hidden, *box) > 0 and name == "the stats' caption":
            fail("the stats' caption is still shown after the second press")
    # Above the top bar (rows 0 to 3) the camera's clear colour, nothing of the raised sub-panel's level line.
    clear = (0.06, 0.10, 0.12)
    for x in range(150, 350, 2):
        for y in range(0, 4):
            expect(shown, "the band above the top bar", x, y, clear)
    print("HubItemSession: DETAILS shows the character's stats in full and hides them again")
if case == "shop-over":
    width, height, channels, pixels = decode_png(sys.argv[7])
    # The shop's window (its backdrop (0.10, 0.12, 0.25), 900 x 456 at UI (0, -32)) stands over the hub whole:
    # nothing of the inventory (its list and tabs right of the centre) or of the character panel's side panels
    # (left of it) draws over it.
    for x, y in ((638, 140), (160, 200), (251, 330), (818, 250), (1000, 300), (251, 540)):
        got = tuple(pixels[y][channels * x:channels * x + 3])
        if any(abs(a - round(v * 255)) > 4 for a, v in zip(got, (0.10, 0.12, 0.25))):
            fail("the shop's window at (%d, %d) is %s: a panel of the hub draws over it" % (x, y, got))
    # Beside and below the window, where the inventory's panel stood, the camera's clear colour: it closed.
    for x, y in ((1035, 138), (1060, 600), (450, 600)):
        got = tuple(pixels[y][channels * x:channels * x + 3])
        if any(abs(a - round(v * 255)) > 4 for a, v in zip(got, (0.06, 0.10, 0.12))):
            fail("at (%d, %d) beside the shop's window %s shows: the inventory stayed open under the shop" % (x, y, got))
    print("HubItemSession (shop-over): the shop opened over the inventory stands over the hub whole")
if case in ("back-key", "back-key-twice"):
    width, height, channels, pixels = decode_png(sys.argv[7])
    def near(x, y, colour):
        return all(abs(a - round(v * 255)) <= 4 for a, v in zip(pixels[y][channels * x:channels * x + 3], colour))
    # The inventory's first tab (UI (70, 182)) and the quit question's Quit button (UI (0, -60), 320 x 64: a point
    # of its face beside its caption, UI (-68, -75)).
    if near(638, 138, (0.22, 0.42, 0.78)):
        fail("the inventory's first tab still shows after the back key")
    asked = near(500, 395, (0.55, 0.20, 0.20))
    if case == "back-key" and asked:
        fail("the back key over the open inventory asked to quit (the inventory should close first)")
    if case == "back-key-twice" and not asked:
        fail("the second back key, on the hub with nothing open, did not ask to quit")
    print("HubItemSession (%s): the back key closes the inventory first, then asks to quit" % case)
if case.startswith(("options-over-", "hero-kind", "details-layout-", "stat-reset")):
    import os
    sys.path.insert(0, os.path.dirname(sys.argv[5]))
    import ScreenCheck
    looks = ScreenCheck.parse(log)
    if not looks:
        fail("the player logged no look of the screen")
    last = looks[-1]
    def shown(pattern):
        return [w for w in last.seen() if re.search(pattern, w.path)]
    width, height, channels, pixels = decode_png(sys.argv[7])
    def pixel(x, y):
        return tuple(pixels[y][channels * x:channels * x + 3])
    def near(x, y, colour):
        return all(abs(a - round(v * 255)) <= 4 for a, v in zip(pixel(x, y), colour))
    # The rules' failures that concern these windows and panels (the prepared save's equipment slots carry
    # their own faults of the rules: an upgraded item's level over its icon).
    PANELS = r"CharacterPanel|EventButton|MenuPopups/Options|TopBar|OnlineMenu|InventoryPanel|StatReset"
if case == "options-over-shop":
    # The shop's window (its backdrop (0.10, 0.12, 0.25)) gone where it stood beside the options' window, the
    # options' buttons shown, the music switched off by the tap on its button.
    if near(1000, 300, (0.10, 0.12, 0.25)) or shown(r"/ShopWindow/"):
        fail("the shop's window still shows under the options")
    if not shown(r"^MenuUI/MenuPopups/Options/MusicButton"):
        fail("the options' window does not show")
    if after.get("SoundOffA") != "1":
        fail("the options' music switch did not take the tap: SoundOffA is %r" % after.get("SoundOffA"))
    print("HubItemSession (options-over-shop): the shop closed as the options opened, whose music switch works")
if case == "options-over-inventory":
    if near(638, 138, (0.22, 0.42, 0.78)) or shown(r"^MenuUI/MenuRoot/InventoryPanel/"):
        fail("the inventory still shows under the options")
    if not shown(r"^MenuUI/MenuPopups/Options/NoticeButton"):
        fail("the options' window does not show")
    failures = [f for f in ScreenCheck.check(last) if re.search(PANELS, f)]
    if failures:
        fail("the options over the hub break the screen's rules: %s" % "; ".join(failures))
    print("HubItemSession (options-over-inventory): the inventory closed as the options opened")
if case.startswith("hero-kind"):
    want, stored = ("HERO: CHARGE", "1") if case == "hero-kind" else ("HERO: INSTANT", "0")
    captions = [w.shown_text() for w in shown(r"^MenuUI/MenuRoot/HeroKindButton/Label$")]
    if captions != [want]:
        fail("the hero-kind caption shows %s, not %r" % (captions, want))
    if after.get("battle.HeroKind") != stored:
        fail("the saved hero kind is %r, not %s" % (after.get("battle.HeroKind"), stored))
    again = ScreenCheck.parse(open(sys.argv[6].replace("player.log", "again.log")).read())
    captions = [w.shown_text() for w in again[-1].seen() if w.path == "MenuUI/MenuRoot/HeroKindButton/Label"] if again else []
    if captions != [want]:
        fail("on the next visit the hero-kind caption shows %s, not %r" % (captions, want))
    print("HubItemSession (%s): the caption shows %r, the save holds %s, the next visit shows it again" % (case, want, stored))
if case.startswith("details-layout-"):
    failures = [f for f in ScreenCheck.check(last) if re.search(PANELS, f)]
    if failures:
        fail("the raised stats break the screen's rules: %s" % "; ".join(failures))
    if not shown(r"/SidePanelB/Summary5$") or not shown(r"/SidePanelC/Caption$"):
        fail("the raised stats do not show their summary and caption")
    if shown(r"^MenuUI/MenuRoot/EventButton") or shown(r"^MenuUI/MenuRoot/CharacterPanel/SubPanel/Label$"):
        fail("the event button or the level line shows beside the raised stats")
    # The event button's place (UI (-420, 200), its left part beside the summary's first column) under the
    # stats' plate.
    k, cx, cy = (0.75, 426, 320) if "4x3" in case else (1.0, 568, 320)
    x, y = round(cx + k * -480), round(cy - k * 215)
    if not near(x, y, (0.14, 0.20, 0.40)):
        fail("at (%d, %d), where the event button stood, %s shows, not the stats' plate" % (x, y, pixel(x, y)))
    print("HubItemSession (%s): the raised stats keep the screen's rules, the event button under their plate" % case)
if case == "stat-reset":
    # Both columns slid apart, each on its window ((0.12, 0.13, 0.24), beside its lines), the hub dimmed by the
    # popup's shade between them; the rules hold on the popup (once the hub showed through its lines, its
    # gains' texts over the next captions); the reset paid for (30 gems).
    failures = [f for f in ScreenCheck.check(last) if re.search(PANELS, f)]
    if failures:
        fail("the stat reset popup breaks the screen's rules: %s" % "; ".join(failures))
    for x, y, what in ((170, 470, "the after column's window"), (650, 470, "the before column's window")):
        if not near(x, y, (0.12, 0.13, 0.24)):
            fail("%s at (%d, %d) is %s" % (what, x, y, pixel(x, y)))
    if not shown(r"^MenuUI/MenuPopups/StatReset/Shade$"):
        fail("the stat reset popup shows no shade over the hub")
    if after.get("gs.Gems") != "170":
        fail("the gems are %s, not 170" % after.get("gs.Gems"))
    print("HubItemSession (stat-reset): the two columns stand on their windows over the dimmed hub")
print("HubItemSession (%s): the save holds exactly the change" % case)
PYTHON
