#!/usr/bin/env bash
# The AI hero taking the player's hero's strikes in the player's battle on the sample data (virtual clock,
# 568 x 320 at one pixel a point): the hero's drive (content/demos/hero.txt, VORNA_FIRST_LEVEL=DemoHeroDrive)
# with the saved preference "demo.VersusHits" hands over to the hits drive
# (scripts/demos/Hero/VersusHitsDriveBodies.cpp), which saves versus mode and the opponent's values (250
# hit points, defence 400: a reduction of 3 %, level 7, no skills; the player's battle attack 120, a hit of
# 120 x 0.25 = 30, and a critical chance of 10 %) before the battle loads, stands the AI
# hero 1.5 in front of the player's hero and presses the attack every 0.4 s, logging "VersusHits: ..." lines.
# Checked: the AI hero stands on the enemies' layer, which the hero's strikes meet; the gauge starts
# "250 / 250" with a full bar; every hit takes the player's hit less 3 % (a
# critical 1.2 times the hit, less 3 %), each logged with the gauge's text and bar; the hit points end at 0
# ("0 / 250", bar 0) and the opponent-defeated message reaches the battle manager once
# ("VersusEndProbe: PlayBoutWon"); after the defeat no hit lands.
# Usage: VersusHitsSession.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an
# OpenGL ES context.
set -u
player="$1" data="$2" work="$3"
bundle="$work/bundle" home="$work/home"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$(dirname "$prefs")" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
printf 'i\tbattle.HeroKind\t0\ni\tdemo.VersusHits\t1\n' > "$prefs"
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 \
       VORNA_HEADLESS_SCREEN=568x320@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" VORNA_FIRST_LEVEL=DemoHeroDrive
output="$(VORNA_HEADLESS_SCRIPT="launch active ticks:1600 terminate" timeout 200 "$player" 2>&1)"
status=$?
echo "$output" | grep -E "^(VersusHits:|VersusEndProbe:|headless:|player:)"
[ "$status" -eq 0 ] || { echo "$output" | tail -n 40; echo "VersusHitsSession: exit status $status"; exit 1; }
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
  echo "VersusHitsSession: no OpenGL ES context here: skipped"
  exit 77
fi
if grep -qF -- "Exception" <<<"$output"; then
  grep -m3 -A8 -F Exception <<<"$output"; echo "VersusHitsSession: a script failed"; exit 1
fi
grep -E '^(VersusHits|VersusEndProbe): ' <<<"$output" > "$work/log.txt"
python3 - "$work/log.txt" <<'PYTHON' || exit 1
import re, sys
lines = [l.rstrip("\n") for l in open(sys.argv[1])]
def fail(why):
    print("VersusHitsSession:", why); print("\n".join(lines)); sys.exit(1)
def matches(pattern):
    return [m for m in (re.fullmatch(pattern, l) for l in lines) if m]
if len(matches(r"VersusHits: the AI hero on the layer Enemy")) != 1: fail("the AI hero is not on the enemies' layer, which the hero's strikes meet")
start = matches(r"VersusHits: the AI hero's health: hp 250, gauge '250 / 250', bar 1\.000, a hit (\d+), critical chance 100, reduction 0\.030")
if len(start) != 1: fail("the gauge did not start full at 250")
hit = int(start[0].group(1))
if hit != 30: fail("the player's hit is %d, not 30" % hit)
plain = hit - int(hit * 0.03)
crit = int(hit * 1.2); crit -= int(crit * 0.03)
hp = 250
hits = matches(r"VersusHits: hit: (\d+) taken, hp (\d+), gauge '(\d+) / 250', bar ([0-9.]+), last HeroStrike( critical)?")
if not hits: fail("no hit landed")
for m in hits:
    taken, left, shown, bar = int(m.group(1)), int(m.group(2)), int(m.group(3)), float(m.group(4))
    want = min(hp, crit if m.group(5) else plain)
    if taken != want: fail("a hit took %d, not %d" % (taken, want))
    hp -= taken
    if left != hp or shown != hp: fail("the gauge shows %d, the hit points %d, not %d" % (shown, left, hp))
    if abs(bar - hp / 250) > 0.001: fail("the bar is %.3f, not %.3f" % (bar, hp / 250))
if hp != 0: fail("the AI hero kept %d hit points" % hp)
if len(matches(r"VersusHits: defeated True after \d+ presses, hp 0, gauge '0 / 250', bar 0\.000, locked True")) != 1: fail("no defeat line")
if len(matches(r"VersusEndProbe: PlayBoutWon")) != 1: fail("the opponent-defeated message did not come once")
if len(matches(r"VersusHits: after the defeat: hp 0, gauge '0 / 250', bar 0\.000")) != 1: fail("a hit landed after the defeat")
if lines[-1] != "VersusHits: done": fail("the drive did not finish")
print("VersusHitsSession: %d hits of %d (critical %d) took the AI hero's 250 hit points; the battle won reported once" % (len(hits), plain, crit))
PYTHON
