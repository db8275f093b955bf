#!/usr/bin/env bash
# The hub's character panel buttons in the player, headless on the virtual clock at one pixel a UI unit (the
# UI's origin at the screen's centre (568, 320)), on a prepared save (a player "Player" at level 45 with 200
# gems and the new game's items; no story left to tell). From the title's START the hub opens; its
# character panel (x 30 of the UI) holds PAGE, SHARE 1, SHARE 2 and RECORD at y -66 ((129, 386),
# (207, 386), (285, 386), (363, 386) on the screen) and SET beside the inventory button at (362, 498). Cases:
#   page         PAGE in English: the in-app page viewer (the player is the phone) loads the third group's
#                page (English is the fifth language of the list, which shares the third address with the
#                fourth) once; the system browser opens nothing.
#   page-german  PAGE in German (the sixth language): the fourth address, once.
#   share        SHARE 1, SHARE 2 and RECORD, each preview closed by its close button ((708, 582)) before the
#                next tap: the online object is sent the share request with 1, then with 2, then the record
#                request, each once, in that order.
#   intro        SET: the set intro shows (its backing (0.12, 0.18, 0.16) at (568, 460)) with its six lines.
#   setbonus     SET, then the intro's OPEN ((468, 470)): the set bonus popup on tab 2 (no whole set is
#                worn): tab 2 lit (1.0, 0.9, 0.2), tab 1 at 0.35 over the popup's backing (0.16, 0.12,
#                0.24), the title "[SET] Golden Wind" and the status of a set not owned.
#   badge        the shop panel's "Set bonus" badge ((948, 516)): the same set bonus popup as setbonus (the
#                badge once took no tap).
#   run          the shop panel's run marker, its "Run" caption ((968, 560)): the player (level 45) switches to
#                the second run: the menu told so and loaded again, the save's mode slot 1 (the marker once
#                took no tap); nothing else of the save changes.
# In every case the save holds what was prepared (the timers' dates, the visit count and the session's
# connection record aside) and no script fails. Usage: HubPanelSession.sh <player> <data folder> <work
# folder> <case>. Exit status 77 (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
player="$1" data="$2" work="$3" case="$4"
bundle="$work/bundle" home="$work/home" log="$work/player.log"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
keys="$here/../../scripts/game/state/GameStateKeys.h"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { tail -n 30 "$log"; echo "HubPanelSession ($case): $1"; exit 1; }
language=English
[ "$case" = page-german ] && language=German

# A first start writes the new game's save; the prepared values go over it.
VORNA_HEADLESS_SCRIPT="launch active ticks:60 terminate" timeout 60 "$player" >"$log" 2>&1 || fail "the first start failed"
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log"; then
  echo "HubPanelSession: no OpenGL ES context here: skipped"
  exit 77
fi
[ -f "$prefs" ] || fail "the first start wrote no save"
python3 - "$prefs" "$keys" "$here/demos" "$language" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import salt_keys, write_prefs
write_prefs(sys.argv[1], {
    "Language": ("s", sys.argv[4]), "gs.PlayerName": ("c", "Player"), "gs.IntA": ("ci", "1"), "gs.ModeValueA0": ("ci", "1"),
    "flow.Step": ("s", "flow.StepA"), "flow.Text": ("s", "Hero"),
    "gs.Gold0": ("ci", "1000"), "gs.Gems": ("ci", "200"), "gs.Experience0": ("ci", "200000"),
}, salt_keys(sys.argv[2]))
PYTHON
cp "$prefs" "$work/prepared.defaults"

tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
# START and the hub's entrance.
open="launch active ticks:300 $(tap 1 568 440) ticks:400"
case "$case" in
  page | page-german) script="$open $(tap 2 129 386) ticks:30" ;;
  share) script="$open $(tap 2 207 386) ticks:20 $(tap 5 708 582) ticks:20 $(tap 3 285 386) ticks:20 $(tap 6 708 582) ticks:20 $(tap 4 363 386) ticks:30" ;;
  intro) script="$open $(tap 2 362 498) ticks:30" ;;
  setbonus) script="$open $(tap 2 362 498) ticks:30 $(tap 3 468 470) ticks:30" ;;
  badge) script="$open $(tap 2 948 516) ticks:30" ;;
  run) script="$open $(tap 2 968 560) ticks:300" ;;
  *) echo "HubPanelSession: unknown case $case"; exit 2 ;;
esac
VORNA_HEADLESS_PNG="$work/last.png" VORNA_HEADLESS_SCRIPT="$script terminate" \
  timeout 150 "$player" >"$log" 2>&1 || fail "the run failed"
scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' "$log" | uniq | sed 's/.*: //' | tr '\n' ' ')"
want_scenes="Title Hub "
[ "$case" = run ] && want_scenes="Title Hub Hub "
[ "$scenes" = "$want_scenes" ] || fail "the scenes were: $scenes"
for line in "Exception" "No text for the key" "corrupted" "is not built yet"; do
  grep -qF -- "$line" "$log" && { grep -m3 -A4 -F -- "$line" "$log"; fail "unexpected output: $line"; }
done

python3 - "$case" "$work/prepared.defaults" "$prefs" "$here/demos" "$log" "$work/last.png" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[4])
from checked_save import read_prefs
from png import decode_png
case, before, after = sys.argv[1], read_prefs(sys.argv[2]), read_prefs(sys.argv[3])
lines = open(sys.argv[5]).read().splitlines()
def fail(message):
    sys.exit("HubPanelSession (%s): %s" % (case, message))

# The keys a visit changes by itself: the timers' and offers' dates, the offers' windows it opens, the link
# rewards' flags it sets up, the visit count, the connection record and the scene flow's date.
volatile = re.compile(r"^(Date[A-E]|LinkButton[AB]|offer\.\w*Start\w*|regen\..*|timer\..*|brenzil\..*|flow\.BaseDate|gs\.IntA(\.chk|\.idx)?)$")
for key in sorted(set(before) | set(after)):
    if case == "run" and key.startswith("gs.ModeSlot"):
        continue
    if not volatile.match(key) and before.get(key) != after.get(key):
        fail("%s changed from %r to %r" % (key, before.get(key), after.get(key)))

# The player is the phone: a page opens in the in-app viewer (whose web view on this host names what it
# loads), never in the system browser.
opened = [l[len("host: opened URL "):] for l in lines if l.startswith("host: opened URL ")]
loaded = [l[len("InAppWebView: loading "):] for l in lines if l.startswith("InAppWebView: loading ")]
sent = [l for l in lines if l.startswith("MenuScreen: sent ")]
want_loaded = {"page": ["https://vorna.example/guide/asia"], "page-german": ["https://vorna.example/guide"]}.get(case, [])
if loaded != want_loaded or opened:
    fail("the pages loaded in the game were %s and in the browser %s, not %s and none" % (loaded, opened, want_loaded))
want_sent = ["MenuScreen: sent OpenSharePreview 1 to OnlineMenu", "MenuScreen: sent OpenSharePreview 2 to OnlineMenu",
             "MenuScreen: sent RequestOwnRecord to OnlineMenu"] if case == "share" else []
if sent != want_sent:
    fail("the online messages were %s, not %s" % (sent, want_sent))

width, height, channels, pixels = decode_png(sys.argv[6])
def expect_pixel(name, x, y, colour):
    got, want = tuple(pixels[y][channels * x:channels * x + 3]), tuple(round(v * 255) for v in colour)
    if any(abs(a - b) > 3 for a, b in zip(got, want)):
        fail("%s at (%d, %d) is %s, not %s" % (name, x, y, got, want))
    print("HubPanelSession: %s at (%d, %d) is %s" % (name, x, y, got))
intro, backing = (0.12, 0.18, 0.16), (0.16, 0.12, 0.24)
shown = [l for l in lines if l.startswith("MenuScreen: set bonus tab ")]
if case == "intro":
    expect_pixel("the set intro's backing", 568, 460, intro)
    # Its six lines are drawn over the backing: along each line's row some pixel differs from it.
    for row in (170, 210, 250, 290, 330, 370):
        if all(all(abs(a - b) <= 3 for a, b in zip(pixels[row][channels * x:channels * x + 3], (31, 46, 41))) for x in range(400, 736)):
            fail("the set intro's line at y %d shows no text" % row)
    if shown:
        fail("the set bonus popup opened: %s" % shown)
if case == "run":
    if after.get("gs.ModeSlot") != "1":
        fail("the run marker did not switch to the second run: the mode slot is %r" % after.get("gs.ModeSlot"))
if case in ("setbonus", "badge"):
    want = ["MenuScreen: set bonus tab 2: [SET] Golden Wind | You do not own the whole set yet. | Find the missing pieces in the shop."]
    if shown != want:
        fail("the set bonus popup showed %s, not %s" % (shown, want))
    expect_pixel("the lit tab 2", 688 + 90, 80, (1.0, 0.9, 0.2))
    expect_pixel("the dimmed tab 1", 448 - 90, 80, tuple(0.35 * t + 0.65 * b for t, b in zip((1.0, 0.3, 0.3), backing)))
    expect_pixel("the set bonus popup's backing", 330, 470, backing)
print("HubPanelSession (%s): done; the save holds what was prepared" % case)
PYTHON
