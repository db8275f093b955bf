#!/usr/bin/env bash
# The stage screen reached by a first play on the sample data (FirstPlay.sh's walk: title, tips, menu, the
# story dialog to its end, which loads the stage screen "Shop"), headless on a virtual clock, 1136 x 640
# points at half a pixel a point (the UI is 640 units high: a unit is a point, from the centre (568, 320)).
# A new game has stage 101 unlocked, tier 1 of tier limit 1 and 30 energy. The cases:
#   map:   the stage map a few seconds after it opened; its last frame read back: world 1's page shows
#          stage 1-1 open and current and 1-2 locked. Stage button j of a world stands at (-240 + 120 c,
#          100 or -70) (c = (j - 1) mod 5, the second row from j = 6), 104 x 80 units of the atlas's blue
#          button (fill (0.22, 0.42, 0.78)); its "Current" arrow (the atlas's light triangle under the gold
#          tint (1, 0.9, 0.3)) at (-40, 28) of the button, its "Lock" the red disc (0.95, 0.35, 0.30) at its
#          centre. So: pixel (144, 96) shows 1-1's arrow, (204, 96) 1-2's blue button face (no arrow),
#          (224, 110) 1-2's lock, and (164, 110) is not the lock's red (1-1 is open). Stage 1-1's waves hold a
#          strong enemy: its enemy marker (the gold star under (0.95, 0.30, 0.30), 22 units) at (40, 28) of
#          the button, pixel (184, 96), and not in the gap between the rows above it ((164, 55)).
#   start: the tier list unfolded by its label ((-180, -250)) and tier 1 picked ((-180, -202) unfolded);
#          a tap on stage 1-1 shows the ready panel, whose start button ((200, -240)) is tapped twice, the
#          second time before the scene changes; the battle-loading scene, then the battle. The save: one
#          energy spent (29, with its checksum), the current stage 101, the tier limit 1 (the chosen tier itself
#          is kept in memory for the run only: no save key holds it).
#   worlds: the map's next-world arrow ((380, 20)), its previous-world arrow ((-380, 20)) and the next one
#          again: world 2's page shows, its stages all locked under a new game: its first button's face
#          without the arrow at (144, 96), its lock at (164, 110), 2-2's lock at (224, 110).
#   ready: the next-world arrow, then the previous one back to world 1, whose stage 1-1 (only on world 1's
#          page) is tapped: the ready panel shows tier 1's badge (the atlas's white square under green
#          (0, 1, 0), 28 units at (-340, 150)): pixel (114, 85); 1-1's arrow is covered by the panel, and
#          so are 1-2's face and lock: the panel's fill (0.10, 0.13, 0.24) within 4 levels at (204, 96) and
#          (224, 110) (the frame's translucent fill alone lets the map through).
#   pause: the start's taps with the application resigning and becoming active again on the map and on the
#          ready panel: the same scenes and the same save.
#   versus: the map's VERSUS button: the battle-loading scene, then the versus battle (the arena's backdrop
#          band at the top of its frame, the AI hero's orange tunic in it).
#   timed: the map's TIMED button ((60, -190)), a series of three such bouts: its first battle the same way.
#   back:  the owned-item list opened by the map's items button ((380, 270)) and closed by its own close
#          button ((0, -240)); then the map's back button ((-380, 270)) leaves the stage screen for the menu.
#   item:  the owned-item list opened by the items button, its one entry (the new game's Short Sword, (120, 169))
#          tapped: the item's detail panel opens (its skill slots are hold buttons that ask the controller for
#          the skill's hint), and its level-up button ((-240, -140)) with no gold for the 12 G asks the menu popup
#          for its gold notice: its dark backdrop (0.16, 0.08, 0.08), 560 x 280 units at the centre, over the
#          screen: pixel (174, 215) (unit (-220, -110)); its text "Not enough gold." is the popup tests' own.
#   item-list: the owned-item list (the items button): its window, 760 x 560 units at the centre (pixels 94 to
#          474 across), is the atlas's frame drawn sliced (its outline (0.78, 0.84, 1) one unit thick at the
#          window's edge, pixel (94, 160); the window's fill (0.10, 0.13, 0.24) three pixels in, where a frame
#          scaled up from its 32-pixel picture glows) over an opaque box of that fill; the list's entry row, the
#          atlas's button (0.22, 0.42, 0.78) under its tint (0.30, 0.35, 0.50), 660 units wide at the centre,
#          lies inside the window: its face at (180, 68), the window's fill at (455, 75), right of the row; its
#          icon (the Short Sword's, filled (0.82, 0.85, 0.92)) shows over its grey plate: light pixels (every
#          channel above 150) in pixels 129 to 148 across, 65 to 85 down.
#   item-list-holds: the list open, TIMED's place under its window tapped: no scene follows.
#   item-detail: the entry tapped: the detail window over the list, the same size and fill, covers it whole:
#          the list's entry name under it (pixels 225 to 283 across, 68 to 83 down) is the fill within 4 levels
#          (the frame's fill alone lets 8 % of the white text through); one level-up button (the atlas's button
#          under (0.30, 0.60, 0.35)) at (-240, -140): its face at pixel (134, 230), none at (-200, -60) or at
#          (-240, -205) (the lock switch's place, hidden for the equipped Short Sword); the level-up price "12 G"
#          over its button (white text in pixels 150 to 177 across, 202 to 215 down) and nothing of it at its
#          old place beside the button (pixels 212 to 222, 214 to 226).
#   loading: the start's taps, the frame taken on the battle-loading scene: its tip's frame (900 x 140 units at
#          (0, -150), pixels 59 to 509 across) is the atlas's frame drawn sliced: its outline at (59, 235), its
#          fill (0.10, 0.13, 0.24, at 0.92 over the scene's dark red) three pixels in, where a stretched frame glows.
#   intro: the intro logo scene (VORNA_FIRST_LEVEL=Intro, loaded at once after the title): 1.6 s in, its logo has faded in (over
#          1 s) and holds: the star (the atlas's gold star, fill (1, 0.84, 0.2), 200 units at (0, 60)) shows
#          at its centre (284, 130); after its fade-out (3 s in) the title scene follows.
# Usage: StageScreenSession.sh <player> <data folder> <work folder> <case>. Exit status 77 (skipped) without
# an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" work="$3" case="$4"
bundle="$work/bundle" home="$work/home" log="$work/player.log" frame="$work/frame.png"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
export VORNA_LOG=full VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@0.5 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
# FirstPlay.sh's walk to the story dialog's end; the stage screen then loads and starts up.
walk="launch active ticks:20 $(tap 1 518 365) ticks:260 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:120"
for tip in 1 2 3 4; do walk="$walk $(tap $((10 + tip)) 988 560) ticks:118"; done
walk="$walk ticks:120 $(tap 20 608 395) ticks:240"
for line in 1 2 3; do walk="$walk $(tap $((30 + line)) 836 490) ticks:178"; done
walk="$walk ticks:240"
case "$case" in
  map) script="$walk ticks:60 terminate"; expected="Title Loading Hub Story Shop " ;;
  start)
    script="$walk $(tap 40 392 566) ticks:30 $(tap 41 392 520) ticks:30 $(tap 42 338 226) ticks:60"
    script="$script $(tap 43 775 556) ticks:4 $(tap 44 780 552) ticks:480 terminate"
    expected="Title Loading Hub Story Shop BattleLoading Battle " ;;
  pause)
    # The start's taps with the application resigning and becoming active again on the stage screen: on the
    # map before the tier list, and on the ready panel before the start (tapped twice): each tap still acts
    # once, one energy spent.
    script="$walk resign ticks:30 active $(tap 40 392 566) ticks:30 $(tap 41 392 520) ticks:30 $(tap 42 338 226) ticks:60"
    script="$script resign ticks:20 active ticks:2 $(tap 43 775 556) ticks:4 $(tap 44 780 552) ticks:480 terminate"
    expected="Title Loading Hub Story Shop BattleLoading Battle " ;;
  worlds)
    script="$walk $(tap 50 948 300) ticks:40 $(tap 51 188 300) ticks:40 $(tap 52 948 300) ticks:60 terminate"
    expected="Title Loading Hub Story Shop " ;;
  ready)
    script="$walk $(tap 50 948 300) ticks:40 $(tap 51 188 300) ticks:40 $(tap 52 338 226) ticks:60 terminate"
    expected="Title Loading Hub Story Shop " ;;
  versus)
    # The map's VERSUS button ((60, -250)), tapped twice, the second time before the scene changes: one
    # start, through the battle-loading scene into the versus battle.
    script="$walk $(tap 60 628 570) ticks:4 $(tap 61 630 568) ticks:540 terminate"
    expected="Title Loading Hub Story Shop BattleLoading Battle " ;;
  timed)
    # The map's TIMED button ((60, -190)), the start of a timed series, tapped twice the same way.
    script="$walk $(tap 60 628 510) ticks:4 $(tap 61 630 508) ticks:540 terminate"
    expected="Title Loading Hub Story Shop BattleLoading Battle " ;;
  back)
    script="$walk $(tap 38 950 52) ticks:60 $(tap 39 574 556) ticks:30 $(tap 40 192 54) ticks:120 terminate"
    expected="Title Loading Hub Story Shop Hub " ;;
  item)
    script="$walk $(tap 38 950 52) ticks:60 $(tap 39 688 151) ticks:60 $(tap 40 328 460) ticks:10 terminate"
    expected="Title Loading Hub Story Shop " ;;
  loading)
    # The start's taps, the frame taken on the battle-loading scene.
    script="$walk $(tap 40 392 566) ticks:30 $(tap 41 392 520) ticks:30 $(tap 42 338 226) ticks:60 $(tap 43 775 556) ticks:30 terminate"
    expected="Title Loading Hub Story Shop BattleLoading " ;;
  item-list-holds)
    # The owned-item list open over the map, TIMED's place under it ((60, -190)) tapped twice: the list's window
    # takes the taps and nothing starts (TIMED once started its series from under the list).
    script="$walk $(tap 38 950 52) ticks:60 $(tap 60 628 510) ticks:4 $(tap 61 630 508) ticks:300 terminate"
    expected="Title Loading Hub Story Shop " ;;
  item-list)
    script="$walk $(tap 38 950 52) ticks:60 terminate"
    expected="Title Loading Hub Story Shop " ;;
  item-detail)
    script="$walk $(tap 38 950 52) ticks:60 $(tap 39 688 151) ticks:60 terminate"
    expected="Title Loading Hub Story Shop " ;;
  intro)
    export VORNA_FIRST_LEVEL=Intro
    # The title follows the logo: a run of its own, past the 3 s.
    VORNA_HEADLESS_SCRIPT="launch active ticks:400 terminate" timeout 120 "$player" >"$work/title.log" 2>&1 ||
      { tail -n 30 "$work/title.log"; echo "StageScreenSession: the intro's run to the title failed"; exit 1; }
    after="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' "$work/title.log" | uniq | sed 's/.*: //' | tr '\n' ' ')"
    [ "$after" = "Title Intro Title " ] || { echo "StageScreenSession: after the intro the scenes were: $after"; exit 1; }
    script="launch active ticks:96 terminate"; expected="Title Intro " ;;
  *) echo "StageScreenSession: no case $case"; exit 2 ;;
esac
VORNA_HEADLESS_PNG="$frame" VORNA_HEADLESS_SCRIPT="$script" timeout 240 "$player" >"$log" 2>&1 ||
  { tail -n 30 "$log"; echo "StageScreenSession: the run failed"; exit 1; }
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log"; then
  echo "StageScreenSession: no OpenGL ES context here: skipped"
  exit 77
fi
scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' "$log" | uniq | sed 's/.*: //' | tr '\n' ' ')"
[ "$scenes" = "$expected" ] || { echo "StageScreenSession: the scenes were: $scenes"; exit 1; }
for line in "Exception" "No text for the key" "corrupted" "couldn't be loaded"; do
  if grep -qF -- "$line" "$log"; then grep -m3 -A4 -F -- "$line" "$log"; echo "StageScreenSession: unexpected output: $line"; exit 1; fi
done

case "$case" in
  map|worlds|ready|item|item-list|item-detail|loading)
    python3 - "$frame" "$here/demos" "$case" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png import decode_png
width, height, _, rows = decode_png(sys.argv[1])
assert (width, height) == (568, 320), "the frame is %d x %d" % (width, height)
def pixel(x, y):
    return tuple(rows[y][4 * x:4 * x + 3])
def rgb(*c):
    return tuple(round(v * 255) for v in c)
def near(a, b, tolerance=12):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))
blue, lock = rgb(0.22, 0.42, 0.78), rgb(0.95, 0.35, 0.30)
arrow = rgb(0.95 * 1, 0.95 * 0.9, 0.95 * 0.3)
marker = rgb(0.95 * 1, 0.30 * 0.84, 0.30 * 0.2)
# The windows' fill: the frame's fill over the opaque box of the same colour; the level-up button's face.
fill, level_up = rgb(0.10, 0.13, 0.24), rgb(0.22 * 0.30, 0.42 * 0.60, 0.78 * 0.35)
checks = {
    "map": [("1-1's current-stage arrow", (144, 96), arrow, True), ("1-2's button face", (204, 96), blue, True),
            ("1-2's lock", (224, 110), lock, True), ("1-1 without a lock", (164, 110), lock, False),
            ("1-1's enemy marker in its top right corner", (184, 96), marker, True),
            ("no marker in the gap above 1-1", (164, 55), marker, False)],
    "worlds": [("2-1's button face", (144, 96), blue, True), ("2-1 without the current-stage arrow", (144, 96), arrow, False),
               ("2-1's lock", (164, 110), lock, True), ("2-2's lock", (224, 110), lock, True)],
    "ready": [("the ready panel's tier-1 badge", (114, 85), rgb(0, 1, 0), True),
              ("1-1's arrow under the panel", (144, 96), arrow, False),
              ("the panel's fill over 1-2's button face", (204, 96), fill, True, 4),
              ("the panel's fill over 1-2's lock", (224, 110), fill, True, 4)],
    "item": [("the gold notice's backdrop", (174, 215), rgb(0.16, 0.08, 0.08), True)],
    "item-list": [("the window's outline at its left edge", (94, 160), rgb(0.78, 0.84, 1.0), True),
                  ("the window's fill three pixels inside its edge", (97, 160), fill, True),
                  ("the window's fill inside it", (100, 160), fill, True),
                  ("the entry row's face", (180, 68), rgb(0.22 * 0.30, 0.42 * 0.35, 0.78 * 0.50), True),
                  ("the window's fill right of the entry row", (455, 75), fill, True)],
    "loading": [("the tip's frame's outline at its left edge", (59, 235), rgb(0.78, 0.84, 1.0), True),
                ("the tip's frame's fill three pixels inside its edge", (62, 235), fill, True)],
    "item-detail": [("the level-up button's face", (134, 230), level_up, True),
                    ("no second level-up button at (-200, -60)", (184, 190), fill, True),
                    ("no level-up button at the lock switch's place", (164, 262), fill, True)],
}[sys.argv[3]]
for name, (x, y), colour, wanted, *tolerance in checks:
    if near(pixel(x, y), colour, *tolerance) != wanted:
        sys.exit("StageScreenSession: %s: pixel (%d, %d) is %s, %s %s" % (name, x, y, pixel(x, y), "not" if wanted else "yet", colour))
    print("StageScreenSession: %s at (%d, %d): %s" % (name, x, y, pixel(x, y)))
def box(x0, x1, y0, y1):
    return [pixel(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)]
if sys.argv[3] == "item-list" and not any(min(p) > 150 for p in box(129, 148, 65, 85)):
    sys.exit("StageScreenSession: the entry's icon does not show (the plate behind it drawn over it?)")
if sys.argv[3] == "item-detail":
    through = [p for p in box(225, 283, 68, 83) if not near(p, fill, 4)]
    if through:
        sys.exit("StageScreenSession: the list shows through the detail window: %d pixels of the entry's name, as %s" % (len(through), through[0]))
    if not any(min(p) > 200 for p in box(150, 177, 202, 215)):
        sys.exit("StageScreenSession: no level-up price over the level-up button")
    beside = [p for p in box(212, 222, 214, 226) if not near(p, fill)]
    if beside:
        sys.exit("StageScreenSession: the level-up price still stands beside its button: %s" % (beside[0],))
    print("StageScreenSession: the detail window covers the list; the price stands over its button")
PYTHON
    ;;
  intro)
    python3 - "$frame" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png import decode_png
width, height, _, rows = decode_png(sys.argv[1])
star = tuple(round(v * 255) for v in (1.0, 0.84, 0.2))
centre = tuple(rows[130][4 * 284:4 * 284 + 3])
if any(abs(p - q) > 12 for p, q in zip(centre, star)):
    sys.exit("StageScreenSession: the logo's star is not shown: (284, 130) is %s, not %s" % (centre, star))
print("StageScreenSession: the logo's star at (284, 130): %s" % (centre,))
PYTHON
    ;;
  versus|timed)
    # The versus battle's frame: the arena's backdrop, the band across the top of the screen (its tint
    # (0.55, 0.1, 0.4) over the HUD atlas's red fill (0.9, 0.2, 0.18): (0.5, 0.02, 0.07)), 24 units above the
    # clock, rows 1 to 10; and
    # the AI hero the stage director made, its orange tunic (1, 0.5, 0) on the arena the camera panned to.
    # The two heroes' gauges cover part of it: at least half its pixels show.
    python3 - "$frame" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png import decode_png
width, height, _, rows = decode_png(sys.argv[1])
def pixel(x, y):
    return tuple(rows[y][4 * x:4 * x + 3])
def near(a, b, tolerance=14):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))
band = sum(1 for y in range(1, 11) for x in range(width) if near(pixel(x, y), (126, 5, 18)))
orange = sum(1 for y in range(height) for x in range(width) if near(pixel(x, y), (255, 128, 0)))
print("StageScreenSession: the versus battle: %d backdrop pixels at the top, %d of the AI hero's tunic" % (band, orange))
if band < 0.5 * 10 * width:
    sys.exit("StageScreenSession: no arena backdrop at the top of the battle's frame")
if orange < 40:
    sys.exit("StageScreenSession: no AI hero in the versus battle's frame")
PYTHON
    # One start for the two taps: the set-up (which works the player's attack out once) ran once.
    starts="$(grep -cE '^Game.GameState:SetUpVersusBattle \(\)$' "$log")"
    [ "$starts" -eq 2 ] || { echo "StageScreenSession: the versus set-up logged $starts stack lines, not one call's two"; exit 1; }
    ;;
  start|pause)
    python3 - "$prefs" "$here/../../scripts/game/state/GameStateKeys.h" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import check_int, read_prefs, salt_keys
prefs, keys = read_prefs(sys.argv[1]), salt_keys(sys.argv[2])
for key, expected in (("gs.Energy0", "29"), ("gs.Current0", "101"), ("gs.TierLimit0", "1")):
    fault = check_int(prefs, keys, key, expected)
    if fault:
        sys.exit("StageScreenSession: " + fault)
    print("StageScreenSession: %s = %s" % (key, expected))
PYTHON
    ;;
esac
echo "StageScreenSession: $case passed"
