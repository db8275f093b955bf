#!/usr/bin/env bash
# The menu's online features in the player against the game's own web service (tools/game-server, on
# 127.0.0.1 at a free port the client is pointed at with VORNA_GAME_SERVER), headless on the virtual clock
# started at this machine's time (the service refuses requests whose time is far from its own) at one pixel a
# UI unit (the UI's origin at the screen's centre (568, 320)), on a prepared save: a Game Center player
# ("G:1001", "Tester"), 200 gems, 1000 gold, the first story told. From the title's START the hub opens, then
#   inbox  the top bar's inbox button ((80, 285): (648, 35)) fetches the inbox (registration, then the
#          entry list: "gem_50" twice and "gold_300" once) and opens the popup with its two entries; the
#          first entry's claim button ((200, 140): (768, 180); the entries stand in the window's middle) tapped twice
#          while the service holds its reply back: the second claim waits on the first and is not sent, the
#          service grants the entry, the client applies 2 x 50 gems once (300), and the rebuilt list holds the
#          one entry left; a claim request sent again as it was is refused ("replayed") and grants nothing;
#          before the claim a tap on the hub's STAGES beside the popup ((380, 62) by its right end: (1050, 280))
#          reaches nothing behind it (no stage screen loads), and the last frame shows the hub dimmed around
#          the window;
#   inbox-many  eight entries (seven "gem_50", the last "gold_300"), more than the list area holds (four): a
#          drag up from between the first two entries ((-100, 95): (468, 225), on the list area's own target),
#          then one on the fourth entry's text ((-100, -140): (468, 460)) move the list to its end (the area
#          and the entries hand the drag to the scroll view), where the last entry stands whole at the list
#          area's bottom (-180); its claim button ((200, -140): (768, 460)) tapped twice grants 300 gold once
#          (1300), the gems as they were;
#   code   the options button ((520, 285): (1088, 35)), its code button ((-200, 120): (368, 200)), the code
#          typed into the input ((0, 0)) and OK ((-100, -100): (468, 420)) tapped twice: the second submit
#          waits on the first ("Reward code: a request still awaits its reply; this one is not sent.") or,
#          sent after its reply, is answered "used"; the service redeems "SPRING2026" once (1500 gold);
#   claim-drop, claim-damaged  the first entry's claim meets the service's fault (the connection closed with no
#          reply; half the reply's body): the player is told ("Inbox claim not granted: ", the no-connection
#          text, the busy indicator down); the fault is cleared and the claim tapped again: the service answers
#          its claimant again and 2 x 50 gems are applied once (300);
#   link   the options popup's first link button ((0, 0): (568, 320)) opens its page, and nothing else (it once
#          stepped the options' cycling setting too, which has its own button); the player leaves (resign) and
#          comes back (active): 20 gems (220), the link saved as claimed; a second return grants nothing.
# Each step that needs a reply ticks until the player has logged it, and while a request is out the virtual
# clock keeps pace with the machine's, so a slow machine or service changes nothing.
# The save differs from the prepared one only in the case's keys (every other key as it was, the dates,
# timers and visit count aside), each changed checked value with its checksum; the log has no exception.
# Usage: OnlineServerSession.sh <player> <data folder> <work folder> <case>. Exit status 77 (skipped)
# without an OpenGL ES context.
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
trap game_service_stop EXIT
fail() { tail -n 30 "$log"; echo "OnlineServerSession ($case): $1"; exit 1; }

# A first start writes the new game's save; the prepared values go over it.
VORNA_HEADLESS_SCRIPT="launch active ticks:60 terminate" timeout 60 "$player" >"$log" 2>&1 || fail "the first start failed"
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log"; then
  echo "OnlineServerSession: no OpenGL ES context here: skipped"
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
if [ "$case" = "inbox-many" ]; then
  entries=""
  for n in 1 2 3 4 5 6 7; do entries="$entries{\"id\": \"E$n\", \"title\": \"Gems\", \"reward\": \"gem_50\", \"quantity\": \"1\", \"lifetime\": \"90000\", \"note\": \"\"}, "; done
  game_service_command "entries [$entries{\"id\": \"E8\", \"title\": \"Gold\", \"reward\": \"gold_300\", \"quantity\": \"1\", \"lifetime\": \"3600\", \"note\": \"\"}]"
else
  game_service_command 'entries [{"id": "E1", "title": "Gems", "reward": "gem_50", "quantity": "2", "lifetime": "90000", "note": ""}, {"id": "E2", "title": "Gold", "reward": "gold_300", "quantity": "1", "lifetime": "3600", "note": ""}]'
fi
game_service_command "rewardcode SPRING2026 gold_500"
# The claim's reply comes after the second tap whatever the machine's speed.
game_service_command "delay /claim 0.5"

# A marker file made once the player's log holds a line at least a number of times: the script ticks
# "until" it exists, so a step waits on the service's reply however long the machine takes for it.
watchers=""
mark_when() {
  ( while [ ! -e "$work/ended" ]; do
      [ "$(grep -cF -- "$1" "$log" 2>/dev/null)" -ge "$2" ] && { touch "$3"; break; }
      sleep 0.05
    done ) &
  watchers="$watchers $!"
}
tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
twice() { echo "$(tap $1 $3 $4) ticks:4 $(tap $2 $3 $4)"; }
# drag <id> <x> <from y> <to y>: a touch moved up in ten steps of two ticks and let go.
drag() {
  local d="touch:began:$1:$2:$3 ticks:2" k
  for k in 1 2 3 4 5 6 7 8 9 10; do d="$d touch:moved:$1:$2:$(($3 + ($4 - $3) * k / 10)) ticks:2"; done
  echo "$d touch:ended:$1:$2:$4"
}
# START and the hub's entrance.
open="launch active ticks:300 $(tap 1 568 440) ticks:400"
case "$case" in
  inbox) script="$open $(tap 2 648 35) until:20000:$work/listed ticks:30 $(tap 7 1050 280) ticks:30 $(twice 3 4 768 180) until:20000:$work/relisted ticks:60"
         mark_when "Web service reply: [" 1 "$work/listed"
         mark_when "Web service reply: [" 2 "$work/relisted" ;;
  # (its markers' watchers start after its first run, below)
  inbox-many) script="$open $(tap 2 648 35) until:20000:$work/listed ticks:30 $(drag 3 468 225 60) ticks:30 $(drag 4 468 460 100) ticks:120 $(twice 5 6 768 460) until:20000:$work/relisted ticks:60" ;;
  code) script="$open $(tap 2 1088 35) ticks:30 $(tap 3 368 200) ticks:30 $(tap 4 568 320) ticks:10 type:SPRING2026 ticks:10 keyboard:done ticks:10 $(twice 5 6 468 420) until:20000:$work/redeemed ticks:120"
        mark_when "Reward code record: ok|" 1 "$work/redeemed" ;;
  claim-drop|claim-damaged)
         script="$open $(tap 2 648 35) until:20000:$work/listed ticks:30 $(tap 3 768 180) until:20000:$work/cleared ticks:30 $(tap 4 768 180) until:20000:$work/relisted ticks:60"
         game_service_command "fault /claim ${case#claim-}"
         mark_when "Web service reply: [" 1 "$work/listed"
         mark_when "Inbox claim not granted: " 1 "$work/failed"
         mark_when "Web service reply: [" 2 "$work/relisted"
         # Once the player has told of the failure, the service is back: the entry is claimed again.
         ( while [ ! -e "$work/ended" ] && [ ! -e "$work/failed" ]; do sleep 0.05; done
           [ -e "$work/failed" ] && game_service_command "clear /claim" && touch "$work/cleared" ) &
         watchers="$watchers $!" ;;
  link) script="$open $(tap 2 1088 35) ticks:30 $(tap 3 568 320) ticks:30 resign ticks:10 active ticks:30 resign ticks:10 active ticks:30" ;;
  *) echo "OnlineServerSession: no case $case"; exit 2 ;;
esac
# The eight entries' list at its end: a run of its own up to the drags' end, its last frame read back (the
# entries' box (0.20, 0.22, 0.34) and the window's backing (0.12, 0.10, 0.20), at x -40 clear of the texts):
# the last entry from y -100 to the list area's bottom, -180 (screen 420 to 500), the one above it ending
# 10 units higher, nothing under the area (at -188: screen 508).
if [ "$case" = "inbox-many" ]; then
  mark_when "Web service reply: [" 1 "$work/viewed"
  # Its clock starts a minute back: the two runs sign the same nonces on the virtual clock, and a second run
  # started within the same wall-clock second would send the first's sign-in again (refused as replayed).
  VORNA_GAME_SERVER="http://127.0.0.1:$port" VORNA_HEADLESS_DATE="$(date -u -d '-60 seconds' +%Y-%m-%dT%H:%M:%SZ)" \
    VORNA_HEADLESS_PNG="$work/end.png" \
    VORNA_HEADLESS_SCRIPT="$open $(tap 2 648 35) until:20000:$work/viewed ticks:30 $(drag 3 468 225 60) ticks:30 $(drag 4 468 460 100) ticks:120 terminate" \
    timeout 150 stdbuf -oL -eL "$player" >"$log" 2>&1 || fail "the run to the list's end failed"
  python3 - "$work/end.png" "$here/demos" <<'PYTHON' || fail "the list's end is not as it should be"
import sys
sys.path.insert(0, sys.argv[2])
from png import decode_png
width, height, channels, pixels = decode_png(sys.argv[1])
entry, back = [tuple(round(v * 255) for v in c) for c in ((0.20, 0.22, 0.34), (0.12, 0.10, 0.20))]
for name, y, want in (("the last entry's top", 426, entry), ("the last entry's bottom", 497, entry),
                      ("the gap above the last entry", 418, back), ("the entry above's bottom", 405, entry),
                      ("the window under the list area", 508, back)):
    got = tuple(pixels[y][channels * 528:channels * 528 + 3])
    if any(abs(a - b) > 6 for a, b in zip(got, want)):
        sys.exit("OnlineServerSession (inbox-many): %s at (528, %d) is %s, not %s" % (name, y, got, want))
print("OnlineServerSession: the inbox's list dragged to its end shows its last entry whole")
PYTHON
  : >"$log"
  mark_when "Web service reply: [" 1 "$work/listed"
  mark_when "Web service reply: [" 2 "$work/relisted"
fi
# The log line by line as it is written, for the markers.
VORNA_GAME_SERVER="http://127.0.0.1:$port" VORNA_HEADLESS_DATE="$(date -u +%Y-%m-%dT%H:%M:%SZ)" \
  VORNA_HEADLESS_PNG="$work/last.png" VORNA_HEADLESS_SCRIPT="$script terminate" timeout 150 stdbuf -oL -eL "$player" >"$log" 2>&1
status=$?
touch "$work/ended"
[ -n "$watchers" ] && wait $watchers
[ "$status" = 0 ] || fail "the run failed"
scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' "$log" | uniq | sed 's/.*: //' | tr '\n' ' ')"
[ "$scenes" = "Title Hub " ] || fail "the scenes were: $scenes"
for line in "Exception" "No text for the key" "corrupted"; do
  grep -qF -- "$line" "$log" && { grep -m3 -A4 -F -- "$line" "$log"; fail "unexpected output: $line"; }
done

# The second submit either waits on the first (one request), or, when the first reply came before it, meets
# the result window over the code entry (one request) or is sent and answered "used" (the reply's time on the
# real network is not the virtual clock's): one grant.
if [ "$case" = "code" ]; then
  requests="$(grep -c '^request .*"path": "/rewardcode"' "$work/server.out")"
  if [ "$requests" = 1 ]; then
    grep -qxF "Reward code: a request still awaits its reply; this one is not sent." "$log" ||
      grep -qF "Reward code record: ok|SPRING2026|" "$log" || fail "the second submit was not held"
  else
    [ "$requests" = 2 ] && grep -qF "Reward code record: used|SPRING2026|" "$log" || fail "$requests reward-code requests"
  fi
fi
# The inbox's claim sent again as the client sent it: the service has seen its nonce and time.
if [ "$case" = "inbox" ]; then
  grep -qxF "Inbox claim: a request still awaits its reply; this one is not sent." "$log" || fail "the second claim was not held"
  python3 - "$work/server.out" "$port" <<'PYTHON' || fail "a replayed claim was not refused"
import json, sys, urllib.request
requests = [json.loads(line[len("request "):]) for line in open(sys.argv[1]) if line.startswith("request ")]
claims = [r for r in requests if r.get("path") == "/claim"]
if len(claims) != 1 or any(c.get("signature") != "ok" or c["form"].get("entry") != "E1" for c in claims):
    sys.exit("the claims were %s" % claims)
body = claims[0]["body"].encode()
reply = json.loads(urllib.request.urlopen("http://127.0.0.1:%s/claim" % sys.argv[2], body, timeout=5).read())
if reply.get("result") != "replayed":
    sys.exit("the replayed claim was answered %s" % reply)
print("OnlineServerSession: the replayed claim was refused")
PYTHON
fi
# A claim whose reply was lost: the player was told once, the indicator went, and the claim sent again was
# granted (the service answers its claimant again); two claims, the first under the fault.
if [ "$case" = "claim-drop" ] || [ "$case" = "claim-damaged" ]; then
  [ "$(grep -c "^Inbox claim not granted: " "$log")" = 1 ] || fail "the failed claim was not told once"
  python3 - "$work/server.out" "${case#claim-}" <<'PYTHON' || fail "the claims were not as they should be"
import json, sys
claims = [json.loads(line[len("request "):]) for line in open(sys.argv[1]) if line.startswith("request ")]
claims = [(c["form"].get("entry"), c["signature"], c["fault"]) for c in claims if c.get("path") == "/claim"]
if claims != [("E1", "ok", sys.argv[2]), ("E1", "ok", "none")]:
    sys.exit("the claims were %s" % claims)
print("OnlineServerSession: the claim met the fault, then was granted when sent again")
PYTHON
fi
game_service_stop

python3 - "$case" "$work/prepared.defaults" "$prefs" "$keys" "$here/demos" "$log" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[5])
from checked_save import check_int, check_text, read_prefs, salt_keys
case, before, after, keys = sys.argv[1], read_prefs(sys.argv[2]), read_prefs(sys.argv[3]), salt_keys(sys.argv[4])
log = open(sys.argv[6]).read()
def fail(message):
    sys.exit("OnlineServerSession (%s): %s" % (case, message))
volatile = re.compile(r"^(Date[A-E]|LinkButton[AB]|offer\.\w*Start\w*|regen\..*|timer\..*|brenzil\..*|flow\.BaseDate|gs\.IntA(\.chk|\.idx)?)$")
changed = {"inbox": {"gs.Gems": "300", "online.applied": None},
           "claim-drop": {"gs.Gems": "300", "online.applied": None},
           "claim-damaged": {"gs.Gems": "300", "online.applied": None},
           "inbox-many": {"gs.Gold0": "1300", "online.applied": None},
           "code": {"gs.Gold0": "1500", "online.applied": None},
           "link": {"gs.Gems": "220", "LinkButtonA": "True"}}[case]
for key in sorted(set(before) | set(after)):
    if volatile.match(key) or key in changed or key[:-4] in changed:
        continue
    if before.get(key) != after.get(key):
        fail("%s changed from %r to %r" % (key, before.get(key), after.get(key)))
for key, value in changed.items():
    if key.startswith("gs."):
        fault = check_int(after, keys, key, value)
        if fault:
            fail(fault)
    elif value is not None and after.get(key) != value:
        fail("%s is %r, not %r" % (key, after.get(key), value))
    print("OnlineServerSession: %s is %s" % (key, after.get(key)))
applied = after.get("online.applied", "")
want = {"inbox": "claim:C0001:E1", "claim-drop": "claim:C0001:E1", "claim-damaged": "claim:C0001:E1", "inbox-many": "claim:C0001:E8", "code": "rewardcode:SPRING2026:"}.get(case)
if want is not None and want not in applied:
    fail("online.applied is %r" % applied)
print("OnlineServerSession: the save holds the case's change and nothing else")
PYTHON
# The inbox's list in the window's middle: the entry left (540 x 80 units of (0.20, 0.22, 0.34), its top
# at the list area's top, 180) from x 298 to 838 of the frame, inside the window (620 units wide, its
# backing (0.12, 0.10, 0.20)); beside it on either side the window's backing.
if [ "$case" = "inbox" ]; then
  python3 - "$work/last.png" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png import decode_png
width, height, channels, pixels = decode_png(sys.argv[1])
entry, back = [tuple(round(v * 255) for v in c) for c in ((0.20, 0.22, 0.34), (0.12, 0.10, 0.20))]
for name, (x, y), want in (("the entry's left end", (305, 212), entry), ("the entry's right end", (832, 148), entry),
                           ("the window left of the entry", (280, 212), back), ("the window right of the entry", (855, 212), back),
                           ("the window under the entry", (568, 232), back)):
    got = tuple(pixels[y][channels * x:channels * x + 3])
    if any(abs(a - b) > 4 for a, b in zip(got, want)):
        sys.exit("OnlineServerSession (inbox): %s at (%d, %d) is %s, not %s" % (name, x, y, got, want))
print("OnlineServerSession: the inbox's entry stands in the window's middle")
PYTHON
fi
# The inbox over the hub: its blocker dims the hub around the window (the STAGES button, (0.30, 0.62, 0.35),
# under 0.6 of black at (1050, 280), right of its caption).
if [ "$case" = "inbox" ] || [ "$case" = "inbox-many" ]; then
  python3 - "$work/last.png" "$here/demos" "$case" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png import decode_png
width, height, channels, pixels = decode_png(sys.argv[1])
problems = []
got, want = tuple(pixels[280][channels * 1050:channels * 1050 + 3]), tuple(round(0.4 * 255 * v) for v in (0.30, 0.62, 0.35))
if any(abs(a - b) > 5 for a, b in zip(got, want)):
    problems.append("the hub's STAGES beside the inbox at (1050, 280) is %s, not dimmed to %s" % (got, want))
for line in problems:
    print("OnlineServerSession (%s): %s" % (sys.argv[3], line))
if problems:
    sys.exit(1)
print("OnlineServerSession: the hub dimmed behind the inbox")
PYTHON
fi
echo "OnlineServerSession: $case checked"
