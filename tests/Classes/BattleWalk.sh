# Sourced by the battle sessions: `tap <id> <x> <y>` (a touch of two ticks at a point of the 568 x 320 screen)
# and $walk, the taps from the launch to the battle of stage 101: the title's START, the name and its OK, the
# loading screen's four tips and the menu scene's battle button.
tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
walk="launch active ticks:20 $(tap 1 259 182) ticks:260 $(tap 2 319 220) ticks:10 $(tap 3 234 232) ticks:120"
for tip in 1 2 3 4; do walk="$walk $(tap $((10 + tip)) 494 280) ticks:118"; done
walk="$walk ticks:120 $(tap 20 284 245)"
