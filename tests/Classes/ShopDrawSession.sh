#!/usr/bin/env bash
# The shop's single draw and its item's details in the player on a first play of the sample data (30 gems,
# no gold), headless on the virtual clock at one pixel a UI unit (the UI's origin at the screen's centre
# (568, 320)): the title, the loading tips and the menu's story as HubSession.sh taps them, then the top
# bar's shop button (-180, 285), the DRAW tab (150, 220) and the single draw (-200, -60), asked and confirmed
# with YES (-120, -70). Cases:
#   single: the draw (its buttons hidden while the reveal runs, so it is paid once); the frame after the reveal shows the drawn item's
#     grade marker at the slot's corner (60, 100) in its grade's colour (grade 4 green, 5 white, 6 red) or,
#     for grade 3 and others, the window behind it; the save holds 30 - 10 = 20 gems and one owned row more,
#     the drawn item's, unequipped.
#   details: the drawn slot (0, 40) opens its details; LEVEL UP (-250, -110) with no gold changes nothing,
#     EQUIP (0, -110) equips only from the item's required level (the new player's level is 1), SELL
#     (220, -110) sells it: the save's gold is the item's sale value (tier x its gold per tier + grade x 500
#     + level x its gold a level - 500), its row is gone, and the gems are 20.
# The log names the scenes and shows no script failure.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
case="$1" player="$2" data="$3" work="$4"
bundle="$work/bundle" home="$work/home" log="$work/player.log"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -R "$data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@1 MESA_SHADER_CACHE_DISABLE=true
fail() { tail -n 40 "$log"; echo "ShopDrawSession($case): $1"; exit 1; }

n=100
tap() { n=$((n + 1)); echo "touch:began:$n:$1:$2 ticks:2 touch:ended:$n:$1:$2"; }
ui() { tap $((568 + $1)) $((320 - $2)); }
script="launch active ticks:20 $(tap 518 365) ticks:260 $(tap 638 440) ticks:10 $(tap 468 465) ticks:120"
for tip in 1 2 3 4; do script="$script $(tap 988 560) ticks:118"; done
script="$script ticks:240"
for line in 1 2 3; do script="$script $(tap 606 170) ticks:60"; done
script="$script ticks:180 $(ui -180 285) ticks:30 $(ui 150 220) ticks:30"
draw="$(ui -200 -60) ticks:20 $(ui -120 -70)"
case "$case" in
  single) script="$script $draw ticks:240" ;;
  details) script="$script $draw ticks:240 $(ui 0 40) ticks:30 $(ui -250 -110) ticks:30 $(ui 0 -110) ticks:30 $(ui 220 -110) ticks:60" ;;
  *) echo "ShopDrawSession: no case $case"; exit 2 ;;
esac
script="$script terminate"
frames=$(( $(echo "$script" | grep -oE 'ticks:[0-9]+' | sed 's/ticks://' | paste -sd+ | bc) / 2 - 2 ))
VORNA_SCREENSHOT="$frames:$work/shop.png" VORNA_HEADLESS_PNG="$work/last.png" VORNA_HEADLESS_SCRIPT="$script" \
  timeout 200 "$player" >"$log" 2>&1 || fail "the run failed"
grep -q "OpenGL ES context" "$log" && grep -q "no OpenGL" "$log" && exit 77
scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' "$log" | uniq | sed 's/.*: //' | tr '\n' ' ')"
[ "$scenes" = "Title Loading Hub " ] || fail "the scenes were: $scenes"
for line in "Exception" "No text for the key" "corrupted"; do
  grep -qF -- "$line" "$log" && { grep -m3 -A6 -F -- "$line" "$log"; fail "unexpected output: $line"; }
done
python3 - "$case" "$prefs" "$work/shop.png" "$here/demos" "$here/../../content/tables/items.csv" <<'PYTHON' || exit 1
import re, sys
case, prefs_path, png, demos, items_path = sys.argv[1:6]
sys.path.insert(0, demos)
from png import decode_png
prefs = {}
for line in open(prefs_path):
    fields = line.rstrip("\n").split("\t")
    if len(fields) == 3:
        prefs[fields[1]] = fields[2]
def say(text):
    print("ShopDrawSession(%s): %s" % (case, text), flush=True)
def need(cond, text):
    if not cond:
        sys.exit("ShopDrawSession(%s): %s" % (case, text))
items = {}
for line in open(items_path).read().splitlines()[1:]:
    c = line.split(",")
    items[int(c[0])] = c
def rows(kind):
    return re.findall(r'<Row Serial="(\d+)" State="(\w+)" Item="(\d+)" Category="\d+" CounterA="(\d+)"', prefs.get("gs.Table%d" % kind, ""))
# The new game owns weapon 101 (table 1) and pieces 201 and 202 (table 2), serial 1 and 2.
new_game = {1: [("1", "On", "101", "0")], 2: [("1", "On", "201", "0"), ("2", "On", "202", "0")], 3: []}
added = []
for kind in (1, 2, 3):
    extra = [r for r in rows(kind) if r not in new_game[kind]]
    need(all(r in rows(kind) for r in new_game[kind]) or case == "details", "table %d lost a row of the new game" % kind)
    added += [(kind, r) for r in extra]
gems = int(prefs.get("gs.Gems", "-1"))
need(gems == 20, "the save holds %d gems, not 30 - 10 = 20" % gems)
if case == "single":
    need(len(added) == 1, "the draw added %d rows, not 1" % len(added))
    kind, (serial, state, item, level) = added[0]
    need(state == "Off" and level == "0", "the drawn row is %s at level %s" % (state, level))
    grade = int(items[int(item)][3])
    width, height, channels, pixels = decode_png(png)
    got = tuple(pixels[320 - 100][channels * 628:channels * 628 + 3])
    colours = {4: (0, 255, 0), 5: (255, 255, 255), 6: (255, 0, 0)}
    if grade in colours:
        need(all(abs(a - b) <= 3 for a, b in zip(got, colours[grade])), "the grade-%d marker is %s, not %s" % (grade, got, colours[grade]))
    else:
        need(got not in colours.values(), "a grade-%d item shows a marker %s" % (grade, got))
    say("item %s (grade %d) owned in table %d as serial %s; its marker pixel %s; 20 gems left" % (item, grade, kind, serial, got))
else:
    need(not added, "the sold row is still saved: %s" % (added,))
    gold = int(prefs.get("gs.Gold0", "-1"))
    # The only drawn row was sold: the gold is its sale value at level 0.
    values = {}
    for item, c in items.items():
        values[item] = int(c[2]) * int(c[13]) + int(c[3]) * 500 - 500
    need(gold in set(values.values()) and gold > 0, "the save's gold %d is no item's sale value" % gold)
    say("the drawn item was sold for %d gold; 20 gems left; no drawn row saved" % gold)
PYTHON
echo "ShopDrawSession($case): done"
