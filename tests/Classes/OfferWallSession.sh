#!/usr/bin/env bash
# The offer wall in the player against the game's own service on 127.0.0.1 (a free port), headless on the
# virtual clock at one pixel a UI unit: the title, the loading tips and the menu's story entrance are tapped
# through as OnlineSession.sh does; the title has switched the offer-wall link on (it connected and asked
# for the video placement's content). Then the hub's OFFERS button (at (-420, 90): (148, 230)) is tapped:
# the popup forwards its managers' message, the requested placement's content is asked for with the music
# muted, shown, and closes by itself after 2 s; the dismissal unmutes the music and asks for the balance,
# which lists the award the service holds for the player (25 gems); the award is claimed.
# - "earned": the claim's signed reply pays: the notice and 30 + 25 gems in the save, the award in the
#   record of applied rewards; OFFERS tapped again finds nothing more to pay.
# - "closed": the wall shows until the player closes it (the service gives it no seconds): the page of the
#   scene flow's overlay shows the offers' title and text over the hub, its close button (the page's X)
#   dismisses it: the music unmuted, the balance asked and the award paid (55 gems); OFFERS again shows the
#   page again, which the last frame shows over the hub. (The kit drew nothing and nothing closed the wall: the
#   music stayed muted and the award was never claimed.) Then from that save with START tapped before the
#   title has switched the link on: OFFERS still shows the wall.
# - "forged": the service's claim reply is replaced by an "ok" for the same award whose signature is over
#   another nonce (a replayed reply): nothing is paid, the gems stay 30, no award is recorded.
# The service sees one connect, three content requests (the video placement's, two taps), a balance
# request per dismissal and one claim. Usage: OfferWallSession.sh <player> <data folder>
# <work folder> <case>. Exit status 77 (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
player="$1" data="$2" work="$3" case="$4"
bundle="$work/bundle" home="$work/home" log="$work/player.log" serverlog="$work/server.log"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
fail() { tail -n 30 "$log"; echo "OfferWallSession: $1"; exit 1; }

# The service: its commands through a pipe held open by this shell, its lines into a file.
mkfifo "$work/commands" || exit 2
python3 "$here/../../tools/game-server/vorna_game_server.py" --port 0 --lifetime 280 <"$work/commands" >"$serverlog" 2>&1 &
server=$!
exec 3>"$work/commands"
stop_server() { echo quit >&3 2>/dev/null; exec 3>&-; wait "$server" 2>/dev/null; }
trap stop_server EXIT
port=""
for _ in $(seq 100); do
  port="$(sed -n 's/^listening \([0-9]*\)$/\1/p' "$serverlog")"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { cat "$serverlog"; echo "OfferWallSession: the service did not start"; exit 1; }
command() {
  local before; before="$(grep -c '^ok$' "$serverlog")"
  echo "$1" >&3
  for _ in $(seq 100); do
    [ "$(grep -c '^ok$' "$serverlog")" -gt "$before" ] && return 0
    sleep 0.05
  done
  echo "OfferWallSession: the service did not take: $1"; exit 1
}
# The player's id on this host is the Game Center link's placeholder ("gc.NoPlayer").
command "offerwall gc.NoPlayer 25"
if [ "$case" = closed ]; then
  command "placement menu_offers offers 0"
else
  command "placement menu_offers offers 2"
fi
if [ "$case" = forged ]; then
  stale="$(python3 - <<'PYTHON'
import base64, hashlib, hmac
fields = ["offerwall-claim-reply", "gc.NoPlayer", "award-1", "gems", "25", "ok", "0000000000000001"]
message = b"".join(str(len(f.encode())).encode() + b":" + f.encode() for f in fields)
print(base64.b64encode(hmac.new(b"Brenzil-Vorna-Web-Service-5813-K", message, hashlib.sha256).digest()).decode())
PYTHON
)"
  command "reply /offerwall/claim {\"status\":\"ok\",\"award\":\"award-1\",\"currency\":\"gems\",\"amount\":\"25\",\"sig\":\"$stale\"}"
elif [ "$case" != earned ] && [ "$case" != closed ]; then
  echo "OfferWallSession: no case $case"; exit 2
fi

export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" \
       VORNA_GAME_SERVER="http://127.0.0.1:$port" NO_PROXY=127.0.0.1 no_proxy=127.0.0.1
tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
script="launch active ticks:20 $(tap 1 518 365) ticks:260 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:120"
for tip in 1 2 3 4; do script="$script $(tap $((10 + tip)) 988 560) ticks:118"; done
script="$script ticks:120 ticks:120"
for line in 1 2 3; do script="$script $(tap $((20 + line)) 606 170) ticks:60"; done
# The entrance is over: OFFERS, 4 s for the wall to show and close itself and the claim to be answered,
# OFFERS again and another 4 s.
if [ "$case" = closed ]; then
  # OFFERS, the page shown; its X (UI (320, 160)); OFFERS again, the page shown in the last frame.
  mkdir -p "$(dirname "$prefs")" && printf 'i\ttest.ScreenProbe\t20\n' >"$prefs"
  script="$script ticks:180 $(tap 30 148 230) ticks:240 $(tap 31 888 160) ticks:240 $(tap 32 148 230) ticks:240 terminate"
else
  script="$script ticks:180 $(tap 30 148 230) ticks:240 $(tap 31 148 230) ticks:240 terminate"
fi
VORNA_HEADLESS_PNG="$work/last.png" VORNA_HEADLESS_SCRIPT="$script" timeout 200 "$player" >"$log" 2>&1 || fail "the run failed"
grep -qF -- "host: no OpenGL ES context" "$log" && exit 77
for line in "Exception" "No text for the key" "corrupted"; do
  grep -qF -- "$line" "$log" && { grep -m3 -A4 -F -- "$line" "$log"; fail "unexpected output: $line"; }
done
count() { grep -cF -- "$1" "$log"; }
[ "$(count "OfferWallLink: handlers added")" = 1 ] || fail "the link was not started once by the title"
[ "$(count "OfferWallLink: connected")" = 1 ] || fail "the link did not connect once"
[ "$(count "OfferWallLink: content shown")" = 2 ] || fail "the offer wall was not shown twice"
requests() { grep -c "\"path\": \"/offerwall/$1\"" "$serverlog"; }
[ "$(requests content)" = 3 ] || fail "content requests: $(requests content) (the video placement's, then two taps)"
dismissals=2
[ "$case" = closed ] && dismissals=1
[ "$(requests balance)" = "$dismissals" ] || fail "balance requests: $(requests balance), not one per dismissal"
[ "$(requests claim)" = 1 ] || fail "claims: $(requests claim), not one"

python3 - "$prefs" "$case" "$here/../../scripts/game/state/GameStateKeys.h" <<'PYTHON' || exit 1
import hashlib, re, sys
path, case = sys.argv[1], sys.argv[2]
prefs = {}
for line in open(path):
    fields = line.rstrip("\n").split("\t")
    if len(fields) == 3:
        prefs[fields[1]] = fields[2]
header = open(sys.argv[3]).read()
table = header[header.index("kCheckedKeys[43] = {"):]
keys = re.findall(r'"([^"]*)"', table[:table.index("};")])
keys += [""] * (60 - len(keys))
def checked(key, kind):
    value, slot = prefs.get(key), int(prefs.get(key + ".idx", "-1"))
    if value is None or not 0 <= slot < 60:
        sys.exit("OfferWallSession: %s is %s (slot %d)" % (key, value, slot))
    code = hashlib.md5(("%s|Brenzil.Vorna.Secret.2741|%s|%s" % (kind, keys[slot], value)).encode()).hexdigest()
    if prefs.get(key + ".chk") != code:
        sys.exit("OfferWallSession: %s = %s with a checksum that does not match" % (key, value))
    return value
gems = checked("gs.Gems", "int") if "gs.Gems" in prefs else "30"
applied = [line for line in prefs.get("online.applied", "").split("\\n") if line]
expected = "30" if case == "forged" else "55"
if gems != expected:
    sys.exit("OfferWallSession: %s gems, not %s" % (gems, expected))
awards = [line for line in applied if line.startswith("offerwall:")]
if awards != ([] if case == "forged" else ["offerwall:award-1"]):
    sys.exit("OfferWallSession: the applied offer-wall awards are %s" % awards)
print("OfferWallSession: %s gems, awards recorded %s" % (gems, awards))
PYTHON
if [ "$case" = closed ]; then
  # The page's looks (the probe's settled descriptions): shown with the offers' title, text and X, then gone
  # (the hub's OFFERS seen again), then shown again.
  python3 - "$log" <<'PYTHON' || fail "the offer wall's page"
import re, sys
looks, current = [], None
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    fields = line.rstrip("\n").split("\t")
    if fields[0] != "ScreenProbe":
        continue
    if fields[1] == "BEGIN":
        current = {}
    elif fields[1] == "W" and current is not None:
        current[fields[5]] = "\t".join(fields[13:])
    elif fields[1] == "END" and current is not None:
        looks.append(current)
        current = None
page = "SceneFlow/OverlayRoot/OfferWallContent/"
shown = [k for k, look in enumerate(looks) if look.get(page + "Title") == "Offers"
         and look.get(page + "Text") == "Finish an offer of our partners to earn gems." and look.get(page + "CloseButton/Label") == "X"]
hub = [k for k, look in enumerate(looks) if "MenuUI/MenuRoot/OfferWallButton" in look and not any(p.startswith(page) for p in look)]
if not shown or not any(shown[0] < k < shown[-1] for k in hub) or shown[-1] != len(looks) - 1:
    sys.exit("OfferWallSession: the page's looks %s, the bare hub's %s, of %d" % (shown, hub, len(looks)))
print("OfferWallSession: the page shown (looks %s), closed (the hub at %s), shown again" % (shown, hub))
PYTHON
  # The page's window in the last frame, in its colour, left of its text.
  python3 - "$work/last.png" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png import decode_png
width, height, channels, rows = decode_png(sys.argv[1])
got = tuple(rows[450][channels * 240:channels * 240 + 3])
want = tuple(round(v * 255) for v in (0.10, 0.12, 0.25))
if any(abs(a - b) > 3 for a, b in zip(got, want)):
    sys.exit("OfferWallSession: the page's window at (240, 450) is %s, not %s" % (got, want))
print("OfferWallSession: the page's window is drawn")
PYTHON
  # Again from that save, START tapped 5 s in, before the title's hold has switched the link on: the link
  # starts with the start (it once stayed off all session, OFFERS and VIDEO doing nothing), and OFFERS shows
  # the page.
  VORNA_HEADLESS_SCRIPT="launch active ticks:300 $(tap 40 468 465) ticks:600 $(tap 41 148 230) ticks:300 terminate" \
    timeout 200 "$player" >"$work/early.log" 2>&1 || { log="$work/early.log"; fail "the early start's run failed"; }
  grep -qF "OfferWallLink: handlers added" "$work/early.log" || { log="$work/early.log"; fail "the link did not start with an early START"; }
  grep -qF "OfferWallLink: content shown" "$work/early.log" || { log="$work/early.log"; fail "OFFERS after an early START showed nothing"; }
  echo "OfferWallSession: $case checked"
  exit 0
fi
# The hub's two offer-wall buttons in the last frame, in their colours (left of their labels).
python3 - "$work/last.png" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png import decode_png
width, height, channels, rows = decode_png(sys.argv[1])
assert (width, height) == (1136, 640), "%d x %d" % (width, height)
for name, x, y, rgb in (("OFFERS", 70, 240, (0.20, 0.45, 0.30)), ("VIDEO", 70, 300, (0.20, 0.30, 0.45))):
    got = tuple(rows[y][channels * x:channels * x + 3])
    want = tuple(round(v * 255) for v in rgb)
    if any(abs(a - b) > 3 for a, b in zip(got, want)):
        sys.exit("OfferWallSession: the %s button at (%d, %d) is %s, not %s" % (name, x, y, got, want))
print("OfferWallSession: the OFFERS and VIDEO buttons are drawn")
PYTHON
echo "OfferWallSession: $case checked"
