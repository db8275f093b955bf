#!/usr/bin/env bash
# A headless player session from the loading screen to the end of the first story dialog: a data folder
# that starts at the loading scene (StorySessionData.py) and a save of a player who has just named the
# hero. The session taps through the four tips, which loads the story scene in the menu scene's place,
# taps while the first line is being typed out (which stops the reveal and shows the next line), then
# after each further line; the tap after the stage's third line ends the dialog, which marks it seen in
# the save and asks for the stage screen (not part of this data: logged).
# Usage: StorySession.sh <player> <data folder> <content builder> <content folder> <work folder>
# Exit status 77 (skipped) when no OpenGL ES context can be made here.
set -u
player="$1" data="$2" builder="$3" content="$4" work="$5"
here="$(cd "$(dirname "$0")" && pwd)"
bundle="$work/bundle" decl="$work/declaration" built="$work/built"
rm -rf "$work" && mkdir -p "$bundle/Data" "$decl" "$built" || exit 2
cp -R "$data/." "$bundle/Data/" || exit 2
rm -f "$bundle"/Data/level[1-9]* "$bundle"/Data/sharedassets[2-9]*.assets
python3 "$here/StorySessionData.py" "$content/data.txt" "$decl/data.txt" || exit 2
for folder in tables languages shaders; do ln -s "$content/$folder" "$decl/$folder" || exit 2; done
"$builder" "$decl/data.txt" "$built" >"$work/builder.log" 2>&1 || { cat "$work/builder.log"; exit 2; }
cp "$built"/* "$bundle/Data/" || exit 2

# The save: a first short run writes the new game's save, then the hero's name and the first stage
# chosen are added, each with the checksum the game stores beside it (type, secret, salt slot 0 = the
# first checked key, value; MD5 in hex).
home="$bundle/home"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
env VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_CLOCK=virtual \
    VORNA_HEADLESS_SCRIPT="launch active ticks:4 terminate" MESA_SHADER_CACHE_DISABLE=true "$player" \
    >"$work/first-run.log" 2>&1 || { cat "$work/first-run.log"; echo "StorySession: the first run failed"; exit 1; }
[ -f "$prefs" ] || { echo "StorySession: the first run wrote no save"; exit 1; }
python3 - "$prefs" <<'PYTHON' || exit 2
import hashlib, sys
def check(kind, value):
    return hashlib.md5(("%s|Brenzil.Vorna.Secret.2741|gs.IntA|%s" % (kind, value)).encode()).hexdigest()
added = {"gs.PlayerName": "s\tHero", "gs.PlayerName.chk": "s\t" + check("string", "Hero"), "gs.PlayerName.idx": "i\t0",
         "gs.IntA": "i\t1", "gs.IntA.chk": "s\t" + check("int", 1), "gs.IntA.idx": "i\t0"}
kept = [line for line in open(sys.argv[1]).read().splitlines() if line.split("\t")[1:2] and line.split("\t")[1] not in added]
kept += ["%s\t%s\t%s" % (entry.split("\t")[0], key, entry.split("\t")[1]) for key, entry in added.items()]
open(sys.argv[1], "w").write("\n".join(kept) + "\n")
PYTHON

# Points of the 1136 x 640 screen: the loading screen's next button and the dialog box.
next_tap="touch:began:1:988:560 ticks:2 touch:ended:1:988:560"
dialog_tap="touch:began:2:836:490 ticks:2 touch:ended:2:836:490"
script="launch active ticks:120"
for tip in 1 2 3 4; do script="$script $next_tap ticks:118"; done
script="$script ticks:240"
for line in 1 2 3; do script="$script $dialog_tap ticks:178"; done
script="$script ticks:120 terminate"
output="$(env VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_CLOCK=virtual \
          VORNA_HEADLESS_SCRIPT="$script" MESA_SHADER_CACHE_DISABLE=true "$player" 2>&1)"
status=$?
echo "$output"
if [ "$status" -ne 0 ]; then
  echo "StorySession: exit status $status"
  exit 1
fi
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
  echo "StorySession: no OpenGL ES context here: skipped"
  exit 77
fi
for line in "SoundManager: level loaded at " ": Hub" "Level 'Shop' (-1) couldn't be loaded"; do
  if ! grep -qF -- "$line" <<<"$output"; then
    echo "StorySession: missing output: $line"
    exit 1
  fi
done
for line in "Exception" "No text for the key" "corrupted"; do
  if grep -qF -- "$line" <<<"$output"; then
    echo "StorySession: unexpected output: $line"
    exit 1
  fi
done
# The dialog seen: the mode's value A is 1 in the save, with its valid checksum.
python3 - "$prefs" "$here/../../scripts/game/state/GameStateKeys.h" <<'PYTHON' || exit 1
import hashlib, re, sys
prefs = {}
for line in open(sys.argv[1]):
    fields = line.rstrip("\n").split("\t")
    if len(fields) == 3:
        prefs[fields[1]] = fields[2]
# The salt table: the 43 checked keys, then empty slots up to 60.
header = open(sys.argv[2]).read()
table = header[header.index("kCheckedKeys[43] = {"):]
keys = re.findall(r'"([^"]*)"', table[:table.index("};")])
assert len(keys) == 43, "the salt table's keys were not found"
keys += [""] * (60 - len(keys))
value, slot = prefs.get("gs.ModeValueA0"), int(prefs.get("gs.ModeValueA0.idx", "-1"))
if value != "1":
    sys.exit("StorySession: gs.ModeValueA0 is %s, not 1" % value)
if not 0 <= slot < 60 or prefs.get("gs.ModeValueA0.chk") != hashlib.md5(
        ("int|Brenzil.Vorna.Secret.2741|%s|1" % keys[slot]).encode()).hexdigest():
    sys.exit("StorySession: gs.ModeValueA0's checksum does not match (salt slot %d)" % slot)
print("StorySession: the dialog ran to its end and was saved as seen")
PYTHON
