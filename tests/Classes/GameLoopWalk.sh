# Sourced by the game-loop sessions (headless and windowed): the walks through the game's screens as taps on
# a 568 x 320 screen at one pixel a point (the UI 640 units high: a UI point (x, y) is the pixel
# (284 + x / 2, 160 - y / 2)), and the checks of a run's log. Each walk is a list of headless script steps.
#   $loop_title_to_hub  a first play: the title's START, the name and its OK, the loading screen's four tips;
#                       the menu loads with the fourth.
#   $loop_hub_story     the menu's story entrance (3.5 s) and its three lines tapped through on the dialogue
#                       box (UI (38, 150)), then its exit's 1.8 s.
#   $loop_hub_stages    the shop panel's STAGES button (UI (380, 40)), then the stage screen's start-up.
#   loop_stage_start <x> <y>  the tier list unfolded by its label (UI (-180, -250)), tier 1 picked, the stage
#                       button at pixel (x, y) tapped, and the ready panel's start button (UI (200, -240))
#                       tapped twice, the second time before the scene changes.
# loop_scenes <log> prints the scenes loaded, in order, once each; loop_faults <log> [line] prints the first
# unexpected line (but the whole line given) (a script exception, a missing text, a corrupted value) and fails if there is one. The
# taps and the fight ($fight) are the battle sessions' (BattleWalk.sh).
. "$(dirname "${BASH_SOURCE[0]}")/BattleWalk.sh"
loop_title_to_hub="launch active ticks:20 $(tap 1 259 182) ticks:260 $(tap 2 319 220) ticks:10 $(tap 3 234 232) ticks:120"
for tip in 1 2 3 4; do loop_title_to_hub="$loop_title_to_hub $(tap $((10 + tip)) 494 280) ticks:118"; done
loop_hub_story="ticks:120 ticks:120"
for line in 1 2 3; do loop_hub_story="$loop_hub_story $(tap $((20 + line)) 303 85) ticks:60"; done
loop_hub_story="$loop_hub_story ticks:180"
loop_hub_stages="$(tap 30 474 140) ticks:240"
# A returning player's title (START at UI (0, -120)) straight to the menu, and the menu's STORY button
# (UI (0, -60)) to the story dialog scene, its three lines tapped through (UI (268, -170)); its end loads the
# stage screen.
loop_title_return="launch active ticks:20 $(tap 1 284 220) ticks:400"
loop_story_scene="$(tap 20 284 190) ticks:240"
for line in 1 2 3; do loop_story_scene="$loop_story_scene $(tap $((30 + line)) 418 245) ticks:178"; done
loop_story_scene="$loop_story_scene ticks:240"
loop_stage_start() {
  echo "$(tap 40 196 283) ticks:30 $(tap 41 196 260) ticks:30 $(tap 42 "$1" "$2") ticks:60 $(tap 43 388 278) ticks:4 $(tap 44 390 276)"
}
loop_scenes() {
  grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' "$1" | uniq | sed 's/.*: //' | tr '\n' ' '
}
loop_faults() {
  local line text
  text="$(grep -vxF -- "${2:-}" "$1")"
  for line in "Exception" "No text for the key" "corrupted" "is not built yet" "is refused" "couldn't be loaded" \
              "Coroutine couldn't be started" "has no receiver"; do
    if grep -qF -- "$line" <<<"$text"; then grep -m3 -B2 -A6 -F -- "$line" <<<"$text"; echo "unexpected output: $line"; return 1; fi
  done
}
# A new player's first battle opens the tutorial guide about 3.4 s in: its boxes B (UI (0, -40)), D (UI
# (0, -55)) and E, F, G (UI (0, 0)) tapped in turn, a second after each shows; then the first skill slot's
# button (UI (200, -260)) once.
loop_guide="$(tap 60 284 180) ticks:100 $(tap 61 284 187) ticks:100 $(tap 62 284 160) ticks:100 $(tap 63 284 160) ticks:100"
loop_guide="$loop_guide $(tap 64 284 160) ticks:120 $(tap 65 384 290) ticks:20"
# The result panel after the clear (its count-ups done): the item slots' OK (the boss's drop is sellable, so OK
# stands at (160, -184) of the UI: the pixel (364, 252); the slots' window covers the exits and takes taps
# beside its buttons), the pick boxes that follow closed by their close button ((250, 150): (409, 85)), and the
# exit to the menu under the result panel, which has risen to y 100 ((-150, -185): the pixel (209, 252)).
loop_results_menu="ticks:180 $(tap 72 364 252) ticks:120 $(tap 73 409 85) ticks:60 $(tap 74 209 252) ticks:400"
