#!/usr/bin/env bash
# The hub menu's item and player actions in the player, headless on the virtual clock at one pixel a UI unit
# (the UI's origin at the screen's centre (568, 320)), on a prepared save (demos/hub_action_save.py: a first
# play's save with 100 gems, 100 gold, level 2 and the weapons rows 1 Short Sword (equipped), 2 Rune Blade +7,
# 3 Long Sword +3, 4 Short Sword). The title's START, the menu's plain entrance, then by case:
#   sell-one:    the inventory button ((-317, -178) of the UI), its SELL button ((220, -250)), the Long
#                Sword's entry (third in the grid's row, under the third tab at (310, 100)), the sale button right of
#                SELL ((495, -250)), the confirmation's OK ((-100, -60)) tapped twice: gold 100 + 664 (tier 2 x 55 + grade 2 x 500
#                + 3 x 18 - 500); the list keeps three entries (the grid's fourth place shows the window's backing).
#   sell-marked: the inventory, SELL, the Rune Blade and Long Sword entries, the sale button, SELL twice: gold
#                100 + 1143 + 664 = 1907 (1143 = 45 + 1500 + 7 x 14 - 500); the list keeps two entries.
#   reset:       the stat reset button ((380, -72)), 5 s of its sequence, the after column's button
#                ((-240, -200)) twice: 70 gems; the stats each their base (10, 10, 10, 40, 10, 10, 10, 10) or
#                one above, at least one above; the popup closed.
#   rename:      the rename button ((380, -130)), the input ((0, 0)) typed "Kael" and Return (its single line ends:
#                no line break kept), OK ((-100, -100)) twice:
#                70 gems, the name "Kael".
#   challenge:   the CHALLENGE button ((0, -260)): its popup shows the challenge's enemy small inside the
#                window's empty middle (between its progress line and its cost) and none of it anywhere else,
#                above the window under the top bar least of all; the save unchanged.
#   offer-close: the daily offer's button ((260, 225)), its popup's close button ((240, -220)), then its TAKE's
#                place ((0, -220)) twice: the popup closed (the frame shows no more of its backing's colour
#                than the plain visit's) and the offer not taken (the save unchanged).
# Each case also runs a plain visit of the same length; the save then differs from that visit's save in the
# case's keys only (every other key and, in the weapons table, every other row and column kept), each
# changed checked value with its checksum. No script fails.
# Usage: HubActionSession.sh <player> <data folder> <work folder> <case>. Exit status 77 (skipped) without
# an OpenGL ES context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
player="$1" data="$2" work="$3" case="$4"
bundle="$work/bundle" home="$work/home" log="$work/player.log"
prefs_rel="Library/Preferences/com.vorna.player.defaults"
keys_header="$here/../../scripts/game/state/GameStateKeys.h"
rm -rf "$work" && mkdir -p "$bundle/Data" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { tail -n 30 "$log"; echo "HubActionSession: $1"; exit 1; }
tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
twice() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3 ticks:4 touch:began:$(($1 + 1)):$2:$3 ticks:2 touch:ended:$(($1 + 1)):$2:$3"; }

# The first play (HubSession.sh's walk) makes the save the case starts from.
first="launch active ticks:20 $(tap 1 518 365) ticks:260 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:120"
for tip in 1 2 3 4; do first="$first $(tap $((10 + tip)) 988 560) ticks:118"; done
first="$first ticks:240"
for line in 1 2 3; do first="$first $(tap $((20 + line)) 606 170) ticks:60"; done
first="$first ticks:180 terminate"
export VORNA_HOME="$work/prepared"
mkdir -p "$VORNA_HOME" && VORNA_HEADLESS_SCRIPT="$first" timeout 150 "$player" >"$log" 2>&1 || fail "the first play failed"
python3 "$here/demos/hub_action_save.py" "$VORNA_HOME/$prefs_rel" "$keys_header" || fail "the save could not be prepared"

# The title's START, the menu's entrance (2 s), then the case's taps; 6 s more, then the end.
enter="launch active ticks:400 $(tap 3 568 440) ticks:300"
case "$case" in
  sell-one) taps="$(tap 4 251 498) ticks:60 $(tap 5 788 570) ticks:20 $(tap 6 882 220) ticks:20 $(tap 7 1063 570) ticks:30 $(twice 8 468 380)" ;;
  sell-marked) taps="$(tap 4 251 498) ticks:60 $(tap 5 788 570) ticks:20 $(tap 6 762 220) ticks:20 $(tap 7 882 220) ticks:20 $(tap 8 1063 570) ticks:30 $(twice 9 468 380)" ;;
  reset) taps="$(tap 4 948 392) ticks:300 $(twice 5 328 520)" ;;
  rename) taps="$(tap 4 948 450) ticks:30 $(tap 5 568 320) ticks:10 type:Kael ticks:10 keyboard:return ticks:10 $(twice 6 468 420)" ;;
  challenge) taps="$(tap 4 568 580)" ;;
  offer-close) taps="$(tap 4 828 95) ticks:60 $(tap 5 808 540) ticks:60 $(twice 6 568 540)" ;;
  *) echo "HubActionSession: unknown case $case"; exit 2 ;;
esac
run() {
  rm -rf "$work/$1" && cp -R "$work/prepared" "$work/$1" || exit 2
  VORNA_HOME="$work/$1" VORNA_HEADLESS_PNG="$work/$1.png" VORNA_HEADLESS_SCRIPT="$enter $2 ticks:360 terminate" \
    timeout 150 "$player" >"$log" 2>&1 || fail "the $1 run failed"
  grep -q "level loaded at [0-9.]*: Hub" "$log" || fail "the $1 run did not reach the menu"
  for line in "Exception" "No text for the key" "corrupted"; do
    grep -qF -- "$line" "$log" && { grep -m3 -A6 -F -- "$line" "$log"; fail "unexpected output in the $1 run: $line"; }
  done
}
run plain "ticks:10"
run action "$taps"
case "$case" in
  sell-one) grep -qF "MenuScreen: selling 1" "$log" || fail "the sale did not log its one item" ;;
  sell-marked) grep -qF "MenuScreen: selling 2" "$log" || fail "the sale did not log its two items" ;;
esac
[ "$(grep -c "MenuScreen: selling" "$log")" -le 1 ] || fail "the sale ran twice"

python3 - "$work/plain/$prefs_rel" "$work/action/$prefs_rel" "$keys_header" "$case" "$here/demos" "$work/action.png" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[5])
from checked_save import check_int, check_text, read_prefs, salt_keys
from png import decode_png
plain, action, keys, case = read_prefs(sys.argv[1]), read_prefs(sys.argv[2]), salt_keys(sys.argv[3]), sys.argv[4]
def fail(text):
    sys.exit("HubActionSession: " + text)
def rows(text):
    return [dict(re.findall(r'(\w+)="([^"]*)"', row)) for row in re.findall(r"<Row [^>]*/>", text)]
changed = {"sell-one": {"gs.Gold0", "gs.Table1"}, "sell-marked": {"gs.Gold0", "gs.Table1"},
           "reset": {"gs.Gems", "gs.Table100"}, "rename": {"gs.Gems", "gs.PlayerName"}, "challenge": set(),
           "offer-close": set()}[case]
# Every key of the plain visit's save is kept, with its value, except the case's own. (A checked value's
# checksum and salt slot are drawn again at each write, so they are compared through check_int/check_text.)
for key in sorted(set(plain) | set(action)):
    if key.endswith(".chk") or key.endswith(".idx"):
        continue
    base = key
    if base in changed or base in ("brenzil.LastConnection", "brenzil.Total"):  # the trusted clock's wall-clock baseline
        continue
    if plain.get(key) != action.get(key):
        fail("%s changed: %r, not %r" % (key, action.get(key), plain.get(key)))
def expect_int(key, value):
    fault = check_int(action, keys, key, value)
    if fault:
        fail(fault)
if case.startswith("sell"):
    sold = {"sell-one": {"3"}, "sell-marked": {"2", "3"}}[case]
    expect_int("gs.Gold0", {"sell-one": "764", "sell-marked": "1907"}[case])
    text, fault = check_text(action, keys, "gs.Table1")
    if fault:
        fail(fault)
    kept = [r for r in rows(plain["gs.Table1"]) if r["Serial"] not in sold]
    if rows(text) != kept:
        fail("the weapons table is %s, not the plain visit's without rows %s" % (rows(text), sorted(sold)))
    width, height, channels, data = decode_png(sys.argv[6])
    # The grid's fourth place (its first row at y 100 of the UI) shows the inventory window's backing.
    pixel = tuple(data[220][channels * 998:channels * 998 + 3])
    if case.startswith("sell") and any(abs(a - b) > 3 for a, b in zip(pixel, (26, 31, 56))):
        fail("the grid's last place shows %s, not the inventory window's backing" % (pixel,))
if case == "reset":
    expect_int("gs.Gems", "70")
    text, fault = check_text(action, keys, "gs.Table100")
    if fault:
        fail(fault)
    values = [int(v) for v in re.findall(r"<Opt\d>(\d+)</Opt\d>", text)]
    base = [10, 10, 10, 40, 10, 10, 10, 10]
    if len(values) != 8 or any(v - b not in (0, 1) for v, b in zip(values, base)) or sum(values) <= sum(base):
        fail("the stats are %s, not one level-up's over %s" % (values, base))
if case == "rename":
    expect_int("gs.Gems", "70")
    name, fault = check_text(action, keys, "gs.PlayerName")
    if fault or name != "Kael":
        fail(fault or "the name is %r, not 'Kael'" % name)
if case == "challenge":
    width, height, channels, data = decode_png(sys.argv[6])
    def green(x, y):
        r, g, b = data[y][channels * x:channels * x + 3]
        return g > r + 40 and g > b + 40
    # The popup's window spans x 308-828, y 90-590 of the frame; its empty middle lies between the progress
    # line (y 170) and the cost (y 420), about the centre line. The enemy (a green figure) stands there at
    # a size that fits that middle; nothing of it shows elsewhere, above the window or across the top bar.
    middle = [(x, y) for y in range(185, 405) for x in range(400, 737) if green(x, y)]
    if len(middle) < 800:
        fail("the challenge popup's middle shows %d pixels of its enemy, not a figure" % len(middle))
    xs, ys = [x for x, _ in middle], [y for _, y in middle]
    if not (60 <= max(ys) - min(ys) <= 210 and max(xs) - min(xs) <= 200 and 480 <= (min(xs) + max(xs)) // 2 <= 656):
        fail("the challenge's enemy spans x %d-%d, y %d-%d, not a small figure about the window's middle"
             % (min(xs), max(xs), min(ys), max(ys)))
    above = [(x, y) for y in range(0, 90) for x in range(300, 840) if green(x, y)]
    if above:
        fail("%d pixels of the enemy show above the challenge popup (first at %s)" % (len(above), above[0]))
if case == "offer-close":
    def backing(path):
        width, height, channels, data = decode_png(path)
        # The popup's window (560 x 520 units at the UI's centre): pixels x 288-848, y 60-580 of the frame.
        return sum(1 for y in range(60, 580, 2) for x in range(288, 848, 2)
                   if all(abs(a - b) <= 3 for a, b in zip(data[y][channels * x:channels * x + 3], (26, 31, 56))))
    shown, plain_shown = backing(sys.argv[6]), backing(sys.argv[6].replace("action.png", "plain.png"))
    if shown > plain_shown + 200:
        fail("the daily offer's popup is still shown after its close button (%d pixels of its backing, %d in "
             "the plain visit)" % (shown, plain_shown))
print("HubActionSession: %s: the save holds exactly its change" % case)
PYTHON
echo "HubActionSession: $case done"
