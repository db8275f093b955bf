#!/usr/bin/env bash
# A player signed in to the game service in the player: the host's share and game service screens as the host's
# alerts, headless on the virtual clock (started at this machine's time) at one pixel a UI unit (1136 x 640, the
# UI's origin at the screen's centre (568, 320)), against the game's own web service (tools/game-server) on a
# prepared save: a game service player ("G:1001", "Tester") at level 45, the first story told. From the title's
# START the hub opens. Cases:
#   record       the character panel's RECORD ((363, 386)): the service answers the player's rank, 7; the share
#                dialog's rank label takes it, the screen is captured and the record shared: the host's share
#                alert comes up with the share text ("My best record in Vorna: 7 ...") and the capture's size
#                (602 x 506, a capture of type 4 on this screen). The run ends with the alert up.
#   leaderboard  the options popup ((1088, 35)), Leaderboards ((768, 200)): the leaderboard alert lists what the
#                game reported at the hub (its level leaderboard); a tap on the popup's Music ((368, 140)), typed
#                text and a controller's pause and A under it do not reach the game; the keyboard's Return takes
#                it away as its OK does, and then the popup's Achievements ((368, 260)) brings up the achievement
#                alert, with which the run ends.
# Checked: the host's alert lines in the log; the last frame shows the alert's panel (where a centred half-size
# panel falls, (284, 160) to (852, 480), light grey at its inner edges) with dark text in its middle and the blue
# OK in its lowest quarter; the music setting unchanged; no script fails.
# Usage: SignedInSession.sh <player> <data folder> <work folder> <case>. Exit status 77 (skipped) without an
# OpenGL ES context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/GameService.sh"
player="$1" data="$2" work="$3" case="$4"
bundle="$work/bundle" home="$work/home" log="$work/player.log"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
keys="$here/../../scripts/game/state/GameStateKeys.h"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual TZ=UTC \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
watcher=""
cleanup() { [ -n "$watcher" ] && kill "$watcher" 2>/dev/null; game_service_stop; }
trap cleanup EXIT
fail() { tail -n 30 "$log"; echo "SignedInSession ($case): $1"; exit 1; }

# A first start writes the new game's save; the prepared values go over it.
VORNA_HEADLESS_SCRIPT="launch active ticks:60 terminate" timeout 60 "$player" >"$log" 2>&1 || fail "the first start failed"
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log"; then
  echo "SignedInSession: no OpenGL ES context here: skipped"
  exit 77
fi
python3 - "$prefs" "$keys" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import salt_keys, write_prefs
write_prefs(sys.argv[1], {
    "Language": ("s", "English"), "gs.PlayerName": ("c", "Player"), "gs.IntA": ("ci", "1"), "gs.ModeValueA0": ("ci", "1"),
    "flow.Step": ("s", "flow.StepA"), "flow.Text": ("s", "Hero"),
    "gs.Gold0": ("ci", "1000"), "gs.Gems": ("ci", "200"), "gs.Experience0": ("ci", "200000"),
    "gc.PlayerId": ("c", "G:1001"), "gc.PlayerName": ("c", "Tester"),
}, salt_keys(sys.argv[2]))
PYTHON
music_before="$(python3 -c "import sys; sys.path.insert(0, sys.argv[2]); from checked_save import read_prefs; print(read_prefs(sys.argv[1]).get('SoundOffA'))" "$prefs" "$here/demos")"

# The service, on a free port; its commands through a pipe kept open here.
game_service_start "$work"
echo "rank G%3A1001 7" >&3
for _ in $(seq 50); do grep -q '^ok$' "$work/server.out" && break; sleep 0.1; done
grep -q '^ok$' "$work/server.out" || fail "the service did not take the rank"

tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
# START and the hub's entrance.
open="launch active ticks:300 $(tap 1 568 440) ticks:400"
draw_every="${VORNA_HEADLESS_DRAW_EVERY:-60}"
case "$case" in
  # The record's reply comes from the service in its own time: the script ticks until the share alert is up.
  record) script="$open $(tap 2 363 386) until:20000:$work/shared ticks:30"
          # Every frame drawn: the capture reads the frame back at its end, which outside a drawn frame is an error.
          draw_every=1
          ( until grep -qF -- "host: alert Share:" "$log" 2>/dev/null; do sleep 0.05; done; touch "$work/shared" ) &
          watcher=$! ;;
  # Under the leaderboard alert: a tap on Music, typing and a controller's pause; the keyboard's Return closes it.
  leaderboard) script="$open $(tap 2 1088 35) ticks:30 $(tap 3 768 200) ticks:20 $(tap 4 368 140) ticks:10 pad:connect type:zz keyboard:backspace pad:0:pause pad:0:a:1 ticks:10 keyboard:return ticks:20 $(tap 6 368 260) ticks:30" ;;
  *) echo "SignedInSession: no case $case"; exit 2 ;;
esac
VORNA_GAME_SERVER="http://127.0.0.1:$port" VORNA_HEADLESS_DATE="$(date -u +%Y-%m-%dT%H:%M:%SZ)" \
  VORNA_HEADLESS_DRAW_EVERY="$draw_every" VORNA_HEADLESS_PNG="$work/last.png" \
  VORNA_HEADLESS_SCRIPT="$script terminate" timeout 200 stdbuf -oL -eL "$player" >"$log" 2>&1 || fail "the run failed"
for line in "Exception" "No text for the key" "is not built yet"; do
  grep -qF -- "$line" "$log" && { grep -m3 -A6 -F -- "$line" "$log"; fail "unexpected output: $line"; }
done

python3 - "$case" "$log" "$work/last.png" "$prefs" "$here/demos" "$music_before" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[5])
from checked_save import read_prefs
from png import decode_png
case, lines = sys.argv[1], open(sys.argv[2]).read().splitlines()
def fail(message):
    sys.exit("SignedInSession (%s): %s" % (case, message))
alerts = [l[len("host: alert "):] for l in lines if l.startswith("host: alert ") and not l.startswith("host: alert closed ")]
if case == "record":
    if not any(l.startswith("Own record reply: ") and '"rank": "7"' in l for l in lines):
        fail("the service's record was not received: %s" % [l for l in lines if "record" in l.lower()])
    want = re.compile(r"^Share: My best record in Vorna: 7 \S.* \| With a picture of 602 x 506 pixels\.$")
    if len(alerts) != 1 or not want.match(alerts[0]):
        fail("the host's alerts were %s, not one share of the rank 7 with its 602 x 506 capture" % alerts)
else:
    if len(alerts) != 2 or not alerts[0].startswith("Leaderboards: ") or not alerts[1].startswith("Achievements: "):
        fail("the host's alerts were %s, not the leaderboards and then the achievements" % alerts)
    boards = alerts[0][len("Leaderboards: "):].split(" | ")
    if not any(re.match(r"^vorna\.board\.level: [1-9][0-9]*$", b) for b in boards):
        fail("the leaderboards show %s, without the level leaderboard the hub reported" % boards)
    if str(read_prefs(sys.argv[4]).get("SoundOffA")) != sys.argv[6]:
        fail("the music setting changed: the tap under the alert reached the game")
print("SignedInSession (%s): %s" % (case, alerts))

width, height, channels, rows = decode_png(sys.argv[3])
pixel = lambda x, y: tuple(rows[y][channels * x:channels * x + 3])
left, top, right, bottom = width // 4, height // 4, width * 3 // 4, height * 3 // 4
button_top = top + (bottom - top) * 3 // 4
near = lambda a, b: all(abs(p - q) <= 3 for p, q in zip(a, b))
for x, y in ((left + 2, top + 2), (right - 3, top + 2), (left + 2, bottom - 3), (right - 3, bottom - 3)):
    if not near(pixel(x, y), (242, 242, 242)):
        fail("the last frame's panel at (%d, %d) is %s, not the alert's grey" % (x, y, pixel(x, y)))
count = lambda x0, y0, x1, y1, test: sum(test(pixel(x, y)) for y in range(y0, y1) for x in range(x0, x1))
if count(left, top + (bottom - top) // 4, right, button_top, lambda p: max(p) < 110) < 100:
    fail("no text in the alert's middle")
if count(left, button_top + 2, right, bottom, lambda p: p[2] > 200 and p[2] - p[0] > 80) < 100:
    fail("no blue OK in the alert's lowest quarter")
print("SignedInSession (%s): the last frame shows the alert" % case)
PYTHON
