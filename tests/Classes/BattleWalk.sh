# The scripted taps from the title to the battle of stage 101 (sourced by BattleSession.sh and
# HealthSession.sh; 568 x 320 at one pixel a point): the title's start, the loading screen's four tips and
# the menu scene's battle button. tap <id> <x> <y> is one touch of two ticks.
tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
walk="launch active ticks:20 $(tap 1 259 182) ticks:260 $(tap 2 319 220) ticks:10 $(tap 3 234 232) ticks:120"
for tip in 1 2 3 4; do walk="$walk $(tap $((10 + tip)) 494 280) ticks:118"; done
walk="$walk ticks:120 $(tap 20 284 245)"
