#!/usr/bin/env bash
# The shop window in the player, headless on the virtual clock at one pixel a UI unit (the UI's origin at the
# screen's centre (568, 320)), reached from the menu by the top bar's shop button (UI (-180, 285)). The
# window (900 x 520, (0.1, 0.12, 0.25)) shows its five tab buttons at y 220 (x -300 .. 300, 150 x 50), the
# selected one at full colour and the others at alpha 0.35 over the window. One case a run:
#   tabs       a first play to the menu (HubSession's taps), the shop opened on tab 0 (its gold offers), then
#              the DRAW tab (tab 3, its draw buttons): both frames' tab buttons and pages read back.
#   buy        the same way to the shop; the ENERGY tab, 30 energy for the 30 gems of a new player, the
#              confirmation's YES tapped twice in a row (one purchase); then 200000 gold for 60 gems, which
#              the player no longer has: the shortage notice over the shaded window. The log's purchase line
#              and the save (gems 0, gold 0, energy 60, each beside its checksum) agree; nothing else bought.
#   free-gold  the host serves video ads (2 s): the FREE GOLD offer tapped twice, its video's overlay over the
#              window, the ad watched to the end; the log's one grant and the save (gold 3000, gems 30).
#   free-noad  the host serves none: the same taps grant nothing (gold 0 in the save), no overlay.
#   countdown  a first play to the menu, the save's gems raised to 200 (with their checksum), then a
#              returning player's title to the menu and the shop, the game clock starting at 2026-03-01
#              12:00:00 UTC (VORNA_HEADLESS_DATE): a day of timer 2 for 50 gems, bought 20 s in (the YES's
#              release at tick 1200), whose countdown on the ENERGY tab runs on the game clock: the frame two
#              seconds after the purchase ("23:59:58") and one after an hour has passed (clock:+3600, the
#              device asleep) differ in the countdown's hours; the save holds 150 gems and timer 2's date,
#              the purchase's moment and a day (2026-03-02 12:00:20, within a second), as the log names it.
#   unlock     a first play to the shop's ENERGY tab, the first offer's purchase question; then five days pass
#              (clock:+432100) and the facility's unlock countdown ends under it: the frame 100 ticks on still
#              shows the question's backdrop (0.08, 0.08, 0.16) and no name prompt (its X (0.70, 0.25, 0.25) at UI
#              (300, 140)); the question's Cancel and the shop's X close them, and only then the prompt opens
#              (the last frame: its X); nothing bought (gems 30). The prompt once covered the question whole.
#   captions-852, captions-1136, captions-1386  on a screen of that width and 640 high (at 852 the menus are
#              fitted to its width, three quarters of a UI unit a pixel, letterboxed; the taps are placed
#              alike): the shop opened on the GEMS tab: each of the five tab buttons' captions centred on its
#              button and the gem page's "Gem packs" on the window's centre, within a pixel and a half, read
#              back from the glyphs' extents in the frame.
# Every run: the scenes in order and no script fault in the log.
# Usage: ShopSession.sh <player> <data folder> <work folder> <case>. Exit status 77 (skipped) without an
# OpenGL ES context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
player="$1" data="$2" work="$3" case="$4"
bundle="$work/bundle" home="$work/home" log="$work/player.log"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
keys_header="$here/../../scripts/game/state/GameStateKeys.h"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
# The screen's width: 1136 but for the captions cases; a point of the 1136-wide screen in UI units from
# its centre, scaled by k and placed about this screen's centre.
width=1136
case "$case" in captions-852) width=852 ;; captions-1386) width=1386 ;; esac
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=${width}x640@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { tail -n 30 "$log"; echo "ShopSession: $1"; exit 1; }
skip_without_gles() { grep -qF "Failed to create a graphics device" "$log" && { echo "ShopSession: no OpenGL ES context"; exit 77; }; }

place() {
  awk -v w="$width" -v x="$1" -v y="$2" 'BEGIN { k = w < 1136 ? w / 1136 : 1; printf "%d:%d", w / 2 + (x - 568) * k + 0.5, 320 + (y - 320) * k + 0.5 }'
}
tap() { local at; at="$(place "$2" "$3")"; echo "touch:began:$1:$at ticks:2 touch:ended:$1:$at"; }
# A first play: the title (English, the name's OK, START), the four tips, the menu's story entrance and its
# three lines; the entrance is over at tick 1502.
first="launch active ticks:20 $(tap 1 518 365) ticks:260 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:120"
for tip in 1 2 3 4; do first="$first $(tap $((10 + tip)) 988 560) ticks:118"; done
first="$first ticks:120 ticks:120"
for line in 1 2 3; do first="$first $(tap $((20 + line)) 606 170) ticks:60"; done
first="$first ticks:180"
# A returning player: the title's notice passes, START (UI (0, -120)) at tick 520, the menu's plain entrance.
returning="launch active ticks:520 $(tap 1 568 440) ticks:600"
shop="$(tap 40 388 35) ticks:30"
tab() { echo "$(tap "$1" $((568 + 150 * ($2 - 2))) 100) ticks:20"; }
yes="$(tap 50 448 390)"

# run <shot frame> <script>: one run on the save in $home; the frame <shot frame> as shot.png, the last as
# last.png.
run() {
  VORNA_SCREENSHOT="$1:$work/shot.png" VORNA_HEADLESS_PNG="$work/last.png" VORNA_HEADLESS_SCRIPT="$2 terminate" \
    timeout 200 "$player" >"$log" 2>&1
  local status=$?
  skip_without_gles
  [ $status -eq 0 ] || fail "the run failed ($status)"
}
faults() {
  for line in "Exception" "No text for the key" "corrupted" "is not built yet" "Coroutine couldn't be started" "has no receiver"; do
    grep -qF -- "$line" "$log" && { grep -m3 -B2 -A6 -F -- "$line" "$log"; fail "unexpected output: $line"; }
  done
  return 0
}
scenes() { grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' "$log" | uniq | sed 's/.*: //' | tr '\n' ' '; }
# pixels <python checks>: the two frames as shot(x, y) and last(x, y); check(frame, name, x, y, colour).
pixels() {
  python3 - "$work/shot.png" "$work/last.png" "$here/demos" "$1" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from png import decode_png
def frame(path):
    width, height, channels, rows = decode_png(path)
    assert (width, height) == (1136, 640), "%s is %d x %d" % (path, width, height)
    return lambda x, y: tuple(rows[y][channels * x:channels * x + 3])
def rgb(*c):
    return tuple(round(v * 255) for v in c)
def over(alpha, colour, below):
    return tuple(alpha * a + (1 - alpha) * b for a, b in zip(colour, below))
def check(pixel, name, x, y, expected):
    got = pixel(x, y)
    if any(abs(a - b) > 3 for a, b in zip(got, rgb(*expected))):
        sys.exit("ShopSession: %s at (%d, %d) is %s, not %s" % (name, x, y, got, rgb(*expected)))
    print("ShopSession: %s at (%d, %d) is %s" % (name, x, y, got), flush=True)
shot, last = frame(sys.argv[1]), frame(sys.argv[2])
window = (0.10, 0.12, 0.25)
tabs = [(0.85, 0.65, 0.20), (0.30, 0.70, 0.95), (0.35, 0.80, 0.45), (0.75, 0.45, 0.90), (0.95, 0.45, 0.35)]
def tab_at(i):  # a point of tab button i away from its caption
    return 568 + 150 * (i - 2) - 60, 118
exec(sys.argv[4])
PYTHON
}
# save <python checks>: the save's checked values, check_int(key, value).
save() {
  python3 - "$prefs" "$keys_header" "$here/demos" "$1" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import read_prefs, salt_keys, check_int
prefs, keys = read_prefs(sys.argv[1]), salt_keys(sys.argv[2])
def expect(key, value):
    problem = check_int(prefs, keys, key, value)
    if problem:
        sys.exit("ShopSession: " + problem)
    print("ShopSession: the save's %s is %s" % (key, value))
exec(sys.argv[4])
PYTHON
}

case "$case" in
unlock)
  # The question at tick 1618 (frame 809); five days on, 120 ticks; frame 860 before the Cancel.
  run 860 "$first $shop $(tab 41 2) $(tap 42 308 280) ticks:60 clock:+432100 ticks:120 $(tap 43 688 390) ticks:30 $(tap 44 978 101) ticks:60"
  [ "$(scenes)" = "Title Loading Hub " ] || fail "the scenes were: $(scenes)"
  faults
  pixels '
check(shot, "the purchase question five days on", 330, 200, (0.08, 0.08, 0.16))
if all(abs(a - b) <= 3 for a, b in zip(shot(868, 180), rgb(0.70, 0.25, 0.25))):
    sys.exit("ShopSession: the name prompt opened over the purchase question")
check(last, "the name prompt'"'"'s X once the question and the shop are closed", 868, 180, (0.70, 0.25, 0.25))
'
  save '
expect("gs.Gems", "30")
'
  echo "ShopSession: the purchase question stayed over the facility's unlock; the name prompt after the shop"
  ;;
tabs)
  # The shop opens at tick 1504 (frame 768 shows tab 0); the DRAW tab.
  run 768 "$first $shop ticks:10 $(tab 41 3) ticks:20"
  [ "$(scenes)" = "Title Loading Hub " ] || fail "the scenes were: $(scenes)"
  faults
  pixels '
for i in range(5):
    check(shot, "tab %d (tab 0 chosen)" % i, *tab_at(i), tabs[i] if i == 0 else over(0.35, tabs[i], window))
    check(last, "tab %d (tab 3 chosen)" % i, *tab_at(i), tabs[i] if i == 3 else over(0.35, tabs[i], window))
check(shot, "the window", 150, 300, window)
check(shot, "the first gold offer", 210, 470, (0.75, 0.60, 0.20))
check(last, "the first gold offer'"'"'s place (tab 0 hidden)", 210, 470, window)
check(last, "the single draw button", 250, 350, (0.60, 0.35, 0.75))
check(shot, "the single draw button'"'"'s place (tab 3 hidden)", 250, 350, window)
'
  echo "ShopSession: the shop opened on tab 0 and paged to tab 3"
  ;;
buy)
  # ENERGY, its first offer, YES twice in a row (frame 805 after them), GOLD, the 60-gem offer.
  run 805 "$first $shop $(tab 41 2) $(tap 42 308 280) ticks:20 $yes $(tap 51 448 390) ticks:30 $(tab 43 0) $(tap 44 568 440) ticks:20"
  [ "$(scenes)" = "Title Loading Hub " ] || fail "the scenes were: $(scenes)"
  faults
  [ "$(grep -c '^Shop: ' "$log")" = 1 ] || fail "not one purchase: $(grep '^Shop: ' "$log" | tr '\n' ';')"
  grep -qxF -- "Shop: energy bought; gems 0, gold 0, energy 60" "$log" || fail "the purchase's line is missing"
  pixels '
check(shot, "the ENERGY tab", *tab_at(2), tabs[2])
check(shot, "the confirmation'"'"'s place (closed)", 568, 200, window)
check(shot, "the first energy offer", 210, 250, (0.25, 0.55, 0.80))
check(last, "the shortage notice", 320, 200, (0.16, 0.08, 0.08))
check(last, "the window under the notice'"'"'s shade", 150, 300, over(0.6, (0, 0, 0), window))
check(last, "the top bar under the shade", 100, 35, over(0.6, (0, 0, 0), (0.10, 0.14, 0.28)))
'
  save '
expect("gs.Gems", "0")
expect("gs.Energy0", "60")
expect("gs.Gold0", "0")
'
  echo "ShopSession: 30 energy bought once for 30 gems, then too few gems for gold"
  ;;
countdown)
  # The first play an hour before the purchase's run, both on the virtual clock in UTC.
  export TZ=UTC VORNA_HEADLESS_DATE=2026-03-01T11:00:00Z
  run 1 "$first"
  save '
import hashlib, re
lines = open(sys.argv[1]).read().split("\n")
slot = int(prefs["gs.Gems.idx"])
value = "200"
chk = hashlib.md5(("int|Brenzil.Vorna.Secret.2741|%s|%s" % (keys[slot], value)).encode()).hexdigest()
out = []
for line in lines:
    fields = line.split("\t")
    if len(fields) == 3 and fields[1] == "gs.Gems":
        fields[2] = value
    if len(fields) == 3 and fields[1] == "gs.Gems.chk":
        fields[2] = chk
    out.append("\t".join(fields))
open(sys.argv[1], "w").write("\n".join(out))
print("ShopSession: the save holds 200 gems")
'
  # The shop at tick 1124, ENERGY, a day of timer 2 (50 gems), YES released at tick 1200; frame 660 two
  # seconds after (the countdown refreshes once a second); then an hour passes on the game clock and the
  # run shows one more second.
  export VORNA_HEADLESS_DATE=2026-03-01T12:00:00Z
  run 660 "$returning $shop $(tab 41 2) $(tap 42 568 280) ticks:20 $yes ticks:130 clock:+3600 ticks:60"
  [ "$(scenes)" = "Title Hub " ] || fail "the scenes were: $(scenes)"
  faults
  grep -qxF -- "Shop: a day of timer 2 bought; gems 150, gold 0, energy 30" "$log" || fail "the purchase's line is missing"
  grep -qE -- "^Entitlement 2 \(mode 0\) expires " "$log" || fail "timer 2 was not extended"
  pixels '
check(shot, "the ENERGY tab", *tab_at(2), tabs[2])
def region(pixel):
    return [pixel(x, y) for y in range(504, 538) for x in range(500, 636)]
a, b = region(shot), region(last)
if not any(p != rgb(*window) for p in a) or not any(p != rgb(*window) for p in b):
    sys.exit("ShopSession: the countdown shows no text")
if a == b:
    sys.exit("ShopSession: the countdown did not move")
# The two digits of the hours and their colon, the first 30% of the text ("23:59:58" two seconds after the purchase):
# alike a second later, but an hour less ("22") once the game clock has moved on by an hour.
columns = [x for x in range(500, 636) if any(shot(x, y) != rgb(*window) for y in range(504, 538))]
left, right = columns[0], columns[-1]
hours = lambda pixel: [pixel(x, y) for y in range(504, 538) for x in range(left, left + (right - left) * 3 // 10)]
if hours(shot) == hours(last):
    sys.exit("ShopSession: the countdown'"'"'s hours did not move with the game clock")
print("ShopSession: the countdown moved by the hour the game clock passed", flush=True)
'
  expiry="$(grep -m1 -oE '^Entitlement 2 \(mode 0\) expires .*$' "$log" | sed 's/^Entitlement 2 (mode 0) expires //')"
  save '
import datetime
expect("gs.Gems", "150")
saved = prefs.get("timer.Expiry2Mode0", "")
logged = datetime.datetime.strptime("'"$expiry"'", "%m/%d/%Y %I:%M:%S %p")
if saved != logged.strftime("%Y-%m-%dT%H:%M:%S"):
    sys.exit("ShopSession: timer 2 is saved as %s, not as the logged %s" % (saved, logged))
# Bought 20 s into the run (1200 ticks of 1/60 s) on a clock that started at 12:00:00: a day later.
want = datetime.datetime(2026, 3, 2, 12, 0, 20)
if abs((logged - want).total_seconds()) > 1:
    sys.exit("ShopSession: timer 2 expires at %s, not a day after the purchase (%s)" % (logged, want))
print("ShopSession: timer 2 is saved as %s" % saved)
'
  echo "ShopSession: a day of timer 2 bought, its countdown running"
  ;;
free-gold)
  # The host serves video ads of 2 s. FREE GOLD (tab 0, UI (260, -120)) tapped twice in a row: the first
  # tap starts the ad, whose overlay takes the second; frame 790 is in the ad; it ends at about tick 1660,
  # and the run goes on 200 ticks more.
  export VORNA_VIDEO_ADS=1 VORNA_VIDEO_AD_SECONDS=2
  run 790 "$first $shop $(tap 41 828 440) ticks:10 $(tap 42 828 440) ticks:20 ticks:200"
  [ "$(scenes)" = "Title Loading Hub " ] || fail "the scenes were: $(scenes)"
  faults
  [ "$(grep -c '^Video ad result: ' "$log")" = 1 ] || fail "not one ad answered: $(grep '^Video ad result: ' "$log" | tr '\n' ';')"
  grep -qxF -- "Video ad result: 2" "$log" || fail "the ad did not finish"
  [ "$(grep -c '^Shop: ' "$log")" = 1 ] || fail "not one grant: $(grep '^Shop: ' "$log" | tr '\n' ';')"
  grep -qxF -- "Shop: free gold granted; gems 30, gold 3000, energy 30" "$log" || fail "the grant's line is missing"
  pixels '
shade = lambda colour: over(0.85, (0, 0, 0), colour)
check(shot, "the ad overlay'"'"'s box", 320, 240, (0.10, 0.10, 0.12))
check(shot, "the window under the ad'"'"'s shade", 150, 300, shade(window))
check(shot, "the free gold offer under the shade", 760, 470, shade((0.40, 0.65, 0.35)))
check(last, "the box'"'"'s place after the ad", 320, 240, window)
check(last, "the free gold offer after the ad", 760, 470, (0.40, 0.65, 0.35))
'
  save '
expect("gs.Gold0", "3000")
expect("gs.Gems", "30")
expect("gs.Energy0", "30")
'
  echo "ShopSession: the free gold offer's video watched, 3000 gold granted once"
  ;;
free-noad)
  # The host serves no video ads: FREE GOLD asks, no network has an ad, nothing is granted.
  run 790 "$first $shop $(tap 41 828 440) ticks:10 $(tap 42 828 440) ticks:20 ticks:200"
  [ "$(scenes)" = "Title Loading Hub " ] || fail "the scenes were: $(scenes)"
  faults
  grep -q '^Video ad result: ' "$log" && fail "an ad answered"
  grep -q '^Shop: ' "$log" && fail "something was granted: $(grep '^Shop: ' "$log" | tr '\n' ';')"
  pixels '
check(shot, "the free gold offer (no overlay)", 760, 470, (0.40, 0.65, 0.35))
'
  save '
expect("gs.Gold0", "0")
expect("gs.Gems", "30")
'
  echo "ShopSession: without video ads the free gold offer grants nothing"
  ;;
captions-852|captions-1136|captions-1386)
  run 1 "$first $shop ticks:10 $(tab 41 1) ticks:20"
  [ "$(scenes)" = "Title Loading Hub " ] || fail "the scenes were: $(scenes)"
  faults
  python3 - "$work/last.png" "$here/demos" "$width" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png import decode_png
width, height, channels, rows = decode_png(sys.argv[1])
w = int(sys.argv[3])
assert (width, height) == (w, 640), "the frame is %d x %d" % (width, height)
k = min(1.0, w / 1136)
pixel = lambda x, y: tuple(rows[y][channels * x:channels * x + 3])
def screen(ux, uy):
    return w / 2 + ux * k, 320 - uy * k
def glyph_centre(name, ux0, ux1, uy0, uy1, is_glyph):
    (x0, y0), (x1, y1) = screen(ux0, uy1), screen(ux1, uy0)
    xs = [x for y in range(round(y0), round(y1)) for x in range(round(x0), round(x1)) if is_glyph(pixel(x, y))]
    if len(xs) < 20:
        sys.exit("ShopSession (captions-%d): %s: %d glyph pixels" % (w, name, len(xs)))
    return (min(xs) + max(xs)) / 2
def check(name, got, want):
    if abs(got - want) > 1.5:
        sys.exit("ShopSession (captions-%d): %s is centred at x %.1f, not %.1f" % (w, name, got, want))
    print("ShopSession (captions-%d): %s centred at x %.1f" % (w, name, got))
# The five tab buttons, 150 x 50 units at x -300 .. 300, y 220: a caption's pixels are those lighter than
# the button's own fill (sampled beside the caption) by more than 120 over the three channels.
for i, name in enumerate(("GOLD", "GEMS", "ENERGY", "DRAW", "PASS")):
    ux = 150 * (i - 2)
    fx, fy = screen(ux - 66, 220)
    fill = pixel(round(fx), round(fy))
    centre = glyph_centre(name, ux - 70, ux + 70, 205, 235, lambda c: sum(c) > sum(fill) + 120)
    check("the %s tab's caption" % name, centre, screen(ux, 0)[0])
# The gem page's caption, white on the window, in the window's middle (UI x 0) above its centre.
centre = glyph_centre("Gem packs", -300, 300, 60, 110, lambda c: min(c) > 200)
check("the gem page's caption", centre, w / 2)
PYTHON
  echo "ShopSession: the tab captions and the gem page's caption stand centred at width $width"
  ;;
*)
  echo "ShopSession: unknown case $case"; exit 2 ;;
esac
