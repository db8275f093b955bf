#!/usr/bin/env bash
# The battle frame against the peer engine: the real player's battle of the sample data's first stage with
# the benchmark's load (BattleFrame.sh's sessions, BattleSession.sh: a save past the first-battle guide, so
# the clock runs, headless at 1136x640, every frame read back to memory and not presented) against the peer
# (Debian's godot3, run only as a program, GLES2, under one Xvfb) on GodotBattle/, a scene of the same counts
# and layers (the hero and ten enemies, ten shots, twenty damage popups, the backdrop's layers and a HUD of 31
# controls) drawn into an offscreen 1136x640 viewport, each of its frames read back to memory and not
# presented (its window is 64 x 64). Both on llvmpipe, with blending the same on both sides, pinned to CPUS
# (default "0,1": two cores). Wall time per frame; the sides alternate within every round (the engine first
# in the even rounds, the peer in the odd ones), RUNS rounds (default 5), medians, all in this one
# invocation. The pixel check: FrameCensus.py counts the slimes, bats, shots and popups of the last frame of
# either side from its pixels and both counts are printed beside the figures, with whether they agree. The
# last line is "battle frame ratio to the peer: <median>" (the median of the rounds' ratios; target <=
# 0.8). BASELINE=<an earlier build's player> times that one too in every round (on its own build's data
# folder where it has one, with this tree's benchmark data laid over it), for a before and after.
# The windowed figure (WINDOWED=0 leaves it out): both sides presenting each frame to a 1136x640 window of
# the same X server and taking it out once: the peer drawing into its window and presenting it, against the
# engine's headless frame plus what Platform/Host's SDL back end adds to it, timed apart in the same round
# (WindowPresent.py: the frame read into the window's own image in its byte order and shown, less the
# headless read-back the frame already holds).
# Usage: bash benchmarks/Player/BattleAgainstPeer.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bench_name=BattleAgainstPeer
cpus="${CPUS:-0,1}"
peer="$(command -v godot3 || true)"
[ -n "$peer" ] || { echo "BattleAgainstPeer: no godot3 (apt-get install godot3)"; exit 2; }
command -v Xvfb >/dev/null || { echo "BattleAgainstPeer: no Xvfb (apt-get install xvfb)"; exit 2; }
. "$here/BattleSession.sh"
runs="${RUNS:-5}"
xvfb_pid=""
cleanup() {
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
cp -R "$here/GodotBattle" "$work/peer"
Xvfb -displayfd 3 -screen 0 1136x640x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 100; ++i)); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "BattleAgainstPeer: the X server did not start"; exit 2; }
display=":$(cat "$work/display")"

# The peer's mean frame in nanoseconds over 300 frames after 60 warm-up frames.
peer_ns() {
  env HOME="$work/peer-home" DISPLAY="$display" PEER_FRAMES=300 PEER_READ_BACK=1 PEER_PNG="${PEER_PNG:-$work/peer.png}" \
    taskset -c "$cpus" "$peer" --path "$work/peer" -s battle.gd 2>"$work/peer.err" |
    sed -n 's/^peer: mean frame time \([0-9]*\) ns$/\1/p'
}
peer_windowed_ns() {
  env HOME="$work/peer-home" DISPLAY="$display" PEER_FRAMES=300 PEER_WINDOWED=1 \
    taskset -c "$cpus" "$peer" --path "$work/peer" -s battle.gd 2>"$work/peer.err" |
    sed -n 's/^peer: mean frame time \([0-9]*\) ns$/\1/p'
}
present_ns() {
  DISPLAY="$display" taskset -c "$cpus" python3 "$here/WindowPresent.py" | sed -n 's/^window present: \([0-9]*\) ns.*/\1/p'
}
engine_ns() {
  session taken VORNA_HEADLESS_PNG="${PNG:-$work/frame.png}" taskset -c "$cpus" >"$work/figures"
  read -r w _ <"$work/figures" || { echo "BattleAgainstPeer: no timed frames" >&2; exit 1; }
  echo "$w"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The earlier player's frames go to a file of their own, so PNG keeps this build's. It plays on its own
# build's data folder (beside it, Classes/../Data) where there is one: the game's managed code and its
# metadata are built together, and a player refuses another build's.
if [ -n "${BASELINE:-}" ]; then
  baseline_data="$(cd "$(dirname "$BASELINE")/.." && pwd)/Data"
  if [ -f "$baseline_data/Managed/Metadata/global-metadata.dat" ]; then
    make_bundle "$baseline_data" "$work/baseline-bundle"
    baseline_bundle="$work/baseline-bundle"
  else
    baseline_bundle="$bundle"
  fi
fi
baseline_ns() {
  local saved="$player" saved_bundle="$bundle"
  player="$BASELINE" bundle="$baseline_bundle"
  PNG="$work/baseline.png" engine_ns
  player="$saved" bundle="$saved_bundle"
}
mine="" theirs="" ratios="" before="" before_ratios="" presents="" windowed="" windowed_ratios=""
for ((i = 0; i < runs; ++i)); do
  if ((i % 2 == 0)); then e=$(engine_ns); p=$(peer_ns); else p=$(peer_ns); e=$(engine_ns); fi
  if [ -n "${BASELINE:-}" ]; then
    b=$(baseline_ns)
    before+="$b " before_ratios+="$(awk -v e="$b" -v p="$p" 'BEGIN { printf "%.3f", e / p }') "
  fi
  [ -n "$p" ] || { cat "$work/peer.err"; echo "BattleAgainstPeer: the peer gave no figure"; exit 1; }
  mine+="$e " theirs+="$p " ratios+="$(awk -v e="$e" -v p="$p" 'BEGIN { printf "%.3f", e / p }') "
  if [ "${WINDOWED:-1}" != 0 ]; then
    if ((i % 2 == 0)); then s=$(present_ns); w=$(peer_windowed_ns); else w=$(peer_windowed_ns); s=$(present_ns); fi
    [ -n "$s" ] && [ -n "$w" ] || { cat "$work/peer.err"; echo "BattleAgainstPeer: no windowed figure"; exit 1; }
    presents+="$s " windowed+="$w " windowed_ratios+="$(awk -v e="$e" -v s="$s" -v w="$w" 'BEGIN { printf "%.3f", (e + s) / w }') "
  fi
done
echo "BattleAgainstPeer: $runs rounds, sides alternating, CPUs $cpus, load $(cut -d' ' -f1-3 /proc/loadavg), LP_NUM_THREADS=${LP_NUM_THREADS:-unset}"
echo "engine frames (ns): $mine"
counted_engine="$(python3 "$here/FrameCensus.py" "${PNG:-$work/frame.png}" | sed 's/^[^:]*: //')"
counted_peer="$(python3 "$here/FrameCensus.py" "${PEER_PNG:-$work/peer.png}" | sed 's/^[^:]*: //')"
[ "$counted_engine" = "$counted_peer" ] && agree="the same counts" || agree="THE COUNTS DIFFER"
echo "pixel check (FrameCensus.py, each side's last frame): engine $counted_engine; peer $counted_peer ($agree)"
echo "peer frames (ns):   $theirs"
awk -v e="$(printf '%s\n' $mine | median)" -v p="$(printf '%s\n' $theirs | median)" 'BEGIN {
  printf "battle frame at 1136x640 on llvmpipe, read back: engine %.2f ms, peer (GLES2) %.2f ms (medians)\n", e / 1e6, p / 1e6
}'
if [ "${WINDOWED:-1}" != 0 ]; then
  echo "window adds (ns):   $presents"
  echo "peer windowed (ns): $windowed"
  awk -v e="$(printf '%s\n' $mine | median)" -v s="$(printf '%s\n' $presents | median)" -v w="$(printf '%s\n' $windowed | median)" -v r="$(printf '%s\n' $windowed_ratios | median)" 'BEGIN {
    printf "windowed battle frame: engine %.2f ms (its headless frame and the %.2f ms the window adds), peer presenting to its window %.2f ms (medians); ratio %.3f\n", (e + s) / 1e6, s / 1e6, w / 1e6, r
  }'
fi
if [ -n "${BASELINE:-}" ]; then
  echo "baseline frames (ns): $before"
  echo "baseline ($BASELINE) ratio to the peer: $(printf '%s\n' $before_ratios | median)"
fi
echo "battle frame ratio to the peer: $(printf '%s\n' $ratios | median)"
