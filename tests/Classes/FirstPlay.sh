#!/usr/bin/env bash
# A first play on the sample data, headless, by scripted taps at points of the 1136 x 640 screen (the UI is
# 640 units high, so one unit is one point, from the centre), each tap off its button's centre: on the
# title the language button "English", the name panel's OK and START, which loads the loading screen; its
# next-tip button through the four tips, after which it loads the menu scene "Hub"; there the story button,
# which loads the story dialog; then the dialog box after each of the stage's three lines; the tap after the
# last one ends the dialog, marks it seen in the save and loads the stage screen's scene "Shop". A second run on the same save finds the language, the name and the menu visit and
# takes START straight to the menu scene.
# Usage: FirstPlay.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an OpenGL ES
# context.
set -u
player="$1" data="$2" work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
bundle="$work/bundle" home="$work/home"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
# Half a pixel a point: the walk is about taps and scenes, and the full-size frames (two pixels a point) are the
# png case's; software rendering costs about as much as the frames have pixels.
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@0.5 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
# The hub's story is told to its end before the hub is tapped (FirstVisit.sh; PlayAwaiting.py runs the player).
. "$here/FirstVisit.sh"
# The title: "English" (240 x 64 at (-150, -20)) at (-50, -45); once the title shows (3.5 s), the name
# panel's OK (180 x 56 at (0, -100)) at (70, -120) and START (240 x 64 at (0, -120)) at (-100, -145).
script="launch active ticks:20 $(tap 1 518 365) ticks:260 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:120"
# The loading screen: its next-tip button (120 x 64 at (420, -240)) at (420, -240), once per tip after
# the tip has faded in; the last tap ends the tips, and the screen fades out and loads the menu scene.
for tip in 1 2 3 4; do script="$script $(tap $((10 + tip)) 988 560) ticks:118"; done
# The menu scene: the story button (280 x 72 at (0, -60)) at (40, -75).
script="$script $(first_visit_story 25) $(tap 20 608 395) ticks:240"
# The story dialog: the dialog box's advance button (at (268, -170)); the first tap comes while the first
# line is still being typed out, which shows it whole; then one tap after each further line.
for line in 1 2 3; do script="$script $(tap $((30 + line)) 836 490) ticks:178"; done
script="$script ticks:120 terminate"

output="$(VORNA_HEADLESS_SCRIPT="$script" python3 "$here/PlayAwaiting.py" "$player" 2>&1)"
status=$?
echo "$output"
[ "$status" -eq 0 ] || { echo "FirstPlay: exit status $status"; exit 1; }
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
  echo "FirstPlay: no OpenGL ES context here: skipped"
  exit 77
fi
# The scenes in their order, each named by the sound manager (kept across loads) as it sees it loaded.
scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' <<<"$output" | uniq | sed 's/.*: //' | tr '\n' ' ')"
[ "$scenes" = "Title Loading Hub Story Shop " ] || { echo "FirstPlay: the scenes were: $scenes (the dialog's end loads the stage screen)"; exit 1; }
for line in "Exception" "No text for the key" "corrupted"; do
  if grep -qF -- "$line" <<<"$output"; then echo "FirstPlay: unexpected output: $line"; exit 1; fi
done

# The save: the language and the name plainly, the menu visit count and the story step each with the
# checksum the game stores beside it (MD5 in hex of type, secret, the salt of the key's slot and value;
# the salt table is the 43 checked keys, then empty slots up to 60).
python3 - "$prefs" "$here/../../scripts/game/state/GameStateKeys.h" <<'PYTHON' || exit 1
import hashlib, re, sys
prefs = {}
for line in open(sys.argv[1]):
    fields = line.rstrip("\n").split("\t")
    if len(fields) == 3:
        prefs[fields[1]] = fields[2]
header = open(sys.argv[2]).read()
table = header[header.index("kCheckedKeys[43] = {"):]
keys = re.findall(r'"([^"]*)"', table[:table.index("};")])
assert len(keys) == 43, "the salt table's keys were not found"
keys += [""] * (60 - len(keys))
for key, expected in (("Language", "English"), ("gs.PlayerName", "Player")):
    if prefs.get(key) != expected:
        sys.exit("FirstPlay: %s is %s, not %s" % (key, prefs.get(key), expected))
for key in ("gs.IntA", "gs.ModeValueA0"):
    value, slot = prefs.get(key), int(prefs.get(key + ".idx", "-1"))
    if value != "1":
        sys.exit("FirstPlay: %s is %s, not 1" % (key, value))
    if not 0 <= slot < 60 or prefs.get(key + ".chk") != hashlib.md5(
            ("int|Brenzil.Vorna.Secret.2741|%s|1" % keys[slot]).encode()).hexdigest():
        sys.exit("FirstPlay: %s's checksum does not match (salt slot %d)" % (key, slot))
PYTHON

# After a restart the saved language skips the language panel; after one menu visit the title holds its
# notice for 5 s before it shows (3.5 s more), and START goes to the menu scene: the first play is over.
again="$(VORNA_HEADLESS_SCRIPT="launch active ticks:600 $(tap 40 468 465) ticks:60 terminate" python3 "$here/PlayAwaiting.py" "$player" 2>&1)" ||
  { echo "$again"; echo "FirstPlay: the second run failed"; exit 1; }
scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' <<<"$again" | uniq | sed 's/.*: //' | tr '\n' ' ')"
[ "$scenes" = "Title Hub " ] || { echo "$again"; echo "FirstPlay: after the restart the scenes were: $scenes"; exit 1; }
echo "FirstPlay: title, loading screen, menu and story dialog in one session; the save read back after a restart"
