#!/usr/bin/env bash
# A headless run ended by SIGTERM or SIGINT (Ctrl-C) as the user ends one, on the sample data: the title's
# language chosen ("English"), then ticks without end. Once the store has written the language on its own, the
# signal comes; the run must end as its terminate would: exit status 0, the back end's line naming the signal,
# the terminate ("-> applicationWillTerminate()"), the closing lines ("player: N frames run ...", "headless: N
# ticks ..."), and the save written at the quit: the trusted clock's baseline that only the quit stores
# ("brenzil.LastConnection", the virtual wall clock at the last tick: 2026-01-01T10:00:00Z and a second per 60
# ticks), beside the language. Before, the signal's default action ended the process with none of them.
# Usage: SignalledSession.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an OpenGL ES
# context.
set -u
player="$1" data="$2" work="$3"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@0.5 \
       VORNA_HEADLESS_DRAW_EVERY=4 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { echo "SignalledSession: $*"; exit 1; }
run=""
trap '[ -n "$run" ] && { kill -KILL "$run" 2>/dev/null; wait "$run" 2>/dev/null; }' EXIT

for signal in TERM INT; do
  bundle="$work/$signal/bundle" home="$work/$signal/home" log="$work/$signal/player.log"
  prefs="$home/Library/Preferences/com.vorna.player.defaults"
  mkdir -p "$bundle/Data" "$home" || exit 2
  cp -Rl "$data/." "$bundle/Data/" || exit 2
  # The title's language panel's "English" at tick 20 (FirstPlay.sh names its point), then ticks far past any
  # bound of this test.
  script="launch active ticks:20 touch:began:1:518:365 ticks:2 touch:ended:1:518:365 ticks:10000000"
  VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_SCRIPT="$script" "$player" >"$log" 2>&1 &
  run=$!
  # The store writes a change on its own 2 s of the virtual clock after it: the language in the save.
  waited=0
  until grep -qP '^s\tLanguage\tEnglish$' "$prefs" 2>/dev/null; do
    kill -0 "$run" 2>/dev/null || { tail -n 30 "$log"; fail "SIG$signal: the player ended before the signal"; }
    sleep 0.1; waited=$((waited + 1))
    [ "$waited" -lt 1500 ] || { tail -n 30 "$log"; fail "SIG$signal: the language was never saved"; }
  done
  grep -q "brenzil.LastConnection" "$prefs" && fail "SIG$signal: the save had the quit's clock baseline before the quit"
  kill -"$signal" "$run"
  # The terminate's work is bounded: 120 s is far more than it takes on a loaded machine.
  waited=0
  while kill -0 "$run" 2>/dev/null; do
    sleep 0.1; waited=$((waited + 1))
    [ "$waited" -lt 1200 ] || fail "SIG$signal: the player did not end within 120 s of the signal"
  done
  wait "$run"; status=$?; run=""
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log"; then
    echo "SignalledSession: no OpenGL ES context here: skipped"
    exit 77
  fi
  [ "$status" -eq 0 ] || { tail -n 30 "$log"; fail "SIG$signal: exit status $status"; }
  for line in "^headless: SIG$signal: the run ends as a terminate\$" '^-> applicationWillTerminate\(\)$' \
              '^player: [0-9]+ frames run, mean frame time [0-9.]+ ms$' '^headless: [0-9]+ ticks, [0-9]+ frames presented$'; do
    grep -qE -- "$line" "$log" || { tail -n 30 "$log"; fail "SIG$signal: no line $line"; }
  done
  ticks="$(sed -nE 's/^headless: ([0-9]+) ticks, .*/\1/p' "$log")"
  grep -qP '^s\tLanguage\tEnglish$' "$prefs" || fail "SIG$signal: the save lost the language"
  # The quit's baseline: the wall clock at the last tick, a second per 60 ticks from 2026-01-01T10:00:00Z.
  expected=$((1767261600 + ticks / 60))
  saved="$(sed -nE 's/^i\tbrenzil\.LastConnection\t([0-9]+)$/\1/p' "$prefs")"
  [ -n "$saved" ] || { cat "$prefs"; fail "SIG$signal: the save lacks the quit's clock baseline"; }
  [ "$saved" -ge $((expected - 1)) ] && [ "$saved" -le $((expected + 1)) ] ||
    fail "SIG$signal: the quit's clock baseline is $saved, not $expected (the wall clock after $ticks ticks)"
  echo "SignalledSession: SIG$signal after $ticks ticks: terminated, the save written at the quit ($saved)"
done
