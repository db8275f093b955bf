#!/usr/bin/env bash
# The hub's facility banner in the player (virtual clock, 568 x 320 at one pixel a point, the UI at half scale:
# a UI point (x, y) is the pixel (284 + x / 2, 160 - y / 2)), on the sample data, for a player who has done the
# tutorial and leaves the title at once (START at 5 s, before the title's own start-up is through). The banner
# (the orange star at (321, 80)) opens the still locked workshop's unlock panel: its opaque window (0.10, 0.12,
# 0.25) 660 x 400 at the centre, the skip button (0.15, 0.45, 0.25) and the close button (0.70, 0.25, 0.25, UI
# (290, 160)), the countdown's white text inside the window at UI y 40. The runs, their last frames read back:
#   open, open-german: the banner tapped (English, German): the panel as above;
#   closed: the banner, then the close button: the window gone, the hub below it again;
#   name:   the workshop already unlocked and the free rename not yet used: the hub prompts for a name at once,
#           the name popup's opaque window (0.10, 0.12, 0.25) 720 x 340 at UI (0, 20) with its confirm button
#           (0.15, 0.45, 0.25) beside the input's field (0.04, 0.05, 0.10);
#   named:  the same, the close button (UI (325, 155)) tapped: the popup gone.
#   renamed: the same, a name typed into the field and its confirm button (UI (220, 40)) tapped: the name saved,
#           and the gems (30) kept, for the popup the hub opened is the free first rename;
#   facility: the workshop unlocked, the name popup closed, then the banner: the facility panel, its opaque window
#           (0.10, 0.12, 0.25) 1020 x 580 at the centre and its close button (0.70, 0.25, 0.25, UI (475, 255));
#           no upgrade runs, so no finish offer: the window's colour where the skip button (0.15, 0.45, 0.25, UI
#           (300, -150)) stands while one runs (it once offered "Finish now for  gems", no number); and the three
#           locked reward rows' grey lock boxes (0.30, 0.30, 0.34, UI (-220, 70), (-220, 10), (-220, -50)) each
#           with its white caption (they were empty boxes);
#   upgrading: the same with 600 gold, the upgrade button (UI (-220, -150)) tapped: the 500 gold paid, the skip
#           button shown with its white text, and the upgrade button gone (the window's colour where it stood);
#   blocked: the unlock panel open, then a tap on the hub's STAGES outside its window: the panel still shown, no
#           other scene loaded, and the hub around the window dimmed by the panel's shade (the STAGES button at
#           four tenths of its colour in the "closed" run's frame).
# No run logs an exception. Usage: FacilitySession.sh <player> <data folder> <work folder>. Exit status 77
# (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/FirstStart.sh"
player="$1" data="$2" work="$3"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

. "$here/BattleWalk.sh"
keys="$here/../../scripts/game/state/GameStateKeys.h"
banner="launch active ticks:300 $(tap 1 284 220) ticks:460 $(tap 3 321 80) ticks:60"

# run <name> <language> <script> [unlocked [gold]]: one session on a save past the tutorial (written over the save
# a first start leaves), the workshop unlocked when asked, with the gold given; its last frame in <name>.png, its
# log in <name>/output.txt.
run() {
  local name="$1" language="$2" script="$3" unlocked="${4:-0}" gold="${5:-}" bundle="$work/$1/bundle" home="$work/$1/home"
  local prefs
  first_start_save "$bundle" "$home" "$data" "$work/$name/first.txt"
  case $? in 0) ;; 1) echo "FacilitySession: $name: the first start wrote no save"; exit 1 ;; *) exit 2 ;; esac
  python3 - "$prefs" "$keys" "$here/demos" "$language" "$unlocked" "$gold" <<'SAVE' || exit 2
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import salt_keys, write_prefs
values = {"Language": ("s", sys.argv[4]), "battle.TutorialDone": ("i", "1"), "gs.PlayerName": ("c", "Player"),
          "gs.IntA": ("ci", "1"), "gs.ModeValueA0": ("ci", "1"), "flow.Step": ("s", "flow.StepA"),
          "flow.Text": ("s", "Hero"), "gs.Current0": ("ci", "101"), "gs.Unlocked0": ("ci", "101")}
if sys.argv[5] == "1":
    values["flow.Unlocked"] = ("i", "1")
if sys.argv[6]:
    values["gs.Gold0"] = ("ci", sys.argv[6])
write_prefs(sys.argv[1], values, salt_keys(sys.argv[2]))
SAVE
  local output
  output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_PNG="$work/$name.png" \
            VORNA_HEADLESS_SCRIPT="$script terminate" "$player" 2>&1)"
  local status=$?
  printf '%s\n' "$output" > "$work/$name/output.txt"
  [ "$status" -eq 0 ] || { echo "$output"; echo "FacilitySession: exit status $status"; exit 1; }
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
    echo "FacilitySession: no OpenGL ES context here: skipped"
    exit 77
  fi
  local scenes
  scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' <<<"$output" | sed 's/.*: //' | tr '\n' ' ')"
  [ "$scenes" = "Title Hub " ] || { echo "FacilitySession: $name: the scenes loaded were $scenes"; exit 1; }
  for line in "Exception" "No text for the key" "Coroutine couldn't be started"; do
    if grep -qF -- "$line" <<<"$output"; then echo "$output" | tail -n 30; echo "FacilitySession: $name: unexpected output: $line"; exit 1; fi
  done
  grep -qE "^SoundManager: level loaded at [0-9.]+: Hub$" <<<"$output" || { echo "FacilitySession: $name: the hub was not loaded"; exit 1; }
}

# frame <name> <shown|hidden>: the panel's window, buttons and countdown text in the frame, or the window gone.
frame() {
  python3 - "$work/$1.png" "$2" "$here/demos" <<'FRAME'
import sys
sys.path.insert(0, sys.argv[3])
from png import near, read_png
width, height, pixel = read_png(sys.argv[1])
def at(x, y):  # a UI point, the UI at half scale around the screen's centre; rows counted from the top
    return pixel(int(width / 2 + x / 2), height - 1 - int(height / 2 - y / 2))
window, skip, close = (26, 31, 64), (38, 115, 64), (178, 64, 64)
problems = []
if sys.argv[2] == "shown":
    for x, y in [(-300, -180), (300, -180), (-300, 150), (0, -160)]:
        if not near(at(x, y)[:3], window, 4):
            problems.append("the window's colour %s at UI (%d, %d)" % (at(x, y)[:3], x, y))
    if not near(at(-245, -115)[:3], skip, 4):
        problems.append("the skip button's colour %s" % (at(-245, -115)[:3],))
    if not near(at(306, 178)[:3], close, 4):
        problems.append("the close button's colour %s" % (at(306, 178)[:3],))
    text = sum(1 for x in range(-300, 300, 2) for y in range(30, 52, 2) if min(at(x, y)[:3]) > 200)
    if text < 10:
        problems.append("no countdown text in the window (%d white points)" % text)
elif sys.argv[2] == "facility":
    for x, y in [(-490, -270), (490, -270), (-490, 150), (0, -275)]:
        if not near(at(x, y)[:3], window, 4):
            problems.append("the facility window's colour %s at UI (%d, %d)" % (at(x, y)[:3], x, y))
    if not near(at(452, 236)[:3], close, 4):
        problems.append("the facility panel's close button's colour %s" % (at(452, 236)[:3],))
    for x, y in [(140, -150), (460, -150), (300, -136)]:
        if not near(at(x, y)[:3], window, 4):
            problems.append("a finish offer with no upgrade running: %s at UI (%d, %d)" % (at(x, y)[:3], x, y))
    lock = (77, 77, 87)
    for y in (70, 10, -50):
        if not near(at(-460, y)[:3], lock, 4):
            problems.append("no lock box at UI (-460, %d): %s" % (y, at(-460, y)[:3]))
        text = sum(1 for x in range(-440, 0, 2) for dy in range(-12, 14, 2) if min(at(x, y + dy)[:3]) > 200)
        if text < 10:
            problems.append("the locked row at UI y %d shows no caption (%d white points)" % (y, text))
elif sys.argv[2] == "upgrading":
    for x, y in [(140, -150), (460, -150), (300, -136)]:
        if not near(at(x, y)[:3], skip, 4):
            problems.append("no skip button while the upgrade runs: %s at UI (%d, %d)" % (at(x, y)[:3], x, y))
    text = sum(1 for x in range(140, 460, 2) for y in range(-160, -138, 2) if min(at(x, y)[:3]) > 200)
    if text < 10:
        problems.append("the skip button has no text (%d white points)" % text)
    if not near(at(-440, -150)[:3], window, 4):
        problems.append("the upgrade button still shown while its upgrade runs: %s" % (at(-440, -150)[:3],))
elif sys.argv[2] == "dimmed":
    # The STAGES button (UI (380, 60)) under the shade, against its colour in the frame with no panel open.
    _, _, bare = read_png(sys.argv[1].replace("blocked.png", "closed.png"))
    point = (int(width / 2 + 380 / 2), height - 1 - int(height / 2 - 60 / 2))
    lit, dim = bare(*point)[:3], pixel(*point)[:3]
    if min(lit) > 40 and not near(dim, tuple(round(0.4 * c) for c in lit), 4):
        problems.append("the hub's STAGES under the panel shows %s, not its colour %s dimmed to 0.4" % (dim, lit))
else:
    covered = sum(1 for x, y in [(-300, -180), (300, -180), (-300, 150), (0, -160)] if near(at(x, y)[:3], window, 4))
    if covered == 4:
        problems.append("the window is still shown")
for line in problems:
    print("FacilitySession: %s: %s" % (sys.argv[1], line))
sys.exit(1 if problems else 0)
FRAME
  [ $? -eq 0 ] || exit 1
}

run open English "$banner"
frame open shown
run open-german German "$banner"
frame open-german shown
run closed English "$banner $(tap 5 429 80) ticks:60"
frame closed hidden
run name English "launch active ticks:300 $(tap 1 284 220) ticks:520" 1
frame name name
run named English "launch active ticks:300 $(tap 1 284 220) ticks:520 $(tap 4 446 82) ticks:30" 1
frame named name-hidden
run renamed English "launch active ticks:300 $(tap 1 284 220) ticks:520 $(tap 4 264 140) ticks:10 type:Kael ticks:10 keyboard:return ticks:10 $(tap 5 394 140) ticks:60" 1
python3 - "$work/renamed/home/Library/Preferences/com.vorna.player.defaults" "$keys" "$here/demos" <<'SAVE' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import check_int, read_prefs, salt_keys
prefs = read_prefs(sys.argv[1])
problems = [p for p in [check_int(prefs, salt_keys(sys.argv[2]), "gs.Gems", "30")] if p]
if prefs.get("flow.Text") != "Kael":
    problems.append("the name saved is %r, not 'Kael'" % prefs.get("flow.Text"))
for line in problems:
    print("FacilitySession: renamed: " + line)
sys.exit(1 if problems else 0)
SAVE
run facility English "launch active ticks:300 $(tap 1 284 220) ticks:520 $(tap 4 446 82) ticks:30 $(tap 5 321 80) ticks:60" 1
frame facility facility
run upgrading English "launch active ticks:300 $(tap 1 284 220) ticks:520 $(tap 4 446 82) ticks:30 $(tap 5 321 80) ticks:60 $(tap 6 174 235) ticks:60" 1 600
frame upgrading upgrading
python3 - "$work/upgrading/home/Library/Preferences/com.vorna.player.defaults" "$keys" "$here/demos" <<'SAVE' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import check_int, read_prefs, salt_keys
problem = check_int(read_prefs(sys.argv[1]), salt_keys(sys.argv[2]), "gs.Gold0", "100")
if problem:
    print("FacilitySession: upgrading: " + problem)
sys.exit(1 if problem else 0)
SAVE
run blocked English "$banner $(tap 5 474 130) ticks:120"
frame blocked shown
frame blocked dimmed
echo "FacilitySession: passed"
