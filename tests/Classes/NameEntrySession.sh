#!/usr/bin/env bash
# The title's name entry on a first start: START tapped before the name panel shows does nothing (no scene
# loads, no name is saved); the panel's input has the focus when it shows, so typed text goes into it; Return
# ends the single line (no line break is kept) and OK saves the typed name (checked record with its
# checksum). Headless with the script's `type:` and `keyboard:return`, then, where Xvfb and xdotool are
# installed, in the SDL window with xdotool's keys; and an empty field saves the placeholder name.
# Usage: NameEntrySession.sh <player> <data folder> <work folder>
set -u
player="$1" data="$2" work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/VirtualDisplay.sh"
rm -rf "$work" && mkdir -p "$work/bundle/Data" || exit 2
cp -Rl "$data/." "$work/bundle/Data/" || exit 2
export MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" VORNA_BUNDLE_PATH="$work/bundle" VORNA_LANGUAGES=en
fail() { echo "NameEntrySession: $*"; exit 1; }
tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
prefs() { echo "$work/home-$1/Library/Preferences/com.vorna.player.defaults"; }
saved_name() { python3 - "$(prefs "$1")" <<'PY'
import sys
for line in open(sys.argv[1], encoding="utf-8", errors="replace").read().split("\n"):
    parts = line.split("\t")
    if len(parts) >= 3 and parts[1] == "gs.PlayerName":
        print(repr("\t".join(parts[2:])))
PY
}
headless() {
  local name="$1" script="$2"
  env VORNA_HOME="$work/home-$name" VORNA_PLATFORM=headless VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 \
      VORNA_HEADLESS_SCREEN=1136x640@0.5 VORNA_HEADLESS_DRAW_EVERY=60 VORNA_HEADLESS_SCRIPT="$script" \
      timeout 120 "$player" > "$work/$name.log" 2>&1 || { tail -n 20 "$work/$name.log"; fail "the run $name failed"; }
  ! grep -q "Exception" "$work/$name.log" || { grep -A4 Exception "$work/$name.log" | head -n 20; fail "the run $name raised"; }
}
# START (240 x 64 at (0, -120)) tapped at (0, -145) before the name panel; once it shows (3.5 s), the name typed,
# Return, the panel's OK (180 x 56 at (0, -100)) at (70, -120); then START again.
headless typed "launch active ticks:20 $(tap 1 568 465) ticks:40 $(tap 2 568 465) ticks:220 type:Ada keyboard:return ticks:10 $(tap 3 638 440) ticks:10"
first_load="$(grep -c "level loaded at" "$work/typed.log")"
[ "$first_load" = 1 ] || fail "START before the name panel loaded a scene ($first_load levels loaded)"
[ "$(saved_name typed)" = "'Ada'" ] || fail "the typed name was saved as $(saved_name typed), not 'Ada'"
grep -qa "gs.PlayerName.chk" "$(prefs typed)" || fail "the name has no checksum record"
echo "NameEntrySession: headless: START before the panel ignored; typed 'Ada', Return, OK saved 'Ada'"
headless empty "launch active ticks:280 $(tap 3 638 440) ticks:10"
[ "$(saved_name empty)" = "'Player'" ] || fail "an untouched field saved $(saved_name empty), not the placeholder 'Player'"
echo "NameEntrySession: headless: an untouched field saves 'Player'"

command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "NameEntrySession: no Xvfb or xdotool: the window part skipped"; exit 0; }
game=""
cleanup() {
  [ -n "$game" ] && { kill "$game" 2>/dev/null; wait "$game" 2>/dev/null; }
  kill "$server" 2>/dev/null; wait "$server" 2>/dev/null
}
virtual_display_start "$work" || { echo "NameEntrySession: $virtual_display_fault: the window part skipped"; exit 0; }
trap cleanup EXIT
log="$work/window.log"
env -u WAYLAND_DISPLAY VORNA_HOME="$work/home-window" VORNA_PLATFORM=sdl VORNA_SDL_WINDOW=1136x640 \
    VORNA_SDL_FRAMES=36000 "$player" >"$log" 2>&1 &
game=$!
window="$(virtual_display_window '^Vorna$' "$game")"
[ -n "$window" ] || { tail -n 20 "$log"; fail "no window named Vorna appeared"; }
eval "$(xdotool getwindowgeometry --shell "$window")"
# The name panel shows 3.5 s after the title, in the frame that starts the offer-wall link (its line); its
# input takes the focus and SDL's text input starts on the next turns of the run loop.
for _ in $(seq 600); do grep -q "OfferWallLink: handlers added" "$log" && break; sleep 0.1; done
grep -q "OfferWallLink: handlers added" "$log" || { tail -n 20 "$log"; fail "the title did not get to its name panel"; }
sleep 1
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool type --delay 80 --window "$window" "Lin" && xdotool key --window "$window" Return || fail "xdotool could not type"
sleep 1
xdotool mousemove --window "$window" 638 440 click 1
for _ in $(seq 100); do grep -qa "gs.PlayerName" "$(prefs window)" 2>/dev/null && break; sleep 0.1; done
[ "$(saved_name window)" = "'Lin'" ] || { tail -n 20 "$log"; fail "the window saved $(saved_name window), not 'Lin'"; }
echo "NameEntrySession: window: typed 'Lin' with xdotool, Return, OK saved 'Lin'"
