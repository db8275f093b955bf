#!/usr/bin/env bash
# The menu's timed offers and options in the player, headless on the virtual clock at one pixel a UI unit
# (the UI's origin at the screen's centre (568, 320)), from a first play of the sample data: the title, the
# loading tips and the menu's story entrance as HubSession.sh taps them, then one case:
#   offer    the shop's daily offer (its open button, laid out by the offers' grid at (260, 225) of the UI, (828, 95) on the screen) opens
#            its popup, whose TAKE button ((0, -220): (568, 540)) is tapped twice: the tier's three items
#            are added once (11, 21 and one of 31-37 in the weapons table), the popup and the offer's group
#            hide, the daily window is moved back a day;
#   options  the top bar's options button ((520, 285): (1088, 35)) opens the popup; the cycling setting
#            ((0, -120): (568, 440)) goes from 0 to 1, the music ((-200, 180): (368, 140)) off, the language
#            button ((200, 180): (768, 140)) opens the language panel, German's row ((-150, -130): (418, 450))
#            is marked and confirmed ((-120, -250): (448, 570)); the menu scene loads again; a second run on
#            the same save opens the popup again, which shows what was saved, in German.
#   tutorial the first visit's menu tutorial: page 1 with its button, then six NEXT taps close it (the two
#            cases above tap through it first).
# Each case is checked by its log, a frame's pixels and the save keys it writes.
# Usage: OptionsSession.sh <player> <data folder> <work folder> <case>. Exit status 77 (skipped) without an
# OpenGL ES context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
player="$1" data="$2" work="$3" case="$4"
bundle="$work/bundle" home="$work/home" log="$work/player.log"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { tail -n 40 "$log"; echo "OptionsSession: $1"; exit 1; }

tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
# The title (English, the name's OK, START), the four tips, the story entrance with its three lines.
intro="launch active ticks:20 $(tap 1 518 365) ticks:260 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:120"
for tip in 1 2 3 4; do intro="$intro $(tap $((10 + tip)) 988 560) ticks:118"; done
intro="$intro ticks:120 ticks:120"
for line in 1 2 3; do intro="$intro $(tap $((20 + line)) 606 170) ticks:60"; done
intro="$intro ticks:180"
# The menu tutorial of the first visit: page 1 shows 2 s after the story's end, the NEXT control
# ((430, -275): (998, 595)) 1 s after each page; six taps close it.
tutorial="ticks:100"
for page in 1 2 3 4 5 6; do tutorial="$tutorial $(tap $((30 + page)) 998 595) ticks:70"; done

run() {
  VORNA_SCREENSHOT="$1:$work/$2.png" VORNA_HEADLESS_PNG="$work/last.png" VORNA_HEADLESS_SCRIPT="$3" \
    timeout 200 "$player" >"$log" 2>&1 || fail "the run failed"
  for line in "Exception" "No text for the key" "corrupted" "has no receiver"; do
    grep -qF -- "$line" "$log" && { grep -m3 -A4 -F -- "$line" "$log"; fail "unexpected output: $line"; }
  done
}
save_copy() { cp "$prefs" "$work/$1.defaults" || fail "no save was written"; }

case "$case" in
offer)
  # The popup's TAKE twice: the claim runs 1.6 s; the second tap finds the popup gone.
  run 1038 popup "$intro $tutorial $(tap 40 828 95) ticks:60 $(tap 41 568 540) ticks:4 $(tap 42 568 540) ticks:200 terminate"
  save_copy offer
  python3 - "$work/offer.defaults" "$work/popup.png" "$here/demos" "$work/last.png" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[3])
from png import decode_png
from checked_save import read_prefs
prefs = read_prefs(sys.argv[1])
items = [int(i) for i in re.findall(r'Item="(\d+)"', prefs.get("gs.Table1", ""))]
for fixed in (11, 21):
    if items.count(fixed) != 1:
        sys.exit("OptionsSession: the weapons table holds item %d %d times: %s" % (fixed, items.count(fixed), items))
graded = [i for i in items if 31 <= i <= 37]
if len(graded) != 1:
    sys.exit("OptionsSession: the weapons table holds %d items of 31-37: %s" % (len(graded), items))
print("OptionsSession: the daily offer added 11, 21 and %d once" % graded[0])
width, height, channels, rows = decode_png(sys.argv[2])
pixel = lambda x, y: tuple(rows[y][channels * x:channels * x + 3])
expected = tuple(round(v * 255) for v in (0.10, 0.12, 0.22))
got = pixel(568 - 250, 320 + 240)
if any(abs(a - b) > 3 for a, b in zip(got, expected)):
    sys.exit("OptionsSession: the daily popup's backing at (318, 560) is %s, not %s" % (got, expected))
print("OptionsSession: the daily popup showed (its backing at (318, 560) is %s)" % (got,))
width, height, channels, rows = decode_png(sys.argv[4])
after = tuple(rows[560][channels * 318:channels * 318 + 3])
if all(abs(a - b) <= 3 for a, b in zip(after, expected)):
    sys.exit("OptionsSession: the daily popup still shows after the claim")
print("OptionsSession: the daily popup is gone after the claim (%s at (318, 560))" % (after,))
PYTHON
  ;;
options)
  run 1056 language "$intro $tutorial $(tap 50 1088 35) ticks:30 $(tap 51 568 440) ticks:10 $(tap 52 368 140) ticks:10 \
$(tap 53 768 140) ticks:30 $(tap 54 418 450) ticks:10 $(tap 55 448 570) ticks:240 terminate"
  grep -qF -- "MenuScreen: options: cycle 0, music on, sound on, language English, Reminder: 0" "$log" \
    || fail "the options popup did not open on the new game's settings"
  scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' "$log" | uniq -c | awk '{print $NF}' | tr '\n' ' ')"
  [ "$(grep -cE '^SoundManager: level loaded at [0-9.]+: Hub$' "$log")" = 2 ] || fail "the menu scene did not load again: $scenes"
  save_copy first
  python3 - "$work/language.png" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png import decode_png
width, height, channels, rows = decode_png(sys.argv[1])
got = tuple(rows[520][channels * 818:channels * 818 + 3])
expected = tuple(round(v * 255) for v in (0.08, 0.10, 0.18))
if any(abs(a - b) > 3 for a, b in zip(got, expected)):
    sys.exit("OptionsSession: the language panel's backing at (818, 520) is %s, not %s" % (got, expected))
print("OptionsSession: the language panel showed (its backing at (818, 520) is %s)" % (got,))
PYTHON
  # The second run on the same save: the plain entrance, then the popup opened.
  # The device now names English: the title asks for no language, so the saved one stays.
  VORNA_LANGUAGES=en run 400 reopened "launch active ticks:280 $(tap 3 468 465) ticks:300 $(tap 60 1088 35) ticks:60 terminate"
  grep -qF -- "MenuScreen: options: cycle 1, music off, sound on, language German, Erinnerung: 1" "$log" \
    || fail "the options popup did not read the saved settings back"
  save_copy second
  python3 - "$work/first.defaults" "$work/second.defaults" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import read_prefs
first, second = read_prefs(sys.argv[1]), read_prefs(sys.argv[2])
for key, value in (("Language", "German"), ("SoundOffA", "1"), ("options.CycleSetting", "1")):
    if first.get(key) != value:
        sys.exit("OptionsSession: the first run saved %s as %s, not %s" % (key, first.get(key), value))
    if second.get(key) != value:
        sys.exit("OptionsSession: the second run left %s as %s, not %s" % (key, second.get(key), value))
print("OptionsSession: the language, the music switch and the cycling setting were saved and read back")
PYTHON
  ;;
tutorial)
  # Page 1 in the frame taken 0.5 s after it shows: its box in the menu's free middle above STORY (centred at
  # (50, 36), a point left of its lines (-115, 0): (453, 320)) and the
  # first explained button's face at its shown place, below the top bar's shop button (its face centred at
  # (-180, 225), a point off its caption (-120, 245): (448, 75)); after the sixth tap neither.
  run 790 page "$intro $tutorial ticks:60 terminate"
  python3 - "$work/page.png" "$work/last.png" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from png import decode_png
def frame(path):
    width, height, channels, rows = decode_png(path)
    return lambda x, y: tuple(rows[y][channels * x:channels * x + 3])
def near(a, b):
    return all(abs(p - q) <= 3 for p, q in zip(a, b))
rgb = lambda *c: tuple(round(v * 255) for v in c)
page, last = frame(sys.argv[1]), frame(sys.argv[2])
for name, x, y, colour in (("page 1's box", 453, 320, rgb(0.06, 0.20, 0.16)), ("the first button", 448, 75, rgb(0.85, 0.75, 0.20))):
    if not near(page(x, y), colour):
        sys.exit("OptionsSession: %s at (%d, %d) is %s, not %s" % (name, x, y, page(x, y), colour))
    if near(last(x, y), colour):
        sys.exit("OptionsSession: %s still shows at (%d, %d) after the last page" % (name, x, y))
    print("OptionsSession: %s showed at (%d, %d) and went after the sixth page" % (name, x, y))
PYTHON
  ;;
*) echo "OptionsSession: no case $case"; exit 2 ;;
esac
echo "OptionsSession: $case done"
