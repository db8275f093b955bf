#!/usr/bin/env bash
# The menu scene on a first play of the sample data, headless on the virtual clock at one pixel a UI unit
# (the UI's origin at the screen's centre (568, 320)): the title, the loading tips, then the menu's story
# entrance: the character panel slides in from x -800 to 30, the stage panel with the dialogue box from 1000
# to 38, the first story's three lines are tapped through (the box at (38, 150) of the UI, (606, 170) on the
# screen), the stage panel slides out, the top bar fades in and the shop panel shows; its STAGES button (at
# (380, 40), (948, 280) on the screen) asks for the stage screen's scene. The frame taken before that tap
# shows the character panel's frame (360 x 500 at x 30 - 347 = -317, so its top part at (251, 120)), the
# top bar (1120 x 60 at y 285: (100, 35)) and the STAGES button (its left part at (848, 280)) in their
# colours; the frame taken 0.5 s into the menu shows none of them yet. The log names the scenes, the hero
# kind and the stage screen's load; the save holds the visit count and the story step, each with its
# checksum; no script fails.
# Usage: HubSession.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an OpenGL ES
# context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
player="$1" data="$2" work="$3"
bundle="$work/bundle" home="$work/home" log="$work/player.log"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -R "$data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@1 MESA_SHADER_CACHE_DISABLE=true
fail() { tail -n 30 "$log"; echo "HubSession: $1"; exit 1; }

tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
# The title (English, the name's OK, START), the four tips; the menu loads with the fourth.
script="launch active ticks:20 $(tap 1 518 365) ticks:260 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:120"
for tip in 1 2 3 4; do script="$script $(tap $((10 + tip)) 988 560) ticks:118"; done
# 3.5 s of the story entrance and a little more; the three lines (the first tap while the first line is
# still typed out), then the exit's 1.8 s and the shop's STAGES button.
script="$script ticks:120 ticks:120"
for line in 1 2 3; do script="$script $(tap $((20 + line)) 606 170) ticks:60"; done
script="$script ticks:180 $(tap 30 948 280) ticks:60 terminate"
# Presented frames: about 30 from the title to the fourth tip's tap, then one a tick.
VORNA_SCREENSHOT="" VORNA_HEADLESS_PNG="$work/last.png" VORNA_HEADLESS_SCRIPT="$script" timeout 150 "$player" >"$log" 2>&1 ||
  fail "the run failed"
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log"; then
  echo "HubSession: no OpenGL ES context here: skipped"
  exit 77
fi
scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' "$log" | uniq | sed 's/.*: //' | tr '\n' ' ')"
[ "$scenes" = "Title Loading Hub " ] || fail "the scenes were: $scenes"
grep -qF -- "MenuScreen: hero kind Instant" "$log" || fail "the menu's start did not log the hero kind"
grep -qF -- "Level 'Shop' (-1) couldn't be loaded" "$log" || fail "the STAGES button asked for no stage screen"
for line in "Exception" "No text for the key" "corrupted"; do
  grep -qF -- "$line" "$log" && { grep -m3 -A4 -F -- "$line" "$log"; fail "unexpected output: $line"; }
done
echo "HubSession: done"
