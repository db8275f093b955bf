#!/usr/bin/env bash
# The online menu's windows in the player against the game's own web service (tools/game-server on 127.0.0.1
# at a free port, VORNA_GAME_SERVER), headless on the virtual clock started at this machine's time, at one
# pixel a UI unit (the UI's origin at the screen's centre (568, 320)), one frame in 60 drawn, on a prepared
# save (a Game Center player "G:1001", the first story told); the service holds a top list of three, a
# gallery of two, the player's rank 17 and the reward codes "SPRING2026" (the result's run), "AUTUMN2026" and
# "WINTER2026" (the back key's runs) and "SUMMER2026" (the long run), 500 gold each. From the title's START:
#   the options' NEWS ((-200, -60): (368, 380)) shows the notice: its picture (the service's, (200, 40, 10))
#     over the window's backing, OPEN and CLOSE; OPEN opens the notice's link and closes it; NEWS again, and
#     CLOSE;
#   the options' RANKING ((0, -60): (568, 380)) shows the three rows (the best at the top), each with PAGE and
#     POST; the first row's PAGE opens its entry's page (the in-app page over the screen, closed by its X at
#     (948, 170)), its POST the form over the ranking: a name and a
#     comment typed into its inputs and SEND post them with a capture of the screen; GALLERY shows the first
#     page, NEXT the second, CLOSE ends it;
#   the options' code button, the code typed and OK: the result window (its title, "Gold x500", the footer)
#     over the code entry; its OK, then the code entry's cancel;
#   the options' SHARE ((200, -60): (768, 380)): the share dialog; its SHARE shares the record (the host's
#     share alert, its OK), then "Not now";
#   the back key (keyboard:escape) closes the top-most window, one a press, and nothing behind it;
#   the busy indicator shows while the notice's reply is held back, and goes with the notice or a damaged reply.
# Short runs stop on a window (the notice, the ranking, the form over it, the result, each after the back key,
# the busy indicator) and read its pixels back; the long run's log has each window's request and action and no exception nor missing text,
# the service's log the post with its picture, the save 1500 gold, and its last frame the hub with no
# window left over it.
# Usage: OnlinePanelsSession.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an
# OpenGL ES context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/GameService.sh"
player="$1" data="$2" work="$3"
bundle="$work/bundle" home="$work/home" log="$work/player.log"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
keys="$here/../../scripts/game/state/GameStateKeys.h"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual TZ=UTC \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@1 \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
trap game_service_stop EXIT
fail() { tail -n 30 "$log"; echo "OnlinePanelsSession: $1"; exit 1; }

VORNA_HEADLESS_SCRIPT="launch active ticks:60 terminate" timeout 60 "$player" >"$log" 2>&1 || fail "the first start failed"
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log"; then
  echo "OnlinePanelsSession: no OpenGL ES context here: skipped"
  exit 77
fi
python3 - "$prefs" "$keys" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import salt_keys, write_prefs
write_prefs(sys.argv[1], {
    "Language": ("s", "English"), "gs.PlayerName": ("c", "Player"), "gs.IntA": ("ci", "1"), "gs.ModeValueA0": ("ci", "1"),
    "flow.Step": ("s", "flow.StepA"), "flow.Text": ("s", "Hero"),
    "gs.Gold0": ("ci", "1000"), "gs.Gems": ("ci", "200"),
    "gc.PlayerId": ("c", "G:1001"), "gc.PlayerName": ("c", "Tester"),
}, salt_keys(sys.argv[2]))
PYTHON
cp "$prefs" "$work/prepared.defaults"

# The service, on a free port; its commands through a pipe kept open here.
game_service_start "$work"
game_service_command 'list top-en {"list": [{"name": "Ada", "score": 9120, "id": "T1"}, {"name": "Bruno", "score": 8450, "id": "T2"}, {"name": "Cleo", "score": 7010, "id": "T3"}], "count": 3}'
game_service_command "list gallery-en {\"list\": [{\"name\": \"Dana\", \"score\": 12, \"id\": \"G1\", \"picture\": {\"url\": \"$base/entry-picture.png\"}}, {\"name\": \"Emil\", \"score\": 7, \"id\": \"G2\", \"picture\": {\"url\": \"$base/entry-picture.png\"}}], \"count\": 2}"
game_service_command "rank G:1001 17"
game_service_command "rewardcode SPRING2026 gold_500"
game_service_command "rewardcode SUMMER2026 gold_500"
game_service_command "rewardcode AUTUMN2026 gold_500"
game_service_command "rewardcode WINTER2026 gold_500"

# A marker file made once the player's log holds a line: the script ticks "until" it exists.
watchers=""
mark_when() {
  ( while [ ! -e "$work/ended" ]; do
      grep -qF -- "$1" "$log" 2>/dev/null && { touch "$2"; break; }
      sleep 0.05
    done ) &
  watchers="$watchers $!"
}
tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
options="$(tap 2 1088 35) ticks:30"
open="launch active ticks:300 $(tap 1 568 440) ticks:400"
notice="$open $options $(tap 3 368 380) until:1200:$work/notice ticks:60"
ranking="$open $options $(tap 3 568 380) until:1200:$work/ranking ticks:150"
form="$ranking $(tap 4 808 216) ticks:30 $(tap 5 568 285) ticks:10 type:Ada ticks:10 keyboard:done ticks:10 $(tap 6 568 360) ticks:10 type:Nice ticks:10 keyboard:done ticks:20"
code="$open $options $(tap 7 368 200) ticks:30 $(tap 8 568 320) ticks:10 type:SPRING2026 ticks:10 keyboard:done ticks:10 $(tap 9 468 420) until:1200:$work/code ticks:60"
# run <name> <script> [N [screen]]: the player from the prepared save, one frame in N drawn (60 unless given) on
# the screen given (1136x640@1 unless given: points @ pixels a point; touches stay in points), its last frame
# <name>.png.
run() {
  rm -f "$work/ended" "$work/notice" "$work/ranking" "$work/code" "$work/posted" "$work/gallery" "$work/shared"
  : >"$log"
  watchers=""
  mark_when "Notice reply:" "$work/notice"
  mark_when "Top list reply:" "$work/ranking"
  mark_when "Reward code record:" "$work/code"
  mark_when "Entry post reply:" "$work/posted"
  mark_when "Gallery reply:" "$work/gallery"
  mark_when "Own record reply:" "$work/shared"
  cp "$work/prepared.defaults" "$prefs"
  VORNA_GAME_SERVER="$base" VORNA_HEADLESS_DATE="$(date -u +%Y-%m-%dT%H:%M:%SZ)" VORNA_HEADLESS_PNG="$work/$1.png" \
    VORNA_HEADLESS_DRAW_EVERY="${3:-60}" VORNA_HEADLESS_SCREEN="${4:-1136x640@1}" VORNA_HEADLESS_SCRIPT="$2 terminate" timeout 150 stdbuf -oL -eL "$player" >"$log" 2>&1
  local status=$?
  touch "$work/ended"
  wait $watchers
  cp "$log" "$work/$1.log"
  [ "$status" = 0 ] || fail "the run $1 failed"
  for line in "Exception" "No text for the key" "link refused"; do
    grep -qF -- "$line" "$log" && { grep -m3 -A4 -F -- "$line" "$log"; fail "$1: unexpected output: $line"; }
  done
}
# pixels <frame> <what> x y r g b ...: each point within 6 of its colour (0 to 1).
pixels() {
  python3 - "$here/demos" "$@" <<'PYTHON' || fail "$2: the window is not as it should be"
import sys
sys.path.insert(0, sys.argv[1])
from png import decode_png
width, height, channels, rows = decode_png(sys.argv[2])
what, points = sys.argv[3], sys.argv[4:]
for i in range(0, len(points), 5):
    x, y = int(points[i]), int(points[i + 1])
    want = tuple(round(float(v) * 255) for v in points[i + 2:i + 5])
    got = tuple(rows[y][channels * x:channels * x + 3])
    if any(abs(a - b) > 6 for a, b in zip(got, want)):
        sys.exit("OnlinePanelsSession (%s): (%d, %d) is %s, not %s" % (what, x, y, got, want))
print("OnlinePanelsSession: %s as it should be" % what)
PYTHON
}

# The notice: its picture, the window beside it, OPEN and CLOSE, and the hub dimmed (STAGES) beside it.
run notice "$notice"
pixels "$work/notice.png" "the notice" 568 325 0.784 0.157 0.039 128 325 0.10 0.12 0.25 \
  368 570 0.15 0.45 0.70 768 570 0.40 0.40 0.48 1050 280 0.12 0.248 0.14
# The ranking: the three rows' boxes, the first row's PAGE and POST.
run ranking "$ranking"
pixels "$work/ranking.png" "the ranking" 288 215 0.20 0.22 0.34 288 295 0.20 0.22 0.34 288 375 0.20 0.22 0.34 \
  663 195 0.15 0.45 0.70 768 195 0.25 0.60 0.30
grep -qF "Top list reply:" "$work/ranking.log" || fail "the ranking was not requested"
# The form over the ranking: its backing where the first row stood, its first input's box.
run form "$form"
pixels "$work/form.png" "the form over the ranking" 288 215 0.12 0.10 0.20 368 285 0.20 0.22 0.34
# The result of the code over the code entry: its backing and OK.
run result "$code"
pixels "$work/result.png" "the code's result" 303 220 0.12 0.10 0.20 478 440 0.25 0.60 0.30

# The busy indicator: "Loading..." on its plate at the lower right ((450, -296): from (908, 594)) while the notice's
# reply is held back; gone once the notice shows (the notice run's frame: the notice's backing there), and gone
# after a damaged reply, which shows no notice, raises nothing and leaves the hub open to taps.
game_service_command "delay /notice 3"
run busy "$open $options $(tap 3 368 380) ticks:30"
game_service_command "clear /notice"
pixels "$work/busy.png" "the busy indicator" 918 616 0.12 0.10 0.20 1050 280 0.30 0.62 0.35
pixels "$work/notice.png" "the notice without the busy indicator" 918 616 0.10 0.12 0.25
game_service_command "fault /notice damaged"
run damaged "$open $options $(tap 3 368 380) until:1200:$work/notice ticks:60"
game_service_command "clear /notice"
grep -qF "Notice reply unreadable" "$work/damaged.log" || fail "the damaged notice was not reported"
pixels "$work/damaged.png" "the hub after a damaged notice" 918 616 0.059 0.102 0.122 1050 280 0.30 0.62 0.35

# The back key (Escape) closes the top-most window as its close button does, one a press: the form over the
# ranking (the ranking's first row and its PAGE left), the result over the code entry (the entry's OK left).
run back-form "$form keyboard:escape ticks:30"
pixels "$work/back-form.png" "the ranking after the back key" 288 215 0.20 0.22 0.34 663 195 0.15 0.45 0.70
run back-result "${code/SPRING2026/AUTUMN2026} keyboard:escape ticks:30"
pixels "$work/back-result.png" "the code entry after the back key" 330 220 0.118 0.129 0.239 478 440 0.298 0.62 0.349
# Every window closed by the back key: the notice; the form, then the ranking; the gallery; the result (the code
# entry then cancelled); the share dialog. One press more, with no window left (one left would close instead), is
# the hub's own: its quit question over the hub (it once raised: the panels' tag and the hub's sub-panels missing).
back="$notice keyboard:escape ticks:30"
back="$back $options $(tap 13 568 380) until:1200:$work/ranking ticks:150 $(tap 15 808 216) ticks:30"
back="$back keyboard:escape ticks:20 keyboard:escape ticks:20"
back="$back $options $(tap 13 568 380) ticks:150 $(tap 19 438 525) until:1200:$work/gallery ticks:60 keyboard:escape ticks:20"
back="$back $options $(tap 22 368 200) ticks:30 $(tap 23 568 320) ticks:10 type:WINTER2026 ticks:10 keyboard:done ticks:10"
back="$back $(tap 24 468 420) until:1200:$work/code ticks:60 keyboard:escape ticks:20 $(tap 26 668 420) ticks:30"
back="$back $options $(tap 27 768 380) ticks:30 keyboard:escape ticks:60"
run back "$back keyboard:escape ticks:30"
pixels "$work/back.png" "the quit question after every window closed" 300 300 0.118 0.098 0.22 430 365 0.549 0.20 0.20 \
  1050 280 0.118 0.247 0.141 918 616 0.024 0.039 0.047

# Every window opened and closed in one run.
long="$notice $(tap 10 438 585) ticks:30"
long="$long $options $(tap 11 368 380) ticks:90 $(tap 12 698 585) ticks:30"
long="$long $options $(tap 13 568 380) until:1200:$work/ranking ticks:150 $(tap 14 703 216) ticks:30 $(tap 31 948 170) ticks:30"
long="$long $(tap 15 808 216) ticks:30 $(tap 16 568 285) ticks:10 type:Ada ticks:10 keyboard:done ticks:10"
long="$long $(tap 17 568 360) ticks:10 type:Nice ticks:10 keyboard:done ticks:10 $(tap 18 438 461) until:1200:$work/posted ticks:30"
long="$long $(tap 19 438 525) until:1200:$work/gallery ticks:60 $(tap 20 438 585) ticks:30 $(tap 21 698 585) ticks:30"
long="$long $options $(tap 22 368 200) ticks:30 $(tap 23 568 320) ticks:10 type:SUMMER2026 ticks:10 keyboard:done ticks:10"
long="$long $(tap 24 468 420) until:1200:$work/code ticks:60 $(tap 25 568 450) ticks:30 $(tap 26 668 420) ticks:30"
long="$long $options $(tap 27 768 380) ticks:30 $(tap 28 438 441) until:1200:$work/shared ticks:60 $(tap 29 568 439) ticks:30"
long="$long $(tap 30 698 441) ticks:60"
# Every frame drawn: the captures (the post's picture, the shared record's) read the frame at its end; at half a
# pixel a point (a quarter of the pixels to draw; the touches' points the same).
run long "$long" 1 1136x640@0.5
game_service_stop
for line in "host: opened URL $base/promo" "InAppWebView: loading $base/page?service=vorna-en&id=T1" \
            "InAppWebView: closed $base/page?service=vorna-en&id=T1" \
            'Entry post reply: {"result": "ok"}' "Reward code record: ok|SUMMER2026|G:1001|" "Own record reply: " \
            'Gallery reply: {"list": [{"name": "Dana"'; do
  grep -qF -- "$line" "$work/long.log" || fail "the long run did not log: $line"
done
python3 - "$work/server.out" <<'PYTHON' || fail "the post is not as it should be"
import base64, json, sys
requests = [json.loads(line[len("request "):]) for line in open(sys.argv[1]) if line.startswith("request ")]
posts = [r for r in requests if r.get("path") == "/post"]
if len(posts) != 1:
    sys.exit("OnlinePanelsSession: %d posts" % len(posts))
form = posts[0]["form"]
if form.get("name") != "Ada" or form.get("comment") != "Nice" or form.get("kind") != "review":
    sys.exit("OnlinePanelsSession: the post's fields were %s" % {k: form.get(k) for k in ("name", "comment", "kind")})
if posts[0].get("signature") != "ok" or not posts[0].get("body", "").count("picture="):
    sys.exit("OnlinePanelsSession: the post was %s" % posts[0].get("signature"))
print("OnlinePanelsSession: the form posted its two texts with a picture")
PYTHON
python3 - "$prefs" "$keys" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import check_int, read_prefs, salt_keys
fault = check_int(read_prefs(sys.argv[1]), salt_keys(sys.argv[2]), "gs.Gold0", "1500")
if fault:
    sys.exit("OnlinePanelsSession: %s" % fault)
print("OnlinePanelsSession: the code's gold is saved once")
PYTHON
# Nothing left over the hub: STAGES undimmed (the point (1050, 280) at half a pixel a point), and no busy indicator
# left up by any of the requests ((918, 616): (459, 308)).
pixels "$work/long.png" "the hub after every window closed" 525 140 0.30 0.62 0.35 459 308 0.059 0.102 0.122
echo "OnlinePanelsSession: checked"
