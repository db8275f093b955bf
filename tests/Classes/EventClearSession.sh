#!/usr/bin/env bash
# An event battle won in the player (virtual clock from 12:30 UTC on 20 December, when event window 3 is open;
# 568 x 320 at one pixel a point): a player who has done the tutorial, at the frontier on stage 1-2 (the save's
# stage 102, whose stage information has two dialogue lines), enters the event from the hub (the EVENT button,
# then the popup's PLAY: event stage 20002) on the tests' battle data (laid over the sample data: every enemy
# falls on time, four game seconds after it wakes). The event's one wave falls and clears the event: its
# banner, then the reward panel of a win ("EVENT CLEAR" in its title's colour (1, 0.9, 0.3) in the frame),
# whose OK is tapped twice (the second tap while the panel fades), then the exit panel's Continue, which
# leaves for the hub. The save shows one gem more than before the battle and the claim stamp of 20 December's
# window 3 ("12203"), the battle counted as started once, no story progress (stage 102 still the unlocked
# one) and, back at the hub, the current stage the story's 102 again, not the event's 20002. The won event
# once ended on the story's result panel, empty and without a way on. The reward panel's icon is the gem's
# picture (it once was the star's).
# Case "done" as above; case "new", a new player (the tutorial not done): the guide's first page opens 3.4 s
# into the battle and the event clears under it, which closes the guide unread: the reward panel's frame
# shows no guide box over the ground below its amount (box B's strip, x 170 to 399, y 186 to 200, all of the
# ground's colour at (60, 300)), and the tutorial stays not done. The guide once stayed over the reward panel.
# Case "fallen": the hero falls 2 s into the battle (the tests' hook), before the wave's enemies fall on time in
# the defeat's slow motion: the reward panel is the loss's ("EVENT OVER", its icon the gold coin of fill
# (1, 0.78, 0.15), none of the gem's), its OK pays 10000 gold and no gem. The clear after the fall once turned
# the loss's panel into a win's, whose gems were paid instead.
# Case "events": as "done", but the exit panel's Events (left of Continue) leaves for the hub, which opens its
# event window by itself as its entrance lets the menu take taps: the window's claimed kind, the closed popup
# (its window (0.18, 0.18, 0.22), 540 x 300 at the centre, over the hub dimmed by its shade), in the last
# frame, 600 ticks after the tap. In the other cases (Continue) the hub's last frame shows no such window.
# "Events" once led to the plain hub, as Continue does.
# Usage: EventClearSession.sh <player> <data folder> <tests' battle data folder> <work folder> <case>. Exit
# status 77 (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/FirstStart.sh"
player="$1" data="$2" test_data="$3" work="$4" case="$5"
case "$case" in done|fallen|events) tutorial=1 ;; new) tutorial=0 ;; *) echo "EventClearSession: no case $case"; exit 2 ;; esac
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 TZ=UTC \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { echo "EventClearSession: $*"; exit 1; }

. "$here/BattleWalk.sh"
keys="$here/../../scripts/game/state/GameStateKeys.h"
# The title's START; the hub's EVENT button and its popup's PLAY; 1100 ticks of the battle (its load, the
# opening, the falls about 4.5 s in and the clear's banner); the reward panel's OK twice and, 2 s later, the
# exit panel's Continue (UI (150, -30)) or, in case "events", its Events (UI (-150, -30)); 600 ticks for the
# hub's load and entrance.
exit_x=358
[ "$case" = events ] && exit_x=209
walk="launch active ticks:300 $(tap 1 284 220) ticks:460 $(tap 2 74 60) ticks:60 $(tap 3 229 235) ticks:1100"
walk="$walk $(tap 4 284 235) ticks:10 $(tap 5 284 235) ticks:110 $(tap 6 $exit_x 175) ticks:600"
bundle="$work/bundle" home="$work/home"
# A first start writes the save; the frontier's stage and the tutorial's flag are written over it.
first_start_save "$bundle" "$home" "$data" "$work/first.txt" VORNA_HEADLESS_DATE="2026-12-20T12:29:00Z"
case $? in 0) ;; 1) fail "the first start wrote no save" ;; *) exit 2 ;; esac
cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
python3 - "$prefs" "$keys" "$here/demos" "$work/gems.txt" "$tutorial" "$case" <<'SAVE' || exit 2
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import read_prefs, salt_keys, write_prefs
saved = read_prefs(sys.argv[1])
open(sys.argv[4], "w").write("%s %s" % (saved.get("gs.Gems", "0"), saved.get("gs.Gold0", "0")))
values = {"Language": ("s", "English"), "battle.TutorialDone": ("i", sys.argv[5]), "gs.PlayerName": ("c", "Player"),
          "gs.IntA": ("ci", "1"), "gs.ModeValueA0": ("ci", "1"), "flow.Step": ("s", "flow.StepA"),
          "flow.Text": ("s", "Hero"), "gs.Current0": ("ci", "102"), "gs.Unlocked0": ("ci", "102")}
if sys.argv[6] == "fallen":
    values["test.HeroFallsAt"] = ("i", "2")
write_prefs(sys.argv[1], values, salt_keys(sys.argv[2]))
SAVE
# Frame 950 (a frame every second tick): the reward panel, before its OK.
output="$(VORNA_HEADLESS_DATE="2026-12-20T12:30:00Z" VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" \
          VORNA_SCREENSHOT="950:$work/reward.png" VORNA_HEADLESS_PNG="$work/hub.png" VORNA_HEADLESS_SCRIPT="$walk terminate" "$player" 2>&1)"
status=$?
printf '%s\n' "$output" > "$work/output.txt"
echo "$output" | grep -E "^(SoundManager: level loaded|WaveTestEnemy:|headless:|player:)"
[ "$status" -eq 0 ] || { echo "$output" | tail -n 30; fail "exit status $status"; }
grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output" || { echo "EventClearSession: no OpenGL ES context here: skipped"; exit 77; }
for line in "Exception" "corrupted" "does not load" "cannot spawn" "No text for the key"; do
  if grep -qF -- "$line" <<<"$output"; then fail "unexpected output: $line"; fi
done

python3 - "$work/output.txt" "$here/demos" "$prefs" "$keys" "$work/reward.png" "$(cat "$work/gems.txt")" "$case" "$work/hub.png" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[2])
import png
from checked_save import check_int, check_text, read_prefs, salt_keys
def fail(why):
    sys.exit("EventClearSession: " + why)
lines = open(sys.argv[1], encoding="utf-8", errors="replace").read().splitlines()
scenes = [m.group(1) for m in (re.match(r"^SoundManager: level loaded at [0-9.]+: (\w+)$", l) for l in lines) if m]
if scenes != ["Title", "Hub", "BattleLoading", "Battle", "Hub"]:
    fail("the scenes were %s, not the title, the hub, the event battle and the hub again" % scenes)
falls = [m for m in (re.match(r"^WaveTestEnemy: \S+ falls in wave (\d+) ", l) for l in lines) if m]
if not falls or any(m.group(1) != "1" for m in falls):
    fail("the event's falls were not all in its one wave: %s" % [m.group(1) for m in falls])
# The reward panel's title, "EVENT CLEAR" ("EVENT OVER" after the fall) in the title's colour, at the top of
# the screen's middle.
w, h, channels, rows = png.decode_png(sys.argv[5])
title = (255, 230, 76)
near = sum(1 for y in range(60, 110) for x in range(180, 390)
           if all(abs(a - b) <= 4 for a, b in zip(rows[y][channels * x:channels * x + 3], title)))
if near < 40:
    fail("the frame of the won event shows no reward panel's title (%d pixels of its colour)" % near)
# The reward's icon, the square of 60 units left of the amount (x 239 to 268, y 145 to 174): the gem's own
# picture, of the gem's fill (0.45, 0.6, 1) and none of the star's (1, 0.84, 0.2), which stood for the gems.
# After the fall: the gold coin's fill (1, 0.78, 0.15) and none of the gem's.
case = sys.argv[7]
icon = [tuple(rows[y][channels * x:channels * x + 3]) for y in range(145, 175) for x in range(239, 269)]
def count(colour):
    return sum(1 for p in icon if all(abs(a - b) <= 4 for a, b in zip(p, colour)))
gem, star, coin = count((115, 153, 255)), count((255, 214, 51)), count((255, 199, 38))
if case == "fallen" and (coin < 100 or gem):
    fail("the loss's icon shows %d pixels of the gold coin's fill and %d of the gem's" % (coin, gem))
if case != "fallen" and (gem < 100 or star):
    fail("the reward's icon shows %d pixels of the gem's fill and %d of the star's" % (gem, star))
# Back at the hub: the closed event popup's window (0.18, 0.18, 0.22) in its parts clear of its message and
# button (UI x -260 to -170 and 170 to 260, y -140 to 140), after "Events" only.
hw, hh, hchannels, hrows = png.decode_png(sys.argv[8])
closed = (46, 46, 56)
parts = [tuple(hrows[y][hchannels * x:hchannels * x + 3]) for y in range(90, 230) for x in list(range(154, 199)) + list(range(369, 414))]
own = sum(1 for p in parts if all(abs(a - b) <= 3 for a, b in zip(p, closed)))
if case == "events" and own < 0.9 * len(parts):
    fail("the hub after Events shows no event window: %d of %d pixels are its window's colour" % (own, len(parts)))
if case != "events" and own > 0.1 * len(parts):
    fail("the hub after Continue shows the event window (%d of %d pixels of its colour)" % (own, len(parts)))
# No guide box below the amount: box B's strip all of the ground's colour.
ground = tuple(rows[300][channels * 60:channels * 60 + 3])
strip = [tuple(rows[y][channels * x:channels * x + 3]) for y in range(186, 201) for x in range(170, 400)]
other = sum(1 for p in strip if any(abs(a - b) > 4 for a, b in zip(p, ground)))
if other:
    fail("%d pixels of the strip below the reward's amount are not the ground's %s (the guide over the panel)" % (other, ground))
prefs, keys = read_prefs(sys.argv[3]), salt_keys(sys.argv[4])
gems_before, gold_before = (int(v) for v in sys.argv[6].split())
gems = str(gems_before + (0 if case == "fallen" else 1))
gold = str(gold_before + (10000 if case == "fallen" else 0))
# Back at the hub the current stage is the story's again (the event's 20002 was once left in it).
for key, expected in (("gs.Gems", gems), ("gs.Gold0", gold), ("gs.Unlocked0", "102"), ("gs.Current0", "102")):
    wrong = check_int(prefs, keys, key, expected)
    if wrong:
        fail(wrong)
if prefs.get("battle.EventClaimStamp") != "12203":
    fail("the claim stamp is %s, not 12203" % prefs.get("battle.EventClaimStamp"))
if case == "done" and prefs.get("battle.BattlesStarted") != "1":
    fail("battle.BattlesStarted is %s, not 1" % prefs.get("battle.BattlesStarted"))
if case == "new" and prefs.get("battle.TutorialDone") != "0":
    fail("battle.TutorialDone is %s, not 0: the guide closed by the clear was recorded as read" % prefs.get("battle.TutorialDone"))
print("EventClearSession: %d falls, the reward panel (%d title pixels), %s gems, %s gold, claim stamp 12203, stage 102 still unlocked"
      % (len(falls), near, gems, gold))
PYTHON
