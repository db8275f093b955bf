#!/usr/bin/env bash
# The battle's two cut-ins in the player (virtual clock, 568 x 320 at one pixel a point, the UI at half
# scale: a UI point (x, y) is the pixel (284 + x / 2, 160 - y / 2)), the dialogue on the sample data, the pan
# on the tests' battle data laid over it. The runs, their last frames read back:
#   dialogue: a player who has done the tutorial, at the frontier on stage 1-2 (the save's stage 102, the
#           stage information's two lines there), enters its battle from the hub: the opening's hand-over
#           plays the stage dialogue, read 5 s into the battle: the panel (UI y -150) with the meadow's
#           speaker name (yellow), its portrait (the green disc at UI (-400, -150)) and line 1 (white, UI
#           y -160), the HUD's clock hidden;
#   paged:  the same, the next button (UI (60, -230)) tapped: line 2 (its one other digit in the line's rows);
#   closed: tapped again: the panel gone at the next poll (no line text left), and 2 s on the battle going:
#           the HUD's clock back (its white digits at UI (-7, 280)) and running;
#   forest: the same on stage 2-1 (111): its dialogue too, with the forest's speaker and portrait (its own
#           picture, named by the speaker key, about UI (-400, -150)). In every one of these frames
#           the sky at the top is the stage's own backdrop (content/battle/backdrops.txt, by the scenery the
#           stage table gives the stage: the meadow's deep blue, the forest's green-grey), drawn behind the
#           stage: the sun's disc and the mountains still show over it;
#   hint:   on stage 1-10 (110) the hint button (UI (520, 215), below the pause button) pressed: the one-time
#           stage hint on its dark plate (UI (0, 10), 560 x 270) with its message (white, UI y 70), and the
#           save records it shown;
#   before, panned: on stage 1-1 (no dialogue lines), the tests' hook CutInTestHook starts the pan 3 s in;
#           before it the player's hero (at the origin, its torso filled (0.22, 0.42, 0.86)) stands where
#           the camera's place (4.2, -0.6) puts it; 1.8 s into the pan the camera stands 3 units short of
#           the focus (the origin: no tagged enemy has spawned) at height 1, so the torso's columns are 32
#           pixels a unit x (4.2 + 3) further right.
# Usage: CutInSession.sh <player> <data folder> <tests' battle data folder> <work folder>. Exit status 77
# (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" test_data="$3" work="$4"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

. "$here/BattleWalk.sh"
next="$(tap 50 314 275)"
keys="$here/../../scripts/game/state/GameStateKeys.h"
# The hub's way into the battle for a player with a save: the title's START, the hub's BATTLE button.
hub_walk="launch active ticks:300 $(tap 1 284 220) ticks:460 $(tap 2 284 245)"

# run <name> <save> <script>: one session, the save "new" a new player's with the pan's hook at 3 s (on the
# tests' data), "frontier:<stage>" a player's at that stage (written over the save a first start leaves, on
# the sample data alone); its last frame in <name>.png, its log in <name>/output.txt.
run() {
  local name="$1" save="$2" script="$3" bundle="$work/$1/bundle" home="$work/$1/home"
  local prefs="$home/Library/Preferences/com.vorna.player.defaults"
  mkdir -p "$bundle/Data" "$(dirname "$prefs")" || exit 2
  cp -Rl "$data/." "$bundle/Data/" || exit 2
  if [ "$save" = new ]; then
    cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
    printf 'i\tbattle.TutorialDone\t1\ni\ttest.PanAt\t3\n' > "$prefs" || exit 2
  else
    VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_SCRIPT="launch active ticks:60 terminate" "$player" > "$work/$name/first.txt" 2>&1 || exit 2
    [ -f "$prefs" ] || { echo "CutInSession: $name: the first start wrote no save"; exit 1; }
    python3 - "$prefs" "$keys" "$here/demos" "${save#frontier:}" <<'SAVE' || exit 2
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import salt_keys, write_prefs
write_prefs(sys.argv[1], {"Language": ("s", "English"), "battle.TutorialDone": ("i", "1"), "gs.PlayerName": ("c", "Player"),
                          "gs.IntA": ("ci", "1"), "gs.ModeValueA0": ("ci", "1"), "flow.Step": ("s", "flow.StepA"),
                          "flow.Text": ("s", "Hero"), "gs.Current0": ("ci", sys.argv[4]), "gs.Unlocked0": ("ci", sys.argv[4])},
            salt_keys(sys.argv[2]))
SAVE
  fi
  local output
  output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_PNG="$work/$name.png" \
            VORNA_HEADLESS_SCRIPT="$script terminate" "$player" 2>&1)"
  local status=$?
  printf '%s\n' "$output" > "$work/$name/output.txt"
  echo "$output" | grep -E "^(SoundManager: level loaded|CutInTestHook:|headless:|player:)"
  [ "$status" -eq 0 ] || { echo "$output"; echo "CutInSession: exit status $status"; exit 1; }
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
    echo "CutInSession: no OpenGL ES context here: skipped"
    exit 77
  fi
  for line in "Exception" "corrupted" "No text for the key" "Coroutine couldn't be started"; do
    if grep -qF -- "$line" <<<"$output"; then echo "CutInSession: unexpected output: $line"; exit 1; fi
  done
  grep -qE "^SoundManager: level loaded at [0-9.]+: Battle$" <<<"$output" || { echo "CutInSession: $name: the battle was not loaded"; exit 1; }
}
started() {
  grep -qE "^CutInTestHook: $2 started at 3\.[0-9] s$" "$work/$1/output.txt" || { echo "CutInSession: $1: $2 was not started"; exit 1; }
}

run dialogue frontier:102 "$hub_walk ticks:600"
run paged frontier:102 "$hub_walk ticks:600 $next ticks:120"
run closed frontier:102 "$hub_walk ticks:600 $next ticks:120 $next ticks:240"
run forest frontier:111 "$hub_walk ticks:600"
run hint frontier:110 "$hub_walk ticks:400 $(tap 3 544 52) ticks:60"
run before new "$walk ticks:150"
run panned new "$walk ticks:290"
for name in dialogue paged closed forest; do
  if grep -q "^CutInTestHook: ShowStageDialogue" "$work/$name/output.txt"; then echo "CutInSession: $name: the hook started the dialogue"; exit 1; fi
done
started panned PanToFocus
# A stage plays its scenery's music (the meadow's at 1-2, the forest's at 2-1), kept through the battle's load.
for pair in dialogue:meadow forest:forest; do
  grep -qxF "SoundManager: playing the song music_${pair#*:}" "$work/${pair%%:*}/output.txt" \
    || { echo "CutInSession: ${pair%%:*}: the stage's music music_${pair#*:} did not play"; exit 1; }
done

python3 - "$here/demos" "$work" "$here/../../content" <<'PYTHON' || exit 1
import csv, re, sys
sys.path.insert(0, sys.argv[1])
from png import read_png
content = sys.argv[3]

def frame(name):
    width, height, pixel = read_png("%s/%s.png" % (sys.argv[2], name))
    assert (width, height) == (568, 320), "%s is %dx%d" % (name, width, height)
    return lambda x, y: pixel(x, height - 1 - y)[:3]   # rows from the top
def near(rgb, colour, tolerance=8):
    return all(abs(a - b) <= tolerance for a, b in zip(rgb, colour))
def expect(ok, what):
    if not ok:
        sys.exit("CutInSession: " + what)
# The line: white in rows 232-248 over its 660 UI points (columns 149-479).
line_rows, line_columns = range(232, 249), range(149, 480)
def line_pixels(px):
    return {(x, y) for y in line_rows for x in line_columns if all(c >= 235 for c in px(x, y))}
dialogue, paged, closed = frame("dialogue"), frame("paged"), frame("closed")
shown, second, left = line_pixels(dialogue), line_pixels(paged), line_pixels(closed)
# The speaker's name: yellow (1, 0.9, 0.3) about its centre (224, 200).
speaker = sum(1 for y in range(192, 209) for x in range(150, 300) if near(dialogue(x, y), (255, 230, 77), 24))
# The portrait: the meadow's green disc (0.35, 0.75, 0.30) about (84, 235).
portrait = sum(1 for y in range(205, 266) for x in range(54, 115) if near(dialogue(x, y), (89, 191, 77), 10))
print("line pixels: line 1 %d, line 2 %d (%d in one of them only), closed %d; speaker %d; portrait %d"
      % (len(shown), len(second), len(second ^ shown), len(left), speaker, portrait))
expect(len(shown) > 60, "line 1 of the dialogue is not drawn")
expect(speaker > 20, "the speaker's name is not drawn")
expect(portrait > 400, "the speaker's portrait is not drawn")
# The two lines differ in one digit ("(1/2)", "(2/2)").
expect(len(second) > 60 and len(second ^ shown) > 4, "the tap on next did not bring line 2")
expect(len(left) < 10, "the dialogue panel is still up after the last line")
# The HUD's clock, white digits about (280, 20): hidden while the dialogue plays, back once it has closed.
def clock_pixels(px):
    return sum(1 for y in range(12, 30) for x in range(262, 300) if all(c >= 235 for c in px(x, y)))
hidden_clock, shown_clock = clock_pixels(dialogue), clock_pixels(closed)
print("clock pixels: during the dialogue %d, after it %d" % (hidden_clock, shown_clock))
expect(hidden_clock < 5, "the HUD's clock shows while the dialogue plays")
expect(shown_clock > 30, "the HUD's clock is not back after the dialogue")

# The stage's backdrop: the upper sky colour its scenery's prefab declares, at the top of the frame (UI y
# 312, clear of the HUD and the sun), and the sun's disc (1, 0.92, 0.55) and the mountains drawn over it.
scenery = {row["id"]: row["scene"] for row in csv.DictReader(open(content + "/tables/stages.csv"))}
declared = dict(re.findall(r'^use StageBackdrop(?:OverClear)? \d+ (\w+) "([0-9. ]+)"', open(content + "/battle/backdrops.txt").read(), re.M))
def sky(stage):
    return tuple(round(float(c) * 255) for c in declared["Backdrop" + scenery[stage]].split()[:3])
sun = (255, 235, 140)
mountains = (92, 102, 148)
for name, stage in (("dialogue", "102"), ("closed", "102"), ("forest", "111")):
    px = frame(name)
    top = sum(1 for y in range(1, 5) for x in range(415, 432) if near(px(x, y), sky(stage), 3))
    disc = sum(1 for y in range(30, 42) for x in range(454, 466) if near(px(x, y), sun, 12))
    peaks = sum(1 for y in range(20, 90) for x in range(180, 260) if near(px(x, y), mountains, 10))
    print("%s (stage %s, %s): %d of 68 sky pixels %s, sun %d of 144, mountains %d" % (name, stage, scenery[stage], top, sky(stage), disc, peaks))
    expect(top == 68, "%s: the top of the sky is not the %s backdrop's" % (name, scenery[stage]))
    expect(disc > 120 and peaks > 400, "%s: the backdrop covers the stage" % name)
expect(sky("102") != sky("111"), "the meadow's and the forest's skies are alike")
# A backdrop drawn over the clear (StageBackdropOverClear, no Horizon) leaves its lower tone to the backdrop
# camera's clear: the two must be one colour in the frame's bytes, or the sky below the upper tone turns.
clear = re.search(r"object 1582 Camera\n(?:    .*\n)*?    backgroundColor ([0-9. ]+)\n", open(content + "/battle/scene.txt").read())
expect(clear is not None, "no backdrop camera's clear colour in the data")
edged = re.findall(r'^use StageBackdropOverClear \d+ (\w+) "[0-9. ]+" "([0-9. ]+)" [0-9 ]+$', open(content + "/battle/backdrops.txt").read(), re.M)
expect("BackdropMeadow" in [n for n, _ in edged], "the meadow's backdrop is not drawn over the clear")
bytes_of = lambda text: tuple(round(float(c) * 255) for c in text.split()[:3])
for name, lower in edged:
    print("%s: lower tone %s, the backdrop camera's clear %s" % (name, bytes_of(lower), bytes_of(clear.group(1))))
    expect(bytes_of(lower) == bytes_of(clear.group(1)), "%s is drawn over a clear of another colour" % name)
# The forest's speaker portrait: the fill of the picture its speaker key names (content/battle/characters.txt),
# about (84, 235) as the meadow's is.
shape = re.search(r"Texture2D info\.forest\n\s+shape disc \d+ \d+ 0 \S+ ([0-9. ]+?) 1 ", open(content + "/battle/characters.txt").read())
expect(shape is not None, "no forest portrait in the data")
forest_fill = tuple(round(float(c) * 255) for c in shape.group(1).split())
forest = frame("forest")
forest_portrait = sum(1 for y in range(205, 266) for x in range(54, 115) if near(forest(x, y), forest_fill, 10))
print("forest portrait %s: %d pixels" % (forest_fill, forest_portrait))
expect(forest_portrait > 400, "the forest's speaker portrait is not drawn")

# The hint: its message's white pixels in the message's rows, on the plate's dark fill around it.
hint = frame("hint")
message = sum(1 for y in range(115, 136) for x in range(150, 420) if all(c >= 200 for c in hint(x, y)))
plate = sum(1 for y in range(135, 156) for x in range(160, 410) if max(hint(x, y)) < 90)
prefs = dict(l.rstrip("\n").split("\t")[1:] for l in open(sys.argv[2] + "/hint/home/Library/Preferences/com.vorna.player.defaults") if l.count("\t") == 2)
print("hint: message %d pixels, plate %d of 5250 dark, saved shown %s" % (message, plate, prefs.get("battle.StageHintShown")))
expect(message > 250, "the stage hint's message is not drawn")
expect(plate > 5000, "the stage hint has no plate under it")
expect(prefs.get("battle.StageHintShown") == "1", "the save does not record the hint shown")

# The hero's torso (20 x 28 pixels) in its columns: at the camera's place x 4.2 it is about column
# 284 - 32 x 4.2 = 149.6; at the pan's x -3 about 284 + 32 x 3 = 380, and 32 x (1.0 + 0.6) rows lower.
fill = (56, 107, 219)
def torso(px, centre_column):
    cells = [(x, y) for y in range(320) for x in range(int(centre_column) - 14, int(centre_column) + 15) if near(px(x, y), fill, 4)]
    return len(cells), (sum(y for _, y in cells) / len(cells) if cells else None)
before, panned = frame("before"), frame("panned")
b_count, b_row = torso(before, 149.6)
p_count, p_row = torso(panned, 380.0)
q_count, _ = torso(panned, 149.6)
print("torso pixels: before at column 150 %d (row %s); panned at column 380 %d (row %s), at column 150 %d"
      % (b_count, b_row, p_count, p_row, q_count))
expect(b_count > 150, "before the pan the hero is not where the camera's place puts it")
expect(p_count > 150, "during the pan the hero is not where the camera 3 units short of the focus puts it")
expect(q_count < 20, "during the pan the hero is still where the camera's place puts it")
expect(abs((p_row - b_row) - 32 * 1.6) < 4, "the pan's camera does not stand at height 1")
PYTHON
echo "CutInSession: the stage dialogue paged through its lines and closed; the pan put the camera at the focus"
