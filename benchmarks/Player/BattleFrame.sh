#!/usr/bin/env bash
# The battle frame: the real player, headless at 1136x640 (568 x 320 points at two pixels a point), walked by
# scripted taps from the title to the battle of the sample data's first stage (tests/Classes/BattleWalk.sh's
# walk) on a save past the first-battle guide (which would hold the clock and the waves), where the
# benchmark's load (battle/: the component BattleFrameLoad,
# scripts/game/battle/BattleFrameLoad.decl, added to the battle scene) puts ten enemies of its own in place
# of the wave's, ten shots flying ahead of the hero and about twenty damage popups on screen. The frames of TICKS ticks
# (default 600, 10 s of the virtual clock; the game runs a frame every second tick) after the load is in
# place are timed by the player itself (VORNA_PLAYER_TIMED_FROM): the whole frame's wall time on llvmpipe,
# the main thread's CPU time, which is the engine and scripts (with the driver's own work on the main thread:
# state, vertex set-up and binning) and leaves out the waits for the rasteriser's threads, and the process's
# CPU time. Medians of RUNS rounds (default 3). PNG=<file> keeps the last frame read back. (The recording
# device, which draws nothing, cannot stand in for the engine alone: the title's taps find no drawn buttons
# there.)
# Usage: [taskset -c 0,1] bash benchmarks/Player/BattleFrame.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
. "$here/BattleSession.sh"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Two kinds of session a round: the player's own presents (nothing takes the pixels; the rasteriser's threads
# then draw little of the frames, as the process's CPU shows, so this is a lower bound), and every frame read
# back to memory (each frame drawn to the end before the next starts: the whole frame; PNG keeps the last
# such frame when set).
declare -A wall cpu proc
for ((i = 0; i < runs; ++i)); do
  for kind in presented taken; do
    if [ "$kind" = taken ]; then shot=(VORNA_HEADLESS_PNG="${PNG:-$work/frame.png}"); else shot=(); fi
    session "$kind" "${shot[@]}" >"$work/figures"
    read -r w c p <"$work/figures" || { echo "BattleFrame: no timed frames ($kind)"; exit 1; }
    wall[$kind]+="$w " cpu[$kind]+="$c " proc[$kind]+="$p "
  done
done
m() { printf '%s\n' $1 | median; }
cpus=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //')
echo "BattleFrame: $runs rounds of $ticks ticks, CPUs $cpus, load $(cut -d' ' -f1-3 /proc/loadavg), LP_NUM_THREADS=${LP_NUM_THREADS:-unset}"
grep -E '^(BattleFrameLoad|headless):' "$work/presented.txt" | head -3
for kind in presented taken; do
  awk -v kind="$kind" -v w="$(m "${wall[$kind]}")" -v c="$(m "${cpu[$kind]}")" -v p="$(m "${proc[$kind]}")" 'BEGIN {
    label = kind == "taken" ? "every frame read back (drawn)" : "the player presenting (a lower bound)"
    printf "battle frame at 1136x640 on llvmpipe, %s: whole frame %.2f ms (target <= 16.7 ms); engine and scripts (main thread CPU) %.2f ms (target <= 5 ms); process CPU %.2f ms\n", label, w / 1e6, c / 1e6, p / 1e6
  }'
done
