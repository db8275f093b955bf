#!/usr/bin/env bash
# The shop's draws and the items they bring in the player, headless on the virtual clock at one pixel a UI
# unit (the UI's origin at the screen's centre (568, 320)), on the tests' shop data laid over the sample data
# (tests/content/shop: its "ShopSessionLog" seeds the game's generators with 35210 when the menu scene
# wakes, so every run draws the same items). The shop is the top bar's button (-180, 285), its DRAW tab
# (150, 220), the single draw (-200, -60) or the twelve-item draw (200, -60), asked and confirmed with YES
# (-120, -70). Cases:
#   single       a first play (30 gems, no gold): the single draw (YES tapped twice: paid once), run twice,
#                both runs drawing the same item; the frame after the reveal shows the grade marker (the
#                star of the UI atlas) at the slot's corner (60, 100) as the star's fill tinted by its
#                grade's colour (grade 4 green, 5 white, 6 red) or, for other grades, the draw panel's
#                backdrop; the save holds 30 - 10 = 20 gems and one owned row more, the drawn item's.
#   again        the same draw, then its result's "Draw again" (-240, -225), asked and confirmed (YES tapped
#                twice), twice: three items for 30 gems; "Draw again" once more with no gems left opens the
#                shortage notice (its box (0.16, 0.08, 0.08) over the screen's centre) and asks nothing: the
#                save holds 0 gems and three owned rows more.
#   details      the same draw; its slot (0, 40) opens its details; LEVEL UP (-250, -110) with no gold
#                changes nothing, EQUIP (0, -110) equips only from the item's required level (the new
#                player's level is 1), SELL (220, -110) sells it: the save's gold is the item's sale value,
#                its row is gone, and the gems are 20.
#   twelve       a prepared save (200 gems, 5000 gold, level 45) from the title's START to the hub: the
#                twelve-item draw (YES tapped twice: 100 gems paid once); after the reveal every slot of the
#                grid (four columns of three rows, x -270 .. 270, y 128, -4, -136) shows its item's grade
#                frame: its outline (the frame picture's outline tinted green, white or red for grades 4,
#                5 and 6) at the frame's left edge, or the slot's own tile for other grades, and its item's
#                icon just below its centre (the icon picture's colours from its shape line); the save holds the
#                twelve drawn items (the logged rolls, one of the grade-3-or-lower ones raised by 100 ids)
#                as new rows of their tables, each at level 0, unequipped, with the serials they were given
#                in slot order.
#   twelve-again the twelve-item draw, then the grid's "Draw again" (-100, -222) asked and confirmed (YES
#                tapped twice): 24 items for 200 gems (the log names 24 rolls, the tables 24 new rows); "Draw
#                again" with no gems left opens the shortage notice.
#   again-full   the prepared save with 59 rows in each item table: the single draw fills one of them; its
#                "Draw again", asked and confirmed, tells that the inventory is full (the notice under the
#                window, seen in the screen probe's looks) and neither draws nor pays: 190 gems, one row more.
#   sell-marked  the twelve-item draw, then MARK (340, -222) marks every slot (none is equipped or
#                flagged), a tap on the first slot takes its mark off, MARK again asks, and YES (-110, -50)
#                tapped twice sells the other eleven once: the gold is 5000 + their sale values at level 0,
#                their rows are gone, the first slot's row is kept; the frame shows the first slot's grade
#                and nothing where the sold slots were.
#   level-equip  the twelve-item draw, the fifth slot's item (a grade-4 blade) opened: LEVEL UP tapped twice
#                pays its price once (the base price x (0 + 1)) and raises it to level 1; EQUIP tapped twice
#                equips it: its row on and first in its table, the short sword's off, slot 1 holds the
#                blade's row at level 1.
#   cap-raise    the prepared save with a Bronze Shield (650, grade 2) at its cap of 40 as the third armour
#                row and seven Dark Stones (107, its material): the character panel's inventory button
#                (-317, -178), the armour tab
#                (758, 138), the shield's entry (882, 240) and its UPGRADE (737, 470) at the cap ask the
#                popup's level-cap question over the hub ("Lv.40  Dark Stone  Lv.45"), whose confirm button
#                (-120, -100) tapped twice raises the cap once: the row's raise count 1, five stones taken
#                (2 left), the question closed.
# After each case on the prepared save the save holds exactly that change: every other key, row and column
# as prepared (the timers' dates, the visit count and the connection record aside), each changed checked
# value with its checksum. The sale value of an item is tier x its gold per tier + grade x 500 + level x its
# gold a level - 500 (the item table's columns). The log names the scenes and shows no script failure.
# Usage: ShopDrawSession.sh <case> <player> <data folder> <shop data folder> <work folder>. Exit status 77
# (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
case="$1" player="$2" data="$3" shop_data="$4" work="$5"
bundle="$work/bundle" home="$work/home" log="$work/player.log"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
keys="$here/../../scripts/game/state/GameStateKeys.h"
content="$here/../../content"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" && cp -Rl --remove-destination "$shop_data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { tail -n 40 "$log"; echo "ShopDrawSession($case): $1"; exit 1; }

n=100
tap() { n=$((n + 1)); echo "touch:began:$n:$1:$2 ticks:2 touch:ended:$n:$1:$2"; }
ui() { tap $((568 + $1)) $((320 - $2)); }
twice() { echo "$(ui "$1" "$2") ticks:4 $(ui "$1" "$2")"; }
shop="$(ui -180 285) ticks:30 $(ui 150 220) ticks:30"

# run <script>: one run on the save in $home; its last frame as last.png.
run() {
  local script="$1 terminate"
  VORNA_HEADLESS_PNG="$work/last.png" VORNA_HEADLESS_SCRIPT="$script" timeout 200 "$player" >"$log" 2>&1
  local status=$?
  grep -qF "Failed to create a graphics device" "$log" && { echo "ShopDrawSession: no OpenGL ES context"; exit 77; }
  [ $status -eq 0 ] || fail "the run failed ($status)"
  for line in "Exception" "No text for the key" "corrupted" "Coroutine couldn't be started" "has no receiver"; do
    grep -qF -- "$line" "$log" && { grep -m3 -A6 -F -- "$line" "$log"; fail "unexpected output: $line"; }
  done
  grep -qxF "ShopSessionLog: generators seeded with 35210" "$log" || fail "the generators were not seeded"
}
scenes() { grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' "$log" | uniq | sed 's/.*: //' | tr '\n' ' '; }

case "$case" in
single|details|again)
  # A first play: the title (English, the name's OK, START), the four tips, the menu's story and its lines.
  first="launch active ticks:20 $(tap 518 365) ticks:260 $(tap 638 440) ticks:10 $(tap 468 465) ticks:120"
  for tip in 1 2 3 4; do first="$first $(tap 988 560) ticks:118"; done
  first="$first ticks:240"
  for line in 1 2 3; do first="$first $(tap 606 170) ticks:60"; done
  first="$first ticks:180 $shop $(ui -200 -60) ticks:20 $(twice -120 -70) ticks:240"
  if [ "$case" = single ]; then
    run "$first"
    cp "$prefs" "$work/first-run.defaults"
    rm -rf "$home" && mkdir -p "$home"
    run "$first"
  elif [ "$case" = again ]; then
    again="$(ui -240 -225) ticks:20 $(twice -120 -70) ticks:240"
    run "$first $again $again $(ui -240 -225) ticks:30"
  else
    run "$first $(ui 0 40) ticks:30 $(ui -250 -110) ticks:30 $(ui 0 -110) ticks:30 $(ui 220 -110) ticks:60"
  fi
  [ "$(scenes)" = "Title Loading Hub " ] || fail "the scenes were: $(scenes)"
  ;;
twelve|twelve-again|again-full|sell-marked|level-equip|cap-raise)
  # A first start writes the new game's save; the prepared values go over it.
  VORNA_HEADLESS_SCRIPT="launch active ticks:60 terminate" timeout 60 "$player" >"$log" 2>&1 || fail "the first start failed"
  grep -qF "Failed to create a graphics device" "$log" && { echo "ShopDrawSession: no OpenGL ES context"; exit 77; }
  [ -f "$prefs" ] || fail "the first start wrote no save"
  python3 - "$prefs" "$keys" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import salt_keys, write_prefs
write_prefs(sys.argv[1], {
    "Language": ("s", "English"), "gs.PlayerName": ("c", "Player"), "gs.IntA": ("ci", "1"), "gs.ModeValueA0": ("ci", "1"),
    "flow.Step": ("s", "flow.StepA"), "flow.Text": ("s", "Hero"),
    "gs.Gold0": ("ci", "5000"), "gs.Gems": ("ci", "200"), "gs.Experience0": ("ci", "200000"),
}, salt_keys(sys.argv[2]))
PYTHON
  if [ "$case" = cap-raise ]; then
    python3 - "$prefs" "$keys" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import read_prefs, salt_keys, write_prefs
shield = ('<Row Serial="3" State="Off" Item="650" Category="3" CounterA="40" CounterB="0" ' + " ".join('Opt%d="0"' % k for k in range(1, 24))
          + ' Socket1="0" Socket2="0" Socket3="0" Socket4="0" Mark="Off" />')
write_prefs(sys.argv[1], {
    "gs.Table2": ("c", read_prefs(sys.argv[1])["gs.Table2"].replace("</Rows>", shield + "</Rows>")),
    "gs.Table9": ("c", '<Rows><Row Serial="1" Item="901" Count="3" /><Row Serial="2" Item="107" Count="7" /></Rows>'),
}, salt_keys(sys.argv[2]))
PYTHON
  fi
  if [ "$case" = again-full ]; then
    python3 - "$prefs" "$keys" "$here/demos" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[3])
from checked_save import read_prefs, salt_keys, write_prefs
prefs = read_prefs(sys.argv[1])
tables = {}
for kind, item, category in ((1, 1, 1), (2, 201, 3), (3, 301, 4)):
    text = prefs.get("gs.Table%d" % kind) or "<Rows></Rows>"
    serials = [int(v) for v in re.findall(r'<Row Serial="(\d+)"', text)]
    rows = "".join('<Row Serial="%d" State="Off" Item="%d" Category="%d" CounterA="0" CounterB="0" ' % (serial, item, category)
                   + " ".join('Opt%d="0"' % k for k in range(1, 24)) + ' Socket1="0" Socket2="0" Socket3="0" Socket4="0" Mark="Off" />'
                   for serial in range(max(serials + [0]) + 1, max(serials + [0]) + 1 + 59 - len(serials)))
    tables["gs.Table%d" % kind] = ("c", text.replace("</Rows>", rows + "</Rows>") if "</Rows>" in text else "<Rows>" + rows + "</Rows>")
# The screen probe logs each settled look of the UI: the notice under the window is read from it.
tables["test.ScreenProbe"] = ("i", "1")
write_prefs(sys.argv[1], tables, salt_keys(sys.argv[2]))
PYTHON
  fi
  cp "$prefs" "$work/prepared.defaults"
  # START, the hub's entrance, the shop's DRAW tab, the twelve-item draw asked and confirmed; its reveal.
  draw="launch active ticks:300 $(tap 568 440) ticks:400 $shop $(ui 200 -60) ticks:20 $(twice -120 -70) ticks:560"
  case "$case" in
    twelve) run "$draw" ;;
    twelve-again) run "$draw $(ui -100 -222) ticks:20 $(twice -120 -70) ticks:560 $(ui -100 -222) ticks:30" ;;
    again-full)
      run "launch active ticks:300 $(tap 568 440) ticks:400 $shop $(ui -200 -60) ticks:20 $(twice -120 -70) ticks:240 \
$(ui -240 -225) ticks:20 $(twice -120 -70) ticks:60" ;;
    sell-marked) run "$draw $(ui 340 -222) ticks:20 $(ui -270 128) ticks:20 $(ui 340 -222) ticks:20 $(twice -110 -50) ticks:120" ;;
    level-equip) run "$draw $(ui -270 10) ticks:30 $(twice -250 -110) ticks:60 $(twice 0 -110) ticks:60" ;;
    cap-raise)
      VORNA_SCREENSHOT="415:$work/asked.png" run "launch active ticks:300 $(tap 568 440) ticks:400 $(tap 251 498) ticks:40 $(tap 758 138) \
ticks:30 $(tap 882 240) ticks:30 $(tap 737 470) ticks:30 $(twice -120 -100) ticks:60" ;;
  esac
  [ "$(scenes)" = "Title Hub " ] || fail "the scenes were: $(scenes)"
  ;;
*) echo "ShopDrawSession: no case $case"; exit 2 ;;
esac

python3 - "$case" "$work" "$prefs" "$keys" "$here/demos" "$content" "$log" <<'PYTHON' || exit 1
import re, sys
case, work, prefs_path, keys_path, demos, content, log_path = sys.argv[1:8]
sys.path.insert(0, demos)
from checked_save import check_int, check_text, read_prefs, salt_keys
from png import decode_png
keys = salt_keys(keys_path)
after = read_prefs(prefs_path)
log = open(log_path).read().splitlines()
def say(text):
    print("ShopDrawSession(%s): %s" % (case, text), flush=True)
def need(cond, text):
    if not cond:
        sys.exit("ShopDrawSession(%s): %s" % (case, text))
items = {}
for line in open(content + "/tables/items.csv").read().splitlines()[1:]:
    c = line.split(",")
    items[int(c[0])] = c
texts = dict(line.split(",", 1) for line in open(content + "/tables/texts_en.csv").read().splitlines()[1:] if "," in line)
def grade(item): return int(items[item][3])
def table_of(item): return int(items[item][12])
def sale_value(item, level):  # tier x gold per tier + grade x 500 + level x gold a level - 500
    c = items[item]
    return int(c[2]) * int(c[13]) + int(c[3]) * 500 + level * int(c[15]) - 500
def rows(prefs, kind):
    return [dict(re.findall(r'(\w+)="([^"]*)"', r)) for r in re.findall(r"<Row [^>]*/>", prefs.get("gs.Table%d" % kind, ""))]
def by_serial(table): return {r["Serial"]: r for r in table}

# The pictures' colours as the sample data makes them: the shape lines of the UI atlas's pictures.
data = open(content + "/data.txt").read()
def shape(name):
    m = re.search(r"Texture2D %s\n\s+shape \w+ (.*)\n" % name, data)
    v = [float(x) for x in m.group(1).split()]
    return v[4:7], v[8:11]  # fill, outline (after width, height, corner and outline width)
templates = open(content + "/battle/templates.txt").read()
def icon_shape(name):  # the items' icons are declared once, in the battle's templates
    m = re.search(r"Texture2D %s\n\s+shape \w+ (.*)\n" % name, templates)
    v = [float(x) for x in m.group(1).split()]
    return v[4:7], v[8:11]
tints = {4: (0, 1, 0), 5: (1, 1, 1), 6: (1, 0, 0)}
backdrop = (0.1, 0.12, 0.25)
tile = (0.16, 0.19, 0.36)  # a grid slot's own tile, under its frame
def rgb(c): return tuple(round(v * 255) for v in c)
def tinted(colour, tint): return rgb([a * b for a, b in zip(colour, tint)])
frame = decode_png(work + "/last.png")
def pixel(x, y):
    width, height, channels, px = frame
    return tuple(px[y][channels * x:channels * x + 3])
def near(got, want): return all(abs(a - b) <= 3 for a, b in zip(got, want))

notice_box = rgb((0.16, 0.08, 0.08))
if case == "again":
    new_game = {1: [("1", "On", "1", "0")], 2: [("1", "On", "201", "0"), ("2", "On", "202", "0")], 3: []}
    added = []
    for kind in (1, 2, 3):
        kept = [(r["Serial"], r["State"], r["Item"], r["CounterA"]) for r in rows(after, kind)]
        need(all(r in kept for r in new_game[kind]), "table %d lost a row of the new game" % kind)
        added += [(kind, r) for r in kept if r not in new_game[kind]]
    need(check_int(after, keys, "gs.Gems", "0") is None, "the save holds %s gems, not 30 - 3 x 10 = 0" % after.get("gs.Gems"))
    need(len(added) == 3, "the three draws added %d rows, not 3: %s" % (len(added), added))
    need(all(state == "Off" and level == "0" for kind, (serial, state, item, level) in added), "a drawn row is %s" % (added,))
    need(near(pixel(300, 200), notice_box), "no shortage notice after the last press: %s" % (pixel(300, 200),))
    say("three single draws (two of them again) for 30 gems: %s; then the shortage notice" % [r[1][2] for r in added])
    sys.exit(0)

if case in ("single", "details"):
    new_game = {1: [("1", "On", "1", "0")], 2: [("1", "On", "201", "0"), ("2", "On", "202", "0")], 3: []}
    def drawn(prefs):
        found = []
        for kind in (1, 2, 3):
            kept = [(r["Serial"], r["State"], r["Item"], r["CounterA"]) for r in rows(prefs, kind)]
            need(all(r in kept for r in new_game[kind]), "table %d lost a row of the new game" % kind)
            found += [(kind, r) for r in kept if r not in new_game[kind]]
        return found
    need(check_int(after, keys, "gs.Gems", "20") is None, "the save holds %s gems, not 30 - 10 = 20" % after.get("gs.Gems"))
    if case == "single":
        added = drawn(after)
        need(len(added) == 1, "the draw added %d rows, not 1" % len(added))
        first = drawn(read_prefs(work + "/first-run.defaults"))
        need(first == added, "the two runs drew differently: %s and %s" % (first, added))
        kind, (serial, state, item, level) = added[0]
        need(state == "Off" and level == "0", "the drawn row is %s at level %s" % (state, level))
        g = grade(int(item))
        star_fill = shape("icon_star")[0]
        want = tinted(star_fill, tints[g]) if g in tints else rgb(backdrop)
        got = pixel(628, 220)
        need(near(got, want), "the grade-%d marker is %s, not %s" % (g, got, want))
        say("item %s (grade %d) owned in table %d as serial %s in both runs; its marker %s; 20 gems left" % (item, g, kind, serial, got))
    else:
        added = drawn(after)
        need(not added, "the sold row is still saved: %s" % (added,))
        gold = int(after.get("gs.Gold0", "-1"))
        values = {sale_value(i, 0) for i in items}
        need(gold in values and gold > 0, "the save's gold %d is no item's sale value" % gold)
        say("the drawn item was sold for %d gold; 20 gems left; no drawn row saved" % gold)
    sys.exit(0)

# Every key as prepared but the case's own (and the visit's timers, dates and records).
before = read_prefs(work + "/prepared.defaults") if case not in ("single", "details") else {}
volatile = re.compile(r"^(Date[A-E]|LinkButton[AB]|offer\.\w*Start\w*|regen\..*|timer\..*|brenzil\..*|flow\.BaseDate|gs\.IntA(\.chk|\.idx)?)$")
changed = {"twelve": {"gs.Gems", "gs.Table1", "gs.Table2", "gs.Table3"},
           "twelve-again": {"gs.Gems", "gs.Table1", "gs.Table2", "gs.Table3"},
           "again-full": {"gs.Gems", "gs.Table1", "gs.Table2", "gs.Table3"},
           "sell-marked": {"gs.Gems", "gs.Gold0", "gs.Table1", "gs.Table2", "gs.Table3"},
           "level-equip": {"gs.Gems", "gs.Gold0", "gs.Table1", "gs.Table2", "gs.Table3", "gs.Table4"},
           "cap-raise": {"gs.Table2", "gs.Table9"}}[case]
for key in sorted(set(before) | set(after)):
    if volatile.match(key) or key in changed or key[:-4] in changed:
        continue
    need(before.get(key) == after.get(key), "%s changed from %r to %r" % (key, before.get(key), after.get(key)))
for key in changed:
    fault = check_int(after, keys, key, after.get(key)) if key in ("gs.Gold0", "gs.Gems") else check_text(after, keys, key)[1]
    need(fault is None, fault)

if case == "cap-raise":
    want = by_serial(rows(before, 2))
    want["3"] = dict(want["3"], CounterB="1")
    need(by_serial(rows(after, 2)) == want, "the armour rows are %s, not %s" % (rows(after, 2), list(want.values())))
    stacks = re.findall(r'<Row Serial="(\d+)" Item="(\d+)" Count="(-?\d+)" />', after["gs.Table9"])
    need(stacks == [("1", "901", "3"), ("2", "107", "2")], "the stacks are %s, not the potions and 7 - 5 = 2 stones" % stacks)
    # The question over the hub (its dialog box (0.08, 0.08, 0.16) at (568, 200)), gone after the raise.
    asked = decode_png(work + "/asked.png")
    got = tuple(asked[3][200][asked[2] * 568:asked[2] * 568 + 3])
    need(near(got, rgb((0.08, 0.08, 0.16))), "the level-cap question's box is %s" % (got,))
    need(not near(pixel(568, 200), rgb((0.08, 0.08, 0.16))), "the level-cap question is still shown")
    say("the shield's cap raised once for five of its seven stones")
    sys.exit(0)

def new_rows():
    return [(k, r) for k in (1, 2, 3) for r in rows(after, k) if r not in rows(before, k)]
def lost_rows():
    return [(k, r) for k in (1, 2, 3) for r in rows(before, k) if r not in rows(after, k)]
if case == "twelve-again":
    rolls = [int(m.group(2)) for m in (re.match(r"^Draw slot (\d+): item (\d+)$", l) for l in log) if m]
    need(len(rolls) == 24, "the log names %d rolls, not 24 (two draws)" % len(rolls))
    need(after["gs.Gems"] == "0", "the gems are %s, not 200 - 2 x 100 = 0" % after["gs.Gems"])
    need(len(new_rows()) == 24 and not lost_rows(), "the tables gained %d rows and lost %d, not 24 and none"
         % (len(new_rows()), len(lost_rows())))
    need(near(pixel(300, 200), notice_box), "no shortage notice after the last press: %s" % (pixel(300, 200),))
    say("two twelve-item draws (the second the grid's again) for 200 gems; then the shortage notice")
    sys.exit(0)
if case == "again-full":
    need(after["gs.Gems"] == "190", "the gems are %s, not 200 - 10 = 190 (one draw)" % after["gs.Gems"])
    need(len(new_rows()) == 1 and not lost_rows(), "the tables gained %d rows and lost %d, not 1 and none"
         % (len(new_rows()), len(lost_rows())))
    need(sorted(len(rows(after, k)) for k in (1, 2, 3)) == [59, 59, 60], "the tables hold %s rows"
         % [len(rows(after, k)) for k in (1, 2, 3)])
    full = texts["shopwin.inventory_full"]
    need(any(l.startswith("ScreenProbe\tW\t") and l.endswith("\t" + full) for l in log),
         "the notice %r was never seen" % full)
    say("the again with a full table told %r and took nothing: 190 gems, one row drawn" % full)
    sys.exit(0)

# ---- the twelve-item draw on the prepared save ----
rolls = [int(m.group(2)) for m in (re.match(r"^Draw slot (\d+): item (\d+)$", l) for l in log) if m]
need(len(rolls) == 12, "the log names %d rolls, not twelve (one draw)" % len(rolls))
# The raised roll, as the log names it: one of the grade-3-or-lower rolls (none when there is none).
raised = [(int(m.group(1)), int(m.group(2))) for m in (re.match(r"^Draw slot (\d+): raised to item (\d+)$", l) for l in log) if m]
candidates = [i for i, roll in enumerate(rolls) if grade(roll) <= 3]
need(len(raised) == (1 if candidates else 0), "the log names %d raised rolls (low-grade rolls %s)" % (len(raised), candidates))
if raised:
    need(raised[0][0] in candidates and raised[0][1] == rolls[raised[0][0]] + 100 and raised[0][1] in items,
         "slot %d's roll %d was raised to %d" % (raised[0][0], rolls[raised[0][0]], raised[0][1]))
# Each table gives its new rows the serials after its highest one, in the order of the slots.
serials = {k: max([int(r["Serial"]) for r in rows(before, k)] + [0]) + 1 for k in (1, 2, 3)}
slots = []
for i, roll in enumerate(rolls):
    item = roll + (100 if raised and i == raised[0][0] else 0)
    kind = table_of(item)
    slots.append((kind, str(serials[kind]), item))
    serials[kind] += 1
say("rolled %s; raised %s" % (rolls, raised))
# The drawn rows the case leaves as drawn: at level 0, unequipped, unmarked, of the slot's item.
untouched = {"twelve": range(12), "sell-marked": [0], "level-equip": [i for i in range(12) if i != 4]}[case]
for i in untouched:
    kind, serial, item = slots[i]
    r = by_serial(rows(after, kind)).get(serial)
    need(r is not None and r["Item"] == str(item) and r["State"] == "Off" and r["CounterA"] == "0" and r["CounterB"] == "0"
         and r["Mark"] == "Off", "slot %d's row %s of table %d is %s, not item %d as drawn" % (i + 1, serial, kind, r, item))
slot_place = [(568 + x, 320 - y) for y in (128, -4, -136) for x in (-270, -90, 90, 270)]

need(after["gs.Gems"] == "100", "the gems are %s, not 200 - 100 = 100 (one draw)" % after["gs.Gems"])
# The rows: those prepared, as they were (but the case's edits), and the drawn ones kept.
def expect_tables(kept_slots, edits, first=None):
    for kind in (1, 2, 3):
        want = by_serial(rows(before, kind))
        for i in kept_slots:
            k, serial, item = slots[i]
            if k == kind:
                want[serial] = by_serial(rows(after, kind))[serial]
        for (k, serial), columns in edits.items():
            if k == kind:
                want[serial] = dict(want[serial], **columns)
        got = by_serial(rows(after, kind))
        need(got == want, "table %d holds %s, not %s" % (kind, sorted(got), sorted(want)))
        if first and first[0] == kind:
            need(rows(after, kind)[0]["Serial"] == first[1], "the equipped row is not first in table %d" % kind)

if case == "twelve":
    expect_tables(range(12), {})
    need(after["gs.Gold0"] == "5000", "the gold is %s, not 5000" % after["gs.Gold0"])
    outline = shape("frame")[1]
    for i, (kind, serial, item) in enumerate(slots):
        x, y = slot_place[i]
        g = grade(item)
        want = tinted(outline, tints[g]) if g in tints else rgb(tile)
        got = pixel(x - 87, y)
        need(near(got, want), "slot %d (item %d, grade %d) shows %s at its frame's edge, not %s" % (i + 1, item, g, got, want))
        # Its item's icon (the item table's icon name, drawn from that picture's shape line; 32 texels shown
        # 40 pixels wide, centred 2 pixels below the slot's centre): the icon's fill near its centre, or for a
        # ring (no fill) its outline, 5 texels wide inside the rim, to the centre's right. A sword's blade is
        # thin: its fill, a texel wide between the outlines, is blended with them by the filtering, so it is
        # met more loosely.
        icon = items[item][16]
        fill, line = icon_shape(icon)
        ring = icon.startswith("icon_ring")
        colour = rgb(line if ring else fill)
        xs = range(x + 14, x + 20) if ring else range(x - 5, x + 6)
        slack = 48 if icon.startswith("icon_sword") else 3
        need(any(all(abs(a - b) <= slack for a, b in zip(pixel(px, py), colour)) for py in range(y - 1, y + 6) for px in xs),
             "slot %d shows no %s (%s) where its picture is drawn" % (i + 1, icon, colour))
    say("twelve rows added for 100 gems, each slot framed by its grade and showing its icon: %s" % [grade(s[2]) for s in slots])

if case == "sell-marked":
    expect_tables([0], {})
    gold = 5000 + sum(sale_value(item, 0) for kind, serial, item in slots[1:])
    need(after["gs.Gold0"] == str(gold), "the gold is %s, not 5000 + the eleven sale values = %d" % (after["gs.Gold0"], gold))
    # The first slot still shows its name (its label's pixels differ from the backdrop); the sold ones show
    # nothing but the backdrop over their place below their name line, down to their frame's bottom edge
    # (64 below the centre: the grid's buttons stand just below the last row).
    def shows_something(i):
        x, y = slot_place[i]
        return any(not near(pixel(px, py), rgb(backdrop)) for py in range(y - 30, y + 62, 2) for px in range(x - 84, x + 84, 2))
    need(shows_something(0), "the kept slot shows nothing")
    for i in range(1, 12):
        need(not shows_something(i), "the sold slot %d still shows something" % (i + 1))
    say("eleven marked items sold once for %d gold; the first slot kept" % (gold - 5000))

if case == "level-equip":
    kind, serial, item = slots[4]
    need(grade(item) == 4 and kind == 1, "the fifth slot holds item %d of table %d, not a grade-4 weapon" % (item, kind))
    price = int(items[item][15]) * (0 + 1)
    need(after["gs.Gold0"] == str(5000 - price), "the gold is %s, not 5000 - %d (one level-up)" % (after["gs.Gold0"], price))
    expect_tables(range(12), {(1, serial): {"CounterA": "1", "State": "On"}, (1, "1"): {"State": "Off"}}, first=(1, serial))
    slot = {r["Slot"]: r for r in rows(after, 4)}
    want = dict({r["Slot"]: r for r in rows(before, 4)}["1"], Item=str(item), Owned=serial, CounterA="1", CounterB="0")
    need(slot["1"] == want, "slot 1 is %s, not %s" % (slot["1"], want))
    need(slot.keys() == {r["Slot"]: r for r in rows(before, 4)}.keys(), "the slot rows changed")
    # The details still show the blade: its equipped marker (the star of the UI atlas in the marker's
    # colour) at (-330, 190), the flag marker beside it (-290, 190) hidden over the details' backdrop.
    grid = open(content + "/menus/shop1-grid.txt").read()
    colour = [float(v) for v in re.search(r"GameObject EquippedMarker\n(?:.*\n)*?\s+set colorField (\S+) (\S+) (\S+)", grid).groups()]
    want = tinted(shape("icon_star")[0], colour)
    need(near(pixel(238, 130), want), "the equipped marker is %s, not %s" % (pixel(238, 130), want))
    need(near(pixel(278, 130), rgb(backdrop)), "the flag marker shows: %s" % (pixel(278, 130),))
    say("item %d levelled once for %d gold and equipped in slot 1; its details show the equipped marker" % (item, price))
PYTHON
echo "ShopDrawSession($case): done"
