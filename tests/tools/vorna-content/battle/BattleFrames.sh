#!/usr/bin/env bash
# The battle scene's hero animating in the player's frame: two headless runs on the sample data (virtual
# clock, 568 x 320 at one pixel a point) walk from the title through the loading screen's tips to the menu
# scene by scripted taps (FirstPlay.sh's, at half its coordinates), tap the menu's battle button, and end
# 130 and 160 display-link ticks after it (65 and 80 frames, 2.17 s and 2.67 s: by then the opening has
# brought the camera down to its place; the camera rig holds still until the opening hands over). Each run writes its last
# frame; the check reads both back: the hero's torso and head colours (the fills of content/battle's hero
# art, worn by the player's hero the battle screen makes; the showcase line-up stands far below the stage,
# out of view) lie inside the boxes worked out from the declared geometry and the battle camera's place,
# hardly anywhere else, and the hero's part of the frame changed between the two frames (its idle motion)
# while the sky far from every figure and panel did not.
# A third run ends as the second on a 19.5:9 screen: the backdrop reaches the screen's left edge.
# Usage: BattleFrames.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an OpenGL ES
# context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
player="$1" data="$2" work="$3"
rm -rf "$work" && mkdir -p "$work/bundle/Data" || exit 2
cp -Rl "$data/." "$work/bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$work/bundle" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 \
       VORNA_HEADLESS_SCREEN=568x320@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

# On a screen wider than 568 points the menus' UI stands centred at the same scale: the taps move with it.
shift=0
tap() { local x=$(( $2 + shift )); echo "touch:began:$1:$x:$3 ticks:2 touch:ended:$1:$x:$3"; }
run() {
  local ticks="$1" png="$2" home="$work/home-$1-${3:-568x320}" screen="${3:-568x320}"
  shift=$(( (${screen%x*} - 568) / 2 ))
  mkdir -p "$home" || exit 2
  # The title: "English", then the name panel's OK and START; the loading screen's next-tip button four
  # times; the menu scene's battle button (280 x 72 at (0, -170), tapped at (0, -170)).
  local script="launch active ticks:20 $(tap 1 259 182) ticks:260 $(tap 2 319 220) ticks:10 $(tap 3 234 232) ticks:120"
  for tip in 1 2 3 4; do script="$script $(tap $((10 + tip)) 494 280) ticks:118"; done
  script="$script ticks:120 $(tap 20 284 245) ticks:$ticks terminate"
  local output
  output="$(VORNA_HOME="$home" VORNA_HEADLESS_PNG="$png" VORNA_HEADLESS_SCREEN="$screen@1" VORNA_HEADLESS_SCRIPT="$script" "$player" 2>&1)"
  local status=$?
  echo "$output" | grep -E "^(SoundManager: level loaded|headless:|player:)"
  [ "$status" -eq 0 ] || { echo "$output"; echo "BattleFrames: exit status $status"; exit 1; }
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
    echo "BattleFrames: no OpenGL ES context here: skipped"
    exit 77
  fi
  grep -qE -- "^SoundManager: level loaded at [0-9.]+: Battle$" <<<"$output" || { echo "BattleFrames: the battle scene did not load"; exit 1; }
  for line in "Exception" "corrupted"; do
    if grep -qF -- "$line" <<<"$output"; then echo "BattleFrames: unexpected output: $line"; exit 1; fi
  done
}
run 130 "$work/early.png"
run 160 "$work/late.png"
# The late frame on a 19.5:9 screen (693 x 320).
run 160 "$work/wide.png" 693x320

python3 - "$work/early.png" "$work/late.png" "$here/../../../Classes/demos" "$work/wide.png" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from png import decode_png

def read_png(path):
    width, height, channels, rows = decode_png(path)
    return width, height, [[tuple(row[x * channels:x * channels + 3]) for x in range(width)] for row in rows]

# The camera: its rig 20 units in front of the stage at the origin, the camera 4.2 ahead and 0.6 below in
# the rig's space (where the battle screen's opening leaves it, and where the camera rig's follow holds it
# while the player's hero stands at the origin): centre (4.2, -0.6), orthographic size 5 over 320 rows, 32
# pixels a unit, x from the middle column.
def screen(wx, wy):
    return 284 + 32 * (wx - 4.2), 160 - 32 * (wy + 0.6)

def near(colour, expected, slack=4):
    return all(abs(a - b) <= slack for a, b in zip(colour, expected))

# The player's hero (the battle screen's, from the hero prefab) stands on the ground line at the origin at
# its art's size (32 picture pixels a unit); no other figure of its art is in view. Its torso, 24 x 32 pixels, centred 1.2 above its feet and bobbing up to 0.07
# more, filled (0.22, 0.42, 0.86); each head, a 22-pixel disc 2.0 up (to 2.07) and 0.02 ahead, filled
# (1.0, 0.86, 0.72).
def hero_boxes(x, scale):
    torso_x, torso_y = screen(x, 1.2 * scale)
    torso = (torso_x - 12 * scale - 2, torso_y - 16 * scale - 0.07 * scale * 32 - 2,
             torso_x + 12 * scale + 2, torso_y + 16 * scale + 2)
    head_x, head_y = screen(x + 0.02 * scale, 2.0 * scale)
    head = (head_x - 11 * scale - 2, head_y - 11 * scale - 0.07 * scale * 32 - 2,
            head_x + 11 * scale + 2, head_y + 11 * scale + 2)
    return torso, head
heroes = (("player's hero", 0, 1.0),)
torso_fill = tuple(round(v * 255) for v in (0.22, 0.42, 0.86))
skin_fill = tuple(round(v * 255) for v in (1.0, 0.86, 0.72))

# The fills' own areas on the screen (inside their 2-pixel outlines): the torso's rounded rectangle about
# 20 x 28 picture pixels, the head's disc of radius 9; the front arm and the weapon may cover part of them.
def areas(scale):
    return 20 * 28 * scale * scale, 3.14159 * (9 * scale) ** 2

def count_all(rows, boxes, expected):
    inside, outside = [0] * len(boxes), 0
    for y, row in enumerate(rows):
        for x, colour in enumerate(row):
            if near(colour, expected):
                for i, (x0, y0, x1, y1) in enumerate(boxes):
                    if x0 <= x < x1 and y0 <= y < y1:
                        inside[i] += 1
                        break
                else:
                    outside += 1
    return inside, outside

frames = [read_png(path) for path in sys.argv[1:3]]
for (width, height, rows), name in zip(frames, ("early", "late")):
    assert (width, height) == (568, 320), "%s frame is %dx%d" % (name, width, height)
    for part, label, fill in ((0, "torso", torso_fill), (1, "head", skin_fill)):
        boxes = [hero_boxes(x, scale)[part] for _, x, scale in heroes]
        inside, outside = count_all(rows, boxes, fill)
        for (hero, _, scale), pixels in zip(heroes, inside):
            area = areas(scale)[part]
            print("%s %s %s: %d pixels of its fill inside its box (of a fill of %d)" % (name, hero, label, pixels, area))
            if pixels < 0.35 * area:
                sys.exit("BattleFrames: the %s frame shows too little of the %s's %s in its box" % (name, hero, label))
        print("%s %s: %d pixels of the fill outside the heroes' boxes" % (name, label, outside))
        if outside > 0.05 * sum(inside):
            sys.exit("BattleFrames: the %s frame shows the heroes' %s colour outside their boxes" % (name, label))

# Between the frames: the hero's part (around its box from below the HUD's bars to the ground line, its
# bobbing torso and head and swinging arms included) changed; a patch of sky at the top, away from every
# figure, the HUD (right of the clock, whose digits show the stage's limit from the start and count once the
# opening has started the clock), the mountains' peaks, the cloud and the sun, did not.
early, late = frames[0][2], frames[1][2]
def differing(x0, y0, x1, y1):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if early[y][x] != late[y][x])
hero_changed = differing(120, 60, 180, 150)
sky_changed = differing(300, 0, 380, 30)
print("pixels changed between the frames: %d around the hero, %d in the sky patch" % (hero_changed, sky_changed))
if hero_changed < 100:
    sys.exit("BattleFrames: the hero did not move between the frames")
if sky_changed != 0:
    sys.exit("BattleFrames: the sky changed between the frames")

# Where the ground's strip (its top (77, 51, 31) in the frame, lighter further down) lies over the hills'
# green (77, 143, 82), the columns clear of figures and controls go from the one colour to the other with
# nothing darker between: the red, the same in both, never below it. The atlas's padding was transparent
# black, which the ground's filtered top edge mixed in as a dark band four pixels deep.
grass, ground = (77, 143, 82), (77, 51, 31)
for x in (230, 260, 300, 340):
    column = [late[y][x] for y in range(120, 200)]
    first_ground = next((k for k, c in enumerate(column) if near(c, ground, 6)), None)
    last_grass = max((k for k, c in enumerate(column[:first_ground]) if near(c, grass, 4)), default=None) if first_ground else None
    if first_ground is None or last_grass is None:
        sys.exit("BattleFrames: the grass and the ground do not meet in column %d between rows 120 and 200" % x)
    band = [(120 + k, column[k]) for k in range(last_grass + 1, first_ground) if column[k][0] < ground[0] - 4]
    print("column %d: grass to row %d, ground from row %d, %d darker rows between" % (x, 120 + last_grass, 120 + first_ground, len(band)))
    if band:
        sys.exit("BattleFrames: a dark band between the grass and the ground in column %d: %s" % (x, band))

# On the wider screen the camera sees 10.8 units either side of its centre, past the first strips' left ends
# (9.2 from it): the strip laid before them covers the left of the screen, the hills' and the ground's rows
# (150 and 175, clear of the potion button and the joystick) even from the screen's edge to column 140, with
# no line where the strips meet (the sky showed there down to the foot; then a dark line down the first
# strips' left ends, their edge filtered with the atlas's far side).
width, height, wide = read_png(sys.argv[4])
assert (width, height) == (693, 320), "the wide frame is %dx%d" % (width, height)
for y, what, colour in ((150, "hills", grass), (175, "ground", None)):
    reference = wide[y][140]
    if colour is not None and not near(reference, colour, 4):
        sys.exit("BattleFrames: the wide frame's %s row %d shows %s at column 140, not %s" % (what, y, reference, colour))
    odd = [(x, wide[y][x]) for x in range(0, 141) if not near(wide[y][x], reference, 4)]
    print("wide frame, the %s row %d: %d of columns 0 to 140 unlike column 140's %s" % (what, y, len(odd), reference))
    if odd:
        sys.exit("BattleFrames: the wide frame's %s row %d is broken at its left: %s" % (what, y, odd[:6]))
PYTHON
echo "BattleFrames: the hero is drawn where its art puts it and moves between the frames"
