#!/usr/bin/env bash
# The results' free bonus box kept by a process killed just after its pick: stage 101 played by the auto mode
# on the sample data (a new game past the battle's tutorial, the save's auto mode on), each step decided from the
# game's widget dump (the save's "test.ScreenProbe"): the item slots' OK once it shows, then the pick panel's
# free box 1 ("Gold x500"); a third of a second later the process is killed (SIGKILL: nothing written at its
# end). The save on disk must hold the result's gold (the result panel's "GOLD N" in the dump) with the box's
# 500 on it: the box greys and "The reward is yours!" shows at the tap, and a save left to the store's own
# write two seconds on lost the reward, which the results never offer again.
# Usage: PickSavedSession.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an OpenGL ES
# context.
set -u
player="$1" data="$2" work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
bundle="$work/bundle" home="$work/home"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$(dirname "$prefs")" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
printf 'i\tbattle.TutorialDone\t1\ni\tbattle.AutoBattle\t1\ni\ttest.ScreenProbe\t1\n' > "$prefs" || exit 2
. "$here/BattleWalk.sh"
# The 568 x 320 screen shows the UI's 640 units at half a pixel a unit: the item slots' OK (at (728, 504) of the
# 1136 x 640 layout) at (364, 252), the pick panel's box 1 (a 200-unit frame at (328, 320)) at (164, 160).
shown() { echo "await:$1:%09BattleUI%2F$2%09"; }
script="$walk $(shown 12000 ResultPanel%2FItemSlots%2FOkButton) ticks:60 $(tap 30 364 252)"
script="$script $(shown 1200 PickBoxPanel%2FBox1%2FFrame) ticks:60 $(tap 31 164 160) ticks:20 kill"
output="$(env VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
  VORNA_HEADLESS_SCREEN=568x320@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" \
  VORNA_HEADLESS_SCRIPT="$script" python3 "$here/PlayAwaiting.py" "$player" 2>&1)"
status=$?
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
  echo "$output" | tail -20
  echo "PickSavedSession: no OpenGL ES context here: skipped"
  exit 77
fi
grep -v '^ScreenProbe' <<<"$output" | grep -v '^headless: feed line' | tail -30
# The kill's status (137), not a failed await (3).
[ "$status" -eq 137 ] || { echo "PickSavedSession: the run ended with status $status before the kill"; exit 1; }
gold="$(grep -oP '^ScreenProbe\tW\tL\tBattleUI/ResultPanel\t.*\tBattleUI/ResultPanel/Gold\t.*\tGOLD \K[0-9,]+$' <<<"$output" | tail -1 | tr -d ,)"
[ -n "$gold" ] || { echo "PickSavedSession: the result panel's gold was not in the dump"; exit 1; }
saved="$(grep -oP '^i\tgs\.Gold0\t\K[0-9]+$' "$prefs")"
expected=$((gold + 500))
[ "$saved" = "$expected" ] ||
  { echo "PickSavedSession: the save holds gold ${saved:-none} after the kill; the result's $gold and the box's 500 make $expected"; exit 1; }
echo "PickSavedSession: the free box's 500 gold is on disk after a kill a third of a second after its pick ($gold + 500 = $saved)"
