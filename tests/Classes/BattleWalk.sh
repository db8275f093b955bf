# Sourced by the battle sessions: `tap <id> <x> <y>` (a touch of two ticks at a point of the 568 x 320 screen)
# and $walk, the taps from the launch to the battle of stage 101: the title's START, the name and its OK, the
# loading screen's four tips and the menu scene's battle button.
tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
walk="launch active ticks:20 $(tap 1 259 182) ticks:260 $(tap 2 319 220) ticks:10 $(tap 3 234 232) ticks:120"
for tip in 1 2 3 4; do walk="$walk $(tap $((10 + tip)) 494 280) ticks:118"; done
walk="$walk ticks:120 $(tap 20 284 245)"
# `press <id> <x> <y>`: a press of three frames (the melee hero strikes on the attack button's hold, the frame
# after the press); the attack button stands at (519, 275), the joystick's base at (44, 275).
press() { echo "touch:began:$1:$2:$3 ticks:6 touch:ended:$1:$2:$3"; }
# $fight, stage 101's fight on a hero striking 250 a blow: the hero advances in short runs (`fight_burst <dx>
# <ticks>`: the knob dragged dx points and held), each followed by three strikes, while the first wave's
# enemies come to it; at the brute it turns about between strikes; then it advances into the second section,
# whose gate opens once the wave is down, to its right edge; from there it runs back to the boss, strikes it
# and runs back to the edge again (the edge holds the hero, so each visit starts from the same place).
# The fight is a few thousand events: it is appended to $fight in place (no command substitution, each of which
# costs the shell a fork, about 0.8 s of CPU in all for every session sourcing this file).
fight=""
fight_burst() { local x0=$(( $1 > 0 ? 44 : 74 )); fight+=" touch:began:1:$x0:275 ticks:2 touch:moved:1:$(( x0 + $1 / 2 )):275 ticks:2 touch:moved:1:$(( x0 + $1 )):275 ticks:$2 touch:ended:1:$(( x0 + $1 )):275 ticks:4"; }
fight_strikes() { local j; for j in 1 2 3; do fight+=" touch:began:$((2 + j % 4)):519:275 ticks:6 touch:ended:$((2 + j % 4)):519:275 ticks:12"; done; }
fight_advance() { local k; for ((k = 1; k <= $1; k++)); do fight_burst 60 14; fight_strikes; done; }
fight_turns() { local k; for ((k = 1; k <= $1; k++)); do if [ $((k % 2)) -eq 1 ]; then fight_burst -60 12; else fight_burst 60 12; fi; fight_strikes; done; }
fight_visits() { local k; for ((k = 1; k <= $1; k++)); do fight_burst -60 36; fight+=" ticks:10"; fight_strikes; fight+=" ticks:40"; fight_burst 60 70; fight+=" ticks:10"; done; }
fight_advance 48; fight_turns 12; fight_advance 40; fight_visits 40
fight="${fight# }"
