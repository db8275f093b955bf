#!/usr/bin/env bash
# The result's item slots in the player (virtual clock, 568 x 320 at one pixel a point), on the tests'
# battle data laid over the sample data, whose hook CutInTestHook shows the result panel 3 s into the
# battle and reveals the save's drops there: the bronze shield 650, the dark stone 107 and the hero mail
# 10500. Half a second later the slots show, then one drop every 0.6 s; 3 s after the start all three are
# in. Then the mail is sold through the slots' marks and the shield upgraded once through its detail. The
# log has no exception; the save the player leaves holds the drops as their slots added them, less the
# sale: the shield as an unequipped row of table 2 at upgrade level 1 (serial 3 after the new game's two;
# the mail's serial 4 gone), the stone as a stack of one in table 9, and in gold the mail's price, tier 1 x
# 30 a tier + grade 4 x 500 + level 0 x 9 a level - 500 = 1530 (the item table's row 10500), on a new
# game's 0, less the upgrade's 9 x (1 + level 0) = 9 (row 650): 1521, each value verified by its checksum
# (the game reads it).
# Usage: DropSlotsSession.sh <player> <data folder> <tests' battle data folder> <work folder>. Exit status
# 77 (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" test_data="$3" work="$4"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=en VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

. "$here/BattleWalk.sh"
bundle="$work/bundle" home="$work/home"
mkdir -p "$bundle/Data" "$home/Library/Preferences" || exit 2
cp -Rl "$data/." "$bundle/Data/" && cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
defaults="$home/Library/Preferences/com.vorna.player.defaults"
printf 'i\tbattle.TutorialDone\t1\ni\ttest.DropsAt\t3\ns\ttest.DropItems\t650,107,10500\n' > "$defaults" || exit 2
# Then one slot sold (a UI point (x, y) is the pixel (284 + x / 2, 160 - y / 2); the result panel at y 26):
# the slots' sell button (UI (-160, -184): (204, 252), tapped at its centre) marks both sellable drops, a
# tap on the shield's slot 1 (UI (-320, 46): (124, 137)) takes its mark off, the sell button again asks for
# confirmation, whose confirm button (UI (120, -40): (344, 180)) sells the mail.
# First the result's exits, covered by the slots' window (UI (-150, 0, 150; -259): (209, 284, 359; 289)),
# are tapped where they stand: the window takes those taps, so the battle is not left (they once went
# through to the exits under it).
exits="$(tap 27 209 289) ticks:12 $(tap 28 284 289) ticks:12 $(tap 29 359 289) ticks:12"
sale="$exits $(tap 30 204 252) ticks:12 $(tap 31 124 137) ticks:12 $(tap 32 204 252) ticks:12 $(tap 33 344 180) ticks:40"
# Then the shield upgraded once: the sale leaves the slots in mark mode, so a tap on slot 1 marks the shield,
# a second takes the mark off and ends mark mode, and a third opens its detail; the detail's upgrade button
# (UI (160, -200): (364, 260), where it is drawn, over the result's next-stage button) pays for level 1, and
# its close button (UI (260, 200): (414, 60)) takes the detail and its backdrop away.
upgrade="$(tap 40 124 137) ticks:12 $(tap 41 124 137) ticks:12 $(tap 42 124 137) ticks:20 $(tap 43 364 260) ticks:40"
# A first run stops with the detail up, for its picture (its save is left behind); the second runs on to
# the end on a fresh save.
detail="$work/detail" && mkdir -p "$detail/Library/Preferences" || exit 2
cp "$defaults" "$detail/Library/Preferences/" || exit 2
VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$detail" VORNA_HEADLESS_PNG="$work/detail.png" \
  VORNA_HEADLESS_SCRIPT="$walk ticks:420 $sale $upgrade terminate" "$player" > "$work/detail-output.txt" 2>&1 || {
  cat "$work/detail-output.txt"; echo "DropSlotsSession: the run up to the detail failed"; exit 1; }
output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_PNG="$work/slots.png" \
          VORNA_HEADLESS_SCRIPT="$walk ticks:420 $sale $upgrade $(tap 44 414 60) ticks:40 terminate" "$player" 2>&1)"
status=$?
printf '%s\n' "$output" > "$work/output.txt"
echo "$output" | grep -E "^(CutInTestHook:|Item added:|headless:|player:)"
[ "$status" -eq 0 ] || { echo "$output"; echo "DropSlotsSession: exit status $status"; exit 1; }
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
  echo "DropSlotsSession: no OpenGL ES context here: skipped"
  exit 77
fi
for line in "Exception" "corrupted" "has no receiver" "Coroutine couldn't be started"; do
  if grep -qF -- "$line" <<<"$output"; then echo "DropSlotsSession: unexpected output: $line"; exit 1; fi
done
grep -qE "^CutInTestHook: RevealItemDrops started at 3\.[0-9] s$" <<<"$output" || { echo "DropSlotsSession: the reveal was not started"; exit 1; }
for id in 650 10500; do
  grep -qE "^Item added: $id," <<<"$output" || { echo "DropSlotsSession: drop $id was not added"; exit 1; }
done

python3 - "$defaults" "$here/demos" "$work/slots.png" "$here/../../scripts/game/state/GameStateKeys.h" "$work/detail.png" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[2])
from png import read_png
from checked_save import check_int, check_text, read_prefs, salt_keys
values = {}
for line in open(sys.argv[1], encoding="utf-8"):
    fields = line.rstrip("\n").split("\t")
    if len(fields) >= 3:
        values[fields[1]] = fields[2]
prefs, keys = read_prefs(sys.argv[1]), salt_keys(sys.argv[4])
def expect(ok, what):
    if not ok:
        sys.exit("DropSlotsSession: " + what)
def rows(key):
    text, wrong = check_text(prefs, keys, key)
    expect(wrong is None, wrong)
    return [dict(re.findall(r'([A-Za-z0-9]+)="([^"]*)"', row)) for row in re.findall(r"<Row ([^>]*)/>", text)]
table2, table9 = rows("gs.Table2"), rows("gs.Table9")
shield = [r for r in table2 if r.get("Item") == "650"]
mail = [r for r in table2 if r.get("Item") == "10500"]
stone = [r for r in table9 if r.get("Item") == "107"]
print("saved: table 2 %s, table 9 %s" % ([(r.get("Serial"), r.get("Item"), r.get("State"), r.get("CounterA")) for r in table2],
                                          [(r.get("Item"), r.get("Count")) for r in table9]))
expect(len(shield) == 1 and shield[0].get("Serial") == "3" and shield[0].get("State") == "Off", "the shield is not saved once as serial 3")
expect(shield[0].get("CounterA") == "1", "the shield's upgrade level is saved as %s, not 1" % shield[0].get("CounterA"))
expect(not mail and not [r for r in table2 if r.get("Serial") == "4"], "the sold mail is still saved")
# The sale's 1530 less the shield's first upgrade: its cost value 9 (the item table's row 650) x (1 + level 0).
wrong = check_int(prefs, keys, "gs.Gold0", "1521")
expect(wrong is None, "the gold after the sale and the upgrade: %s" % wrong)
expect(len(stone) == 1 and stone[0].get("Count") == "1", "the stone is not saved as a stack of one")

# The last frame (a UI point (x, y) is the pixel (284 + x / 2, 160 - y / 2)), the result panel moved up to
# y 26: the shield's name under slot 1 (UI (-320, -18)) in its grade's colour (0.25, 0.75, 1); the stone's
# name under slot 2 (UI (-160, -18)) in its material's colour (0.85, 0.35, 0.85), and its ring around slot 2
# (about UI (-160, 46), 104 units wide) in that colour on the ring's shaded outline (about (155, 70, 184)),
# where the shield's ring has none of it; drawn at 0.9 alpha over the battle behind it.
width, height, pixel = read_png(sys.argv[3])
px = lambda x, y: pixel(x, height - 1 - y)[:3]
near = lambda rgb, colour, tolerance: all(abs(a - b) <= tolerance for a, b in zip(rgb, colour))
name = sum(1 for y in range(162, 178) for x in range(94, 155) if near(px(x, y), (64, 191, 255), 50))
stone = sum(1 for y in range(164, 176) for x in range(176, 233) if near(px(x, y), (217, 89, 217), 50))
ring = lambda x0: sum(1 for y in range(105, 166) for x in range(x0, x0 + 65) if near(px(x, y), (155, 70, 184), 40))
frame, shield_frame = ring(172), ring(92)
print("frame pixels: the shield's name %d, the stone's name %d, the stone's ring %d, the shield's ring %d"
      % (name, stone, frame, shield_frame))
expect(name > 20, "the shield's name is not drawn in its grade's colour")
expect(stone > 20, "the stone's name is not drawn in its material's colour")
expect(frame > 150 and shield_frame == 0, "the stone's ring is not drawn in its material's colour")
# Each revealed slot draws its item's icon: the shield's armour (its fill (0.60, 0.45, 0.30)) at slot 1's middle
# (UI (-320, 46): the pixel (124, 137)), the stone's star (its fill (1, 0.84, 0.20)) at slot 2's ((204, 137)),
# at 0.9 alpha over the slot's frame (once the slots kept their empty pad: the icons were not in their atlas).
for slot_x, fill, item in ((124, (153, 115, 77), "the shield's armour"), (204, (255, 214, 51), "the stone's star")):
    icon = sum(1 for y in range(131, 144) for x in range(slot_x - 6, slot_x + 7) if near(px(x, y), fill, 30))
    expect(icon > 100, "%s icon is not drawn in its slot (%d pixels of its fill)" % (item, icon))
# The slot buttons show icons of their own (they borrowed the attack button's sword and the dash's chevron):
# EQUIP (about (124, 252)) a white tunic, its two sleeves and its body white and the neck's notch between the
# shoulders not (where the sword's blade stood); SELL (about (204, 252)) a white price tag, its square end's
# two corners white (a chevron's end is a point), and its hole, white above and below it, not.
white = lambda rgb: min(rgb) > 200
tunic = {"sleeves": [px(117, 249), px(130, 249)], "body": [px(124, 254)], "neck": [px(123, 245)]}
tag = {"corners": [px(211, 247), px(211, 256)], "around the hole": [px(201, 248), px(201, 255)], "hole": [px(201, 251)]}
print("EQUIP's tunic %s; SELL's tag %s" % (tunic, tag))
expect(all(white(p) for p in tunic["sleeves"] + tunic["body"]) and not white(tunic["neck"][0]),
       "the EQUIP button shows no tunic: %s" % tunic)
expect(all(white(p) for p in tag["corners"] + tag["around the hole"]) and not white(tag["hole"][0]),
       "the SELL button shows no price tag: %s" % tag)

# The frame with the detail up: its backdrop (black at 0.6) leaves 0.4 of the still parts under it (the
# ground at the screen's foot corners, the health bar's red and the sky) against the last frame, where it is
# gone; the upgrade button's star icon (its fill (1, 0.8, 0.25)) is drawn, unshaded, where it was tapped,
# the pixel (364, 260), over the result's next-stage button.
width2, height2, pixel2 = read_png(sys.argv[5])
expect((width2, height2) == (width, height), "the detail's frame is %d x %d" % (width2, height2))
px2 = lambda x, y: pixel2(x, height - 1 - y)[:3]
for x, y in ((20, 300), (540, 300), (100, 19), (520, 89)):
    under, shaded = px(x, y), px2(x, y)
    expect(all(abs(b - a * 0.4) <= 3 for a, b in zip(under, shaded)),
           "the backdrop at (%d, %d) leaves %s of %s, not 0.4 of it" % (x, y, shaded, under))
# The detail's texts stand on a window of their own (UI 680 x 510 about (0, -12), the colour (0.12, 0.14, 0.27)),
# not on the shaded slots: its colour unshaded where a slot's name label lay under the detail's options
# (the pixel (150, 125)) and at the window's lower right ((450, 89)), inside the backdrop.
for x, y in ((150, 125), (450, 89)):
    expect(near(px2(x, y), (31, 36, 69), 4), "the detail's window is not under its texts at (%d, %d): %s" % (x, y, px2(x, y)))
# The detail shows the shield's own picture (its armour's fill, as in its slot) at UI (-160, 120): the pixel
# (204, 100) (once its icon was looked up in the controls' atlas, which has no item pictures: nothing drawn).
icon = sum(1 for y in range(94, 107) for x in range(198, 211) if near(px2(x, y), (153, 115, 77), 30))
expect(icon > 100, "the detail draws no picture of its item (%d pixels of the armour's fill)" % icon)
# Its close button shows a cross, white where its two strokes meet at the button's middle (the pixel (414, 60)),
# and clear of them a quarter of the way along an edge ((414, 52): the button's own dark disc), where the skill
# icon it once borrowed was a red triangle.
expect(near(px2(414, 60), (242, 242, 255), 40) and not near(px2(414, 52), (242, 242, 255), 60),
       "the detail's close button shows no cross: %s at its middle, %s above" % (px2(414, 60), px2(414, 52)))
star = sum(1 for y in range(250, 271) for x in range(354, 375) if near(px2(x, y), (255, 204, 64), 40))
print("the detail: the upgrade button's star %d pixels around the tap, at the tap %s" % (star, px2(364, 260)))
expect(near(px2(364, 260), (255, 204, 64), 20) and star > 30, "the upgrade button is not drawn where it was tapped")
PYTHON
echo "DropSlotsSession: the three drops were revealed into their slots and saved as they showed, the mail sold for 1530 gold, the shield upgraded to level 1 for 9"
