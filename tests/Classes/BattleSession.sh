#!/usr/bin/env bash
# A battle on the sample data by scripted taps (virtual clock, 568 x 320 at one pixel a point): the title,
# the loading screen's tips and the menu scene's battle button (BattleFrames.sh's walk), then the battle.
# Stage 101's wave row (content/tables/waves.csv, key 1011) has two waves; the sample enemy table's model
# paths name pictures, not enemy prefabs, so neither wave has an enemy that can spawn: each is passed by with
# its log line, in order, and the last one passed by clears the stage. The save is read back after the run.
#   clear:  15 s of the battle: both waves passed by, the clear, the next stage (102) opened in the save.
#   pause:  the HUD's pause button (60 x 60 UI units at (520, 280): (544, 20) on the screen) half a second
#           in, then 10 s: time stands, no wave passes, the stage stays as it was (101) and the opening does
#           not reach its hand-over (no battle counted as started).
#   resume: the pause, 5 s, the pause panel's resume button ((-120, 0): (224, 160)), then 15 s: the waves
#           and the clear as in "clear".
#   quit:   the pause, 5 s, the pause panel's quit button ((120, 0): (344, 160)): the menu scene loads, no wave
#           passed, the stage as it was.
#   app-pause: the application resigns a third of a second into the battle and becomes active again half a
#           second later: the battle goes on as in "clear", with no script error.
# Usage: BattleSession.sh <player> <data folder> <work folder> <case>. Exit status 77 (skipped) without an
# OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" work="$3" case="$4"
bundle="$work/bundle" home="$work/home"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -R "$data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 MESA_SHADER_CACHE_DISABLE=true

tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
script="launch active ticks:20 $(tap 1 259 182) ticks:260 $(tap 2 319 220) ticks:10 $(tap 3 234 232) ticks:120"
for tip in 1 2 3 4; do script="$script $(tap $((10 + tip)) 494 280) ticks:118"; done
script="$script ticks:120 $(tap 20 284 245)"
pause="ticks:30 $(tap 30 544 20)"
case "$case" in
  clear) script="$script ticks:900"; waves_expected="1 2 " scenes_expected="Title Loading Hub Battle " stage=101 unlocked=102 started=1 ;;
  pause) script="$script $pause ticks:600"; waves_expected="" scenes_expected="Title Loading Hub Battle " stage=101 unlocked=101 started=none ;;
  resume) script="$script $pause ticks:300 $(tap 31 224 160) ticks:900"; waves_expected="1 2 " scenes_expected="Title Loading Hub Battle " stage=101 unlocked=102 started=1 ;;
  quit) script="$script $pause ticks:300 $(tap 31 344 160) ticks:300"; waves_expected="" scenes_expected="Title Loading Hub Battle Hub " stage=101 unlocked=101 started=none ;;
  app-pause) script="$script ticks:20 resign ticks:30 active ticks:900"; waves_expected="1 2 " scenes_expected="Title Loading Hub Battle " stage=101 unlocked=102 started=1 ;;
  *) echo "BattleSession: unknown case $case"; exit 2 ;;
esac
script="$script terminate"
output="$(VORNA_HEADLESS_SCRIPT="$script" "$player" 2>&1)"
status=$?
echo "$output" | grep -E "^(SoundManager: level loaded|StageDirector:|Game Center:|headless:|player:)"
[ "$status" -eq 0 ] || { echo "$output"; echo "BattleSession: exit status $status"; exit 1; }
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
  echo "BattleSession: no OpenGL ES context here: skipped"
  exit 77
fi
scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' <<<"$output" | uniq | sed 's/.*: //' | tr '\n' ' ')"
[ "$scenes" = "$scenes_expected" ] || { echo "BattleSession: scenes were: $scenes"; exit 1; }
if [ "$case" = app-pause ]; then
  [ "$(grep -c -- '-> applicationWillResignActive()' <<<"$output")" -eq 1 ] || { echo "BattleSession: not one pause"; exit 1; }
fi
for line in "Exception" "corrupted"; do
  if grep -qF -- "$line" <<<"$output"; then echo "BattleSession: unexpected output: $line"; exit 1; fi
done
# The waves in order, each passed by once, then the clear of stage 101 (its achievement report); none of
# either while the battle stands paused or after it was left.
waves="$(grep -oE '^StageDirector: wave [0-9]+ has no enemy that can spawn; skipped$' <<<"$output" | sed 's/StageDirector: wave \([0-9]*\).*/\1/' | tr '\n' ' ')"
[ "$waves" = "$waves_expected" ] || { echo "BattleSession: the waves passed by were: '$waves', not '$waves_expected'"; exit 1; }
if [ -n "$waves_expected" ]; then
  after="$(sed -n '/^StageDirector: wave 2 has no enemy/,$p' <<<"$output")"
  grep -qxF -- "Game Center: stage achievement at 101" <<<"$after" || { echo "BattleSession: the stage did not clear after its last wave"; exit 1; }
elif grep -qF -- "Game Center: stage achievement" <<<"$output"; then
  echo "BattleSession: the stage cleared though no wave passed"; exit 1
fi

python3 - "$prefs" "$here/../../scripts/game/state/GameStateKeys.h" "$stage" "$unlocked" "$started" <<'PYTHON' || exit 1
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
# The started battles count grows at the opening's hand-over, which a pause half a second in holds off.
started = prefs.get("battle.BattlesStarted", "none")
if started != sys.argv[5]:
    sys.exit("BattleSession: battle.BattlesStarted is %s, not %s" % (started, sys.argv[5]))
for key, expected in (("gs.Unlocked0", sys.argv[4]), ("gs.Current0", sys.argv[3])):
    value, slot = prefs.get(key), int(prefs.get(key + ".idx", "-1"))
    if value != expected:
        sys.exit("BattleSession: %s is %s, not %s" % (key, value, expected))
    if not 0 <= slot < 60 or prefs.get(key + ".chk") != hashlib.md5(
            ("int|Brenzil.Vorna.Secret.2741|%s|%s" % (keys[slot], expected)).encode()).hexdigest():
        sys.exit("BattleSession: %s's checksum does not match (salt slot %d)" % (key, slot))
PYTHON
echo "BattleSession ($case): the waves, the scenes and the save's stages as expected"
