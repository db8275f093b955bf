#!/usr/bin/env bash
# A won battle's results by scripted taps (virtual clock, 568 x 320 at one pixel a point; the UI's 640 units
# high at half a pixel a unit): the walk to the battle of stage 101 (BattleWalk.sh's) on the tests' battle data,
# whose enemies fall on their own (the boss's fall, about 27 s after the launch, clears the stage), and whose
# hook (scripts/game/battle/ResultTestHook.decl) gives the cleared battle the save's 550 experience and 1250
# gold and logs the result's texts with their game times. A player who has done the tutorial, with nothing else
# saved: a new game's 0 gold, 30 gems, 10 potions, experience 0 (level 1 of the level table, 100 L^2 the total
# that completes level L).
#
# What follows the clear, as worked out from the data:
#   - the rating: no potion, the stage cleared within its 61 s: three stars, shown together;
#   - the count-ups: the clear time by seconds (the battle clock's at the boss's fall), the gold to
#     "GOLD 1,250", the experience to "EXP 550";
#   - the bar: 550 = 20 ticks of 27 and a last one for the 10 left; level 2 at the tick to 108 (level 1
#     spans 100), level 3 at the tick to 405 (level 2 spans 300), then 150 of level 3's 500: "30.0%", the bar
#     30 % filled; the save holds 550 at once;
#   - the level-up panel with the two levels' growth revealed (each stat's "After" label its new value);
#   - a tap on the panel closes it; the result's item slots follow (no drops: their OK button), then the pick
#     boxes of kind 3 (the shipped pick table's rows 6-8): box 2 bought for 300 gold (3 potions), box 3 for
#     5 gems (an elixir, item 902, greyed out after), each with its confirmation; then the free box 1, which
#     asks for no confirmation: its tap grants its 500 gold (the tiered icon at tier limit 1: no addition)
#     and greys it; a second tap on it grants nothing more;
#   - the pick panel closed and the result's exit to the menu scene.
# The cases:
#   levelup: the run ends a few seconds into the level-up panel; its last frame read back: the three stars
#            drawn (the HUD atlas's orange star, 56 units: 28 pixels, at (-70, 0, 70; 188) of the result panel,
#            which has moved up to y 55: centred at (249, 284, 319; 38) on the screen), the bar's blue fill
#            (412 x 22 units at (0, 96): x 181 to 387 on row 84) drawn over its first 30 %, up to x 243.
#   menu:    the whole flow to the menu scene; the log's texts, the scenes and the save key by key (experience,
#            gold, gems, potions, the elixir's stack row and the grown stats), each with its checksum.
#   retry, next: the menu case's flow, then the same again on the save it leaves with its story step past
#            stage 101's story, leaving by the retry (the battle scene on stage 101 again) or the next stage
#            (the battle scene on stage 102); the scenes and the save's stage, story step and experience.
#   killed:  the levelup walk killed (SIGKILL, as the system kills an application) at points across the
#            results: before the clear, during the stars, the bar's ticks, the level-up effect, the panel's
#            rolls and its reveals. The store writes changed preferences on its own within 2 s, so each save
#            holds the results as far as it wrote them; in every one the level of the saved experience and the
#            saved stats agree: a save at level L holds between L - 1 and 8 (L - 1) stat points more than the
#            one before the clear (a level's growth grows 1 to 8 stats by 1).
#   freebox: the menu case's flow to the free box, its last frame read back before its tap and after two
#            taps: the box's star icon drawn at alpha 0.4 over the box's frame (0.4 of the star's colour and
#            0.6 of the frame's, both read from the frame before), the other boxes' icons unchanged.
#   confirm: the pick panel's frame before box 2's tap and with its confirmation up after a tap on box 1
#            beneath it: under the question everything drawn at 0.4 of its colour (the shade, black at 0.6),
#            and box 1 not tapped.
#   retry-story: the menu case's flow on the new game's save, leaving by the retry while the opening story is
#            due: the menu scene, and the energy still a full 30 (the retry replayed nothing, so took nothing).
#   retry-no-energy: the retry case on that save with no energy left (and the refill started at the launch):
#            the retry loads nothing and the popup host's shortage notice says "Not enough energy." over
#            the battle (its last frame read back: the notice's panel drawn); the save's energy still 0.
# Usage: ResultsSession.sh <player> <data folder> <tests' battle data folder> <work folder> <case>. Exit status
# 77 (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" test_data="$3" work="$4" case="$5"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

. "$here/BattleWalk.sh"
# The walk ends 17 s after the launch (1020 ticks); the level-up panel shows about 37.6 s in and its reveals
# end before 42 s; the session waits to 47 s, so that a loaded machine's slower scene loads (which the
# virtual clock counts in frames) still leave the reveals done.
levelup="$walk ticks:1800"
# The level-up panel's tap (its 600 x 300 box about (0, -115) of the UI: (284, 200) clear of the exit
# buttons), the slots' OK button ((0, -210) of the result panel at y 26: (284, 235)), the boxes (frames of
# 200 x 200 at (-240, 0, 240; 0): the battle has ended, so the panel stays at the UI's middle: box 2 at
# (284, 160), box 3 at (404, 160)), the confirmation's "Yes" ((-90, 215): (239, 53)), the pick panel's close
# ((250, 150): (409, 85)).
picks="$levelup $(tap 50 284 200) ticks:120 $(tap 51 284 235) ticks:90 $(tap 52 284 160) ticks:30 $(tap 53 239 53) ticks:30"
# The free box 1 at (164, 160), tapped twice.
paid="$picks $(tap 54 404 160) ticks:30 $(tap 55 239 53) ticks:60"
free="$paid $(tap 58 164 160) ticks:30 $(tap 59 164 160) ticks:30"
picks="$free $(tap 56 409 85) ticks:60"
# The menu exit under the result panel at y 100: (-150, -185): (209, 252).
exit_menu="$(tap 57 209 252) ticks:300"
# The retry beside it at (0, -185): (284, 252); the next stage at (150, -185): (359, 252).
exit_retry="$(tap 57 284 252) ticks:300"
exit_next="$(tap 57 359 252) ticks:300"

# run <name> <script> [png]: one session in a bundle of its own; its output in $output (and output.txt), its
# home in $home.
run() {
  local name="$1" script="$2" png="${3:-}" bundle="$work/$1/bundle"
  home="$work/$1/home"
  mkdir -p "$bundle/Data" "$home/Library/Preferences" || exit 2
  cp -Rl "$data/." "$bundle/Data/" && cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
  if [ -n "${saved:-}" ]; then
    cp "$saved" "$home/Library/Preferences/com.vorna.player.defaults" || exit 2
  else
    printf 'i\tbattle.TutorialDone\t1\ni\ttest.ResultExperience\t550\ni\ttest.ResultGold\t1250\n' \
      > "$home/Library/Preferences/com.vorna.player.defaults" || exit 2
  fi
  if [ -n "$png" ]; then export VORNA_HEADLESS_PNG="$png"; else unset VORNA_HEADLESS_PNG; fi
  output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_SCRIPT="$script terminate" "$player" 2>&1)"
  local status=$?
  printf '%s\n' "$output" > "$work/$1/output.txt"
  echo "$output" | grep -E "^(SoundManager: level loaded|ResultTestHook: the battle|headless:|player:)"
  [ "$status" -eq 0 ] || { echo "$output"; echo "ResultsSession: exit status $status"; exit 1; }
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
    echo "ResultsSession: no OpenGL ES context here: skipped"
    exit 77
  fi
  for line in "Exception" "corrupted" "does not load" "is not built yet" "couldn't be started"; do
    if grep -qF -- "$line" <<<"$output"; then echo "ResultsSession: unexpected output: $line"; exit 1; fi
  done
}

case "$case" in
  killed)
    # The walk ends 17 s after the launch; the clear comes about 10.3 s later (620 ticks), the experience is
    # saved about 32.9 s in and the store has written it by 37 s (1200 ticks after the walk), where the
    # growth was rolled only when the level-up panel opened, about 37.7 s in: a kill between held level 3
    # with a new game's stats. One kill before the clear, then one every half second around the panel.
    saves=""
    for at in 300 1150 1200 1230 1260 1290 1320 1400 1600; do
      bundle="$work/killed-$at/bundle" home="$work/killed-$at/home"
      mkdir -p "$bundle/Data" "$home/Library/Preferences" || exit 2
      cp -Rl "$data/." "$bundle/Data/" && cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
      printf 'i\tbattle.TutorialDone\t1\ni\ttest.ResultExperience\t550\ni\ttest.ResultGold\t1250\n' \
        > "$home/Library/Preferences/com.vorna.player.defaults" || exit 2
      (VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_SCRIPT="$walk ticks:$at kill" \
        exec timeout 150 "$player" > "$work/killed-$at/output.txt" 2>&1)
      status=$?
      if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$work/killed-$at/output.txt"; then
        echo "ResultsSession: no OpenGL ES context here: skipped"
        exit 77
      fi
      [ "$status" -eq 137 ] || { tail -n 20 "$work/killed-$at/output.txt"; echo "ResultsSession: killed at $at: exit status $status"; exit 1; }
      saves="$saves $at:$home/Library/Preferences/com.vorna.player.defaults"
    done
    python3 - "$here/demos" "$here/../../scripts/game/state/GameStateKeys.h" $saves <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[1])
from checked_save import check_int, check_text, read_prefs, salt_keys
keys = salt_keys(sys.argv[2])
def fail(why):
    sys.exit("ResultsSession: " + why)
# The test data's level table: 100 L^2 completes level L.
def level(experience):
    n = 1
    while experience >= 100 * n * n:
        n += 1
    return n
base, levels = None, []
for entry in sys.argv[3:]:
    at, path = entry.split(":", 1)
    prefs = read_prefs(path)
    experience = int(prefs.get("gs.Experience0", "0"))
    if "gs.Experience0" in prefs and check_int(prefs, keys, "gs.Experience0", str(experience)):
        fail("killed at %s: %s" % (at, check_int(prefs, keys, "gs.Experience0", str(experience))))
    text, wrong = check_text(prefs, keys, "gs.Table100")
    if wrong:
        fail("killed at %s: %s" % (at, wrong))
    stats = [int(v) for v in re.findall(r"<Opt\d>(-?\d+)</Opt\d>", text)[:8]]
    if base is None:
        if experience != 0:
            fail("killed before the clear, the save holds experience %d" % experience)
        base = sum(stats)
    grown, gained = sum(stats) - base, level(experience) - 1
    if not gained <= grown <= 8 * gained:
        fail("killed at %s: experience %d (level %d) with %d stat points grown" % (at, experience, level(experience), grown))
    levels.append("%s: level %d, %d grown" % (at, level(experience), grown))
if not any(l.split(": level ")[1].startswith("3") for l in levels):
    fail("no kill came after the experience was saved: %s" % levels)
print("the saves of the kills:", "; ".join(levels))
PYTHON
    echo "ResultsSession (killed): every save holds a level and stats that agree"
    exit 0 ;;
  levelup) run levelup "$levelup" "$work/levelup.png"; scenes_expected="Title Loading Hub Battle " ;;
  menu) run menu "$picks $exit_menu"; scenes_expected="Title Loading Hub Battle Hub " ;;
  retry-story) run retry-story "$picks $exit_retry"; scenes_expected="Title Loading Hub Battle Hub " ;;
  freebox)
    run freebox-shut "$paid ticks:30" "$work/freebox-shut.png"
    run freebox "$free" "$work/freebox.png"
    python3 - "$here/demos" "$work/freebox-shut.png" "$work/freebox.png" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from png import near, read_png
(w, h, shut), (_, _, opened) = read_png(sys.argv[2]), read_png(sys.argv[3])
# Rows from the top (the picture's count from the bottom). The boxes' icons at (-240, 0, 240; 40) of the panel
# at the UI's middle: (164, 284, 404; 140); the frame's disc beside the 64-unit icon, 26 pixels right of it.
at = lambda pixel, x, y: pixel(x, h - 1 - y)
star, disc = at(shut, 164, 140), at(shut, 190, 140)
if near(star, disc, 40):
    sys.exit("ResultsSession: box 1's star is not drawn before its tap: %s on %s" % (star, disc))
want = tuple(round(0.4 * s + 0.6 * d) for s, d in zip(star[:3], disc[:3])) + (255,)
if not near(at(opened, 164, 140), want, 4):
    sys.exit("ResultsSession: box 1's star after its taps is %s, not %s" % (at(opened, 164, 140), want))
for x in (284, 404):
    if at(opened, x, 140) != at(shut, x, 140):
        sys.exit("ResultsSession: the box at x %d changed: %s, then %s" % (x, at(shut, x, 140), at(opened, x, 140)))
print("the free box greyed: its star %s over %s drawn as %s" % (star, disc, at(opened, 164, 140)))
PYTHON
    grep -c "^ResultTestHook: pickedBoxId is 6 " "$work/freebox/output.txt" | grep -qx 1 \
      || { echo "ResultsSession: the free box was not tapped once"; exit 1; }
    python3 - "$here/demos" "$home/Library/Preferences/com.vorna.player.defaults" \
      "$here/../../scripts/game/state/GameStateKeys.h" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from checked_save import check_int, read_prefs, salt_keys
# A new game's 0 gold, the battle's 1250, the potions' box 300 paid, the free box's 500 once.
wrong = check_int(read_prefs(sys.argv[2]), salt_keys(sys.argv[3]), "gs.Gold0", "1450")
if wrong:
    sys.exit("ResultsSession: " + wrong)
PYTHON
    echo "ResultsSession (freebox): the free box granted once, greyed, nothing paid"
    exit 0 ;;
  confirm)
    # The pick panel before box 2's tap, then its confirmation with a tap on the free box 1 beneath it.
    shown="$levelup $(tap 50 284 200) ticks:120 $(tap 51 284 235) ticks:90"
    run confirm-shut "$shown ticks:40" "$work/confirm-shut.png"
    run confirm "$shown $(tap 52 284 160) ticks:40 $(tap 60 164 160) ticks:30" "$work/confirm.png"
    python3 - "$here/demos" "$work/confirm-shut.png" "$work/confirm.png" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from png import near, read_png
(w, h, shut), (_, _, asked) = read_png(sys.argv[2]), read_png(sys.argv[3])
at = lambda pixel, x, y: pixel(x, h - 1 - y)
# Beneath the question a shade of black at 0.6 over the whole screen: what was drawn there shows at 0.4 of
# its colour. The ground left of the panels, box 1's star and box 3's frame (rows from the top).
for x, y in ((30, 300), (164, 140), (404, 200)):
    before = at(shut, x, y)
    want = tuple(round(0.4 * c) for c in before[:3]) + (255,)
    if not near(at(asked, x, y), want, 4):
        sys.exit("ResultsSession: at (%d, %d) under the question %s, not %s (%s unshaded)" % (x, y, at(asked, x, y), want, before))
print("the question shades the screen: (30, 300) %s as %s" % (at(shut, 30, 300), at(asked, 30, 300)))
PYTHON
    grep -q "^ResultTestHook: pickedBoxId is 6 " "$work/confirm/output.txt" \
      && { echo "ResultsSession: box 1 beneath the question took its tap"; exit 1; }
    echo "ResultsSession (confirm): the question shades what is beneath it and takes its taps"
    exit 0 ;;
  retry|next|retry-no-energy)
    # The same walk and results on the save the menu case leaves (stage 101 cleared, 102 open), its story
    # step moved past stage 101's story (2: the opening story's 0 and stage 101's 1 seen), so that neither
    # way out is sent to the menu for the story, and its frontier put back on stage 101 (the hub's BATTLE
    # plays the highest unlocked stage; the second clear opens 102 again); each checked value keeps its
    # checksum.
    run first "$picks $exit_menu"
    saved="$work/past-story.defaults"
    python3 - "$home/Library/Preferences/com.vorna.player.defaults" "$saved" <<'PYTHON' || exit 2
import hashlib, sys
lines = [l for l in open(sys.argv[1]).read().splitlines() if not l.split("\t")[1:2] == ["gs.ModeValueA0.chk"]
         and not l.split("\t")[1:2] == ["gs.ModeValueA0.idx"] and not l.split("\t")[1:2] == ["gs.ModeValueA0"]]
# Salt slot 8 is the key's own text in the checked store's salt table.
lines += ["i\tgs.ModeValueA0\t2", "i\tgs.ModeValueA0.idx\t8",
          "s\tgs.ModeValueA0.chk\t" + hashlib.md5(b"int|Brenzil.Vorna.Secret.2741|gs.ModeValueA0|2").hexdigest()]
open(sys.argv[2], "w").write("\n".join(lines) + "\n")
PYTHON
    python3 - "$saved" "$here/demos" "$here/../../scripts/game/state/GameStateKeys.h" <<'PYTHON' || exit 2
import sys
sys.path.insert(0, sys.argv[2])
from checked_save import salt_keys, write_prefs
write_prefs(sys.argv[1], {"gs.Unlocked0": ("ci", "101")}, salt_keys(sys.argv[3]))
PYTHON
    if [ "$case" = retry-no-energy ]; then
      # No energy, and the refill's start dates removed (the launch's time replaces them: nothing refills
      # within the session).
      python3 - "$saved" "$here/demos" "$here/../../scripts/game/state/GameStateKeys.h" <<'PYTHON' || exit 2
import sys
saved, demos, keys_path = sys.argv[1:4]
sys.path.insert(0, demos)
from checked_save import salt_keys, write_prefs
write_prefs(saved, {"gs.Energy0": ("ci", "0")}, salt_keys(keys_path))
lines = [l for l in open(saved).read().splitlines() if not l.startswith("s\tregen.StartMode")]
open(saved, "w").write("\n".join(lines) + "\n")
PYTHON
      run retry-no-energy "$picks $exit_retry" "$work/retry-no-energy.png"
      scenes_expected="Title Hub Battle "
    else
      if [ "$case" = retry ]; then run retry "$picks $exit_retry"; else run next "$picks $exit_next"; fi
      # A returning player goes from the title straight to the menu.
      scenes_expected="Title Hub Battle Battle "
    fi ;;
  *) echo "ResultsSession: unknown case $case"; exit 2 ;;
esac
scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' <<<"$output" | uniq | sed 's/.*: //' | tr '\n' ' ')"
[ "$scenes" = "$scenes_expected" ] || { echo "ResultsSession: scenes were: $scenes"; exit 1; }

if [ "$case" = retry-no-energy ]; then
  python3 - "$work/$case/output.txt" "$here/demos" "$home/Library/Preferences/com.vorna.player.defaults" \
    "$here/../../scripts/game/state/GameStateKeys.h" <<'PYTHON' || exit 1
import re, sys
path, demos, prefs_path, keys_path = sys.argv[1:5]
sys.path.insert(0, demos)
from checked_save import check_int, read_prefs, salt_keys
lines = open(path).read().splitlines()
notice = [re.match(r'^ResultTestHook: NoticePanel(/Message)? (?:reads "(.*)"|(shown|hidden)) at [0-9.]+ s$', l) for l in lines]
notice = [(m.group(1) or "", m.group(2) if m.group(2) is not None else m.group(3)) for m in notice if m]
if ("", "shown") not in notice:
    sys.exit("ResultsSession: the shortage notice never showed: %s" % notice)
if ("/Message", "Not enough energy.") not in notice:
    sys.exit("ResultsSession: the notice did not say why: %s" % notice)
prefs, keys = read_prefs(prefs_path), salt_keys(keys_path)
for key, expected in (("gs.Energy0", 0), ("gs.Current0", 101)):
    wrong = check_int(prefs, keys, key, str(expected))
    if wrong:
        sys.exit("ResultsSession: " + wrong)
print("the retry without energy: no scene loaded, the notice \"Not enough energy.\", the energy still 0")
PYTHON
  # The notice drawn over the battle (the UI's 640 units at half a pixel a unit, its centre at (284, 160),
  # rows counted from the bottom): its panel of 560 x 280 units in (0.16, 0.08, 0.08), the SHOP button of
  # 180 x 64 units at (-120, -70) in (0.30, 0.62, 0.35) and the close button at (120, -70) in
  # (0.55, 0.35, 0.30), as the shop window's data gives them.
  python3 - "$here/demos" "$work/retry-no-energy.png" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from png import near, read_png
width, height, pixel = read_png(sys.argv[2])
colour = lambda r, g, b: (round(r * 255), round(g * 255), round(b * 255), 255)
for name, at, want in (("the panel", (150, 219), colour(0.16, 0.08, 0.08)), ("the panel", (410, 215), colour(0.16, 0.08, 0.08)),
                       ("SHOP", (190, 124), colour(0.30, 0.62, 0.35)), ("Close", (375, 124), colour(0.55, 0.35, 0.30))):
    if not near(pixel(*at), want, 3):
        sys.exit("ResultsSession: %s at %s is %s, not %s" % (name, at, pixel(*at), want))
print("the notice drawn: its panel and its two buttons")
PYTHON
  echo "ResultsSession ($case): the retry without energy says why and loads nothing"
  exit 0
fi

if [ "$case" = retry-story ]; then
  # The retry on the new game's save, whose opening story is due: the menu, and no energy taken for a
  # replay that did not happen (the battle's own start was free: the stock still full at 30).
  python3 - "$here/demos" "$home/Library/Preferences/com.vorna.player.defaults" \
    "$here/../../scripts/game/state/GameStateKeys.h" <<'PYTHON' || exit 1
import sys
demos, prefs_path, keys_path = sys.argv[1:4]
sys.path.insert(0, demos)
from checked_save import check_int, read_prefs, salt_keys
prefs, keys = read_prefs(prefs_path), salt_keys(keys_path)
for key, expected in (("gs.Energy0", 30), ("gs.Current0", 101)):
    wrong = check_int(prefs, keys, key, str(expected))
    if wrong:
        sys.exit("ResultsSession: " + wrong)
print("the retry to the menu: the energy still 30")
PYTHON
  echo "ResultsSession ($case): the retry with the story due goes to the menu and takes no energy"
  exit 0
fi

if [ "$case" = retry ] || [ "$case" = next ]; then
  # The battle scene again: the retry on the same stage 101, the next stage on 102 (open since the first
  # clear); the story step is still past stage 101's story, and the second battle's 550 points are added.
  python3 - "$case" "$here/demos" "$home/Library/Preferences/com.vorna.player.defaults" \
    "$here/../../scripts/game/state/GameStateKeys.h" <<'PYTHON' || exit 1
import sys
case, demos, prefs_path, keys_path = sys.argv[1:5]
sys.path.insert(0, demos)
from checked_save import check_int, read_prefs, salt_keys
prefs, keys = read_prefs(prefs_path), salt_keys(keys_path)
for key, expected in (("gs.Current0", 101 if case == "retry" else 102), ("gs.Unlocked0", 102),
                      ("gs.ModeValueA0", 2), ("gs.Experience0", 1100)):
    wrong = check_int(prefs, keys, key, str(expected))
    if wrong:
        sys.exit("ResultsSession: " + wrong)
print("the save: stage %d, stage 102 open, the story step 2, experience 1100" % (101 if case == "retry" else 102))
PYTHON
  echo "ResultsSession ($case): the battle scene again, past the story step, and the save as expected"
  exit 0
fi

python3 - "$case" "$work/$case/output.txt" "$here/demos" "$home/Library/Preferences/com.vorna.player.defaults" \
  "$here/../../scripts/game/state/GameStateKeys.h" <<'PYTHON' || exit 1
import hashlib, re, sys
case, path, demos, prefs_path, keys_path = sys.argv[1:6]
sys.path.insert(0, demos)
from checked_save import check_int, check_text as checked_text, read_prefs, salt_keys

lines = open(path).read().splitlines()
def fail(why):
    sys.exit("ResultsSession: " + why)
earned = [re.match(r"^ResultTestHook: the battle earned (\d+) experience and (\d+) gold; the save holds (\d+) gold and (\d+) gems$", l)
          for l in lines]
earned = [m for m in earned if m]
if len(earned) != 1 or earned[0].groups()[:2] != ("550", "1250"):
    fail("the cleared battle's gains were %s" % [m.group(0) for m in earned])
gold0, gems0 = int(earned[0].group(3)), int(earned[0].group(4))
# Each watched part's states in order ("reads" texts and "shown"/"hidden").
states = {}
for l in lines:
    m = re.match(r'^ResultTestHook: (\S+) (?:reads "(.*)"|(shown|hidden)) at [0-9.]+ s$', l)
    if m:
        states.setdefault(m.group(1), []).append(m.group(2) if m.group(2) is not None else m.group(3))
def seen(part):
    return states.get(part, [])
for star in ("ResultPanel/Star1", "ResultPanel/Star2", "ResultPanel/Star3"):
    if "shown" not in seen(star):
        fail("%s was never shown: %s" % (star, seen(star)))
# The clear time is the battle clock's at the clear: at most the game time from the battle scene's load to the
# boss's fall, at least that from the first fall to the boss's (the clock once ran on through the clear's
# banner, some five seconds more, until the results began).
loaded = [float(m.group(1)) for m in (re.match(r"^SoundManager: level loaded at ([0-9.]+): Battle$", l) for l in lines) if m]
falls = [(float(m.group(2)), m.group(1)) for m in
         (re.match(r"^WaveTestEnemy: (\w+)\(Clone\) falls in wave \d+ at ([0-9.]+) s", l) for l in lines) if m]
boss = [t for t, n in falls if n == "WaveTestBoss"]
shown = re.match(r"^CLEAR TIME (\d+):(\d\d)$", seen("ResultPanel/Time")[-1] if seen("ResultPanel/Time") else "")
if len(loaded) != 1 or len(boss) != 1 or not shown:
    fail("no battle load, boss fall or clear time to compare: %s, %s, %s" % (loaded, falls, seen("ResultPanel/Time")[-1:]))
clear_time = int(shown.group(1)) * 60 + int(shown.group(2))
if not (boss[0] - falls[0][0] - 1 <= clear_time <= boss[0] - loaded[0]):
    fail("the clear time %d s is not the clock's at the boss's fall (between %.1f and %.1f s)"
         % (clear_time, boss[0] - falls[0][0] - 1, boss[0] - loaded[0]))
if seen("ResultPanel/Gold")[-1] != "GOLD 1,250":
    fail("the gold's count ended at %s" % seen("ResultPanel/Gold")[-1:])
if seen("ResultPanel/Experience")[-1] != "EXP 550":
    fail("the experience's count ended at %s" % seen("ResultPanel/Experience")[-1:])
levels = [t for t in seen("ResultPanel/Level") if t]
if levels != ["Lv. 1", "Lv. 2", "Lv. 3"]:
    fail("the level went %s" % levels)
# The bar: empty during the stars, then ticks of 27 from 0; level 2 at 108 (8 of 300), level 3 at 405 (5 of
# 500), the last at 550.
want = ["0.0%"] + ["%.1f%%" % (100.0 * p / 100) for p in range(27, 100, 27)]
want += ["%.1f%%" % (100.0 * (p - 100) / 300) for p in range(108, 400, 27)]
want += ["%.1f%%" % (100.0 * (p - 400) / 500) for p in range(405, 541, 27)] + ["30.0%"]
percents = [t for t in seen("ResultPanel/Percent") if t]
if percents != want:
    fail("the bar's shares went %s, not %s" % (percents, want))
if "shown" not in seen("ResultPanel/LevelUp"):
    fail("the level-up panel never showed")
after = [seen("ResultPanel/LevelUp/After%d" % n)[-1] for n in range(1, 9)]
print("the result: three stars, GOLD 1,250, EXP 550, Lv. 1 to Lv. 3 with %d shares; the grown stats %s" % (len(percents), after))
if sum(int(a) for a in after) < 2:
    fail("two levels grew the stats by %s only" % after)

prefs, keys = read_prefs(prefs_path), salt_keys(keys_path)
def check(key, expected):
    wrong = check_int(prefs, keys, key, str(expected))
    if wrong:
        fail(wrong)
def check_text(key):
    value, wrong = checked_text(prefs, keys, key)
    if wrong:
        fail(wrong)
    return value
check("gs.Experience0", 550)
# The grown stats, saved as the panel showed them.
stats = re.findall(r"<Opt\d>(-?\d+)</Opt\d>", check_text("gs.Table100"))
if stats[:8] != after:
    fail("the saved stats %s are not the panel's %s" % (stats[:8], after))
if case == "levelup":
    check("gs.Gold0", gold0 + 1250)
    check("gs.Gems", gems0)
    print("the save: experience 550, gold %d, gems %d, the stats as shown" % (gold0 + 1250, gems0))
    sys.exit(0)
names = [t for t in seen("PickBoxPanel/Box1/Name") + seen("PickBoxPanel/Box2/Name") + seen("PickBoxPanel/Box3/Name") if t]
if names != ["Gold x500", "Potions x3", "Elixir x1"]:
    fail("the pick boxes read %s" % names)
if seen("PickConfirm").count("shown") != 2:
    fail("the confirmation showed %s" % seen("PickConfirm"))
# The taps reached boxes 2, 3 and then the free box 1 (rows 7, 8, 6); the free one asked for no confirmation.
# The popup host is kept from the title scene (the paid boxes' shortage path needs it).
picked = [m.group(1) for m in (re.match(r"^ResultTestHook: pickedBoxId is (-?\d+) at [0-9.]+ s$", l) for l in lines) if m]
if picked != ["0", "7", "8", "6"]:
    fail("the pick boxes tapped were %s" % picked)
if "ResultTestHook: the popup host is in the battle scene" not in lines:
    fail("the battle scene had no popup host")
check("gs.Gold0", gold0 + 1250 - 300 + 500)
check("gs.Gems", gems0 - 5)
check("gs.Reward10Count0", 10 + 3)
stack = check_text("gs.Table9")
if not re.search(r'Item="902" Count="1"', stack):
    fail("the elixir is not in the stack table: %s" % stack)
print("the save: experience 550 (level 3), gold %d, gems %d, potions 13, one elixir, the stats as shown"
      % (gold0 + 1450, gems0 - 5))
PYTHON

if [ "$case" = levelup ]; then
  python3 - "$here/demos" "$work/levelup.png" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from png import read_png

width, height, pixel = read_png(sys.argv[2])
assert (width, height) == (568, 320), "%dx%d" % (width, height)
def near(p, colour, tolerance=40):
    return all(abs(a - round(b * 255)) <= tolerance for a, b in zip(p[:3], colour))
# The HUD atlas's star: orange (1, 0.6, 0.15) inside, 28 pixels wide, centred at x 249, 284, 319 on row 38
# from the top (the picture's rows count from the bottom: 281).
orange = (1.0, 0.6, 0.15)
stars = [sum(1 for x in range(cx - 14, cx + 15) for y in range(267, 296) if near(pixel(x, y), orange)) for cx in (249, 284, 319)]
print("the stars' orange pixels:", stars)
if min(stars) < 60:
    sys.exit("ResultsSession: not every star is drawn")
# The bar's fill: blue (0.25, 0.55, 0.95) on row 84 from the top (236 from the bottom) from x 181, 30 % of
# its 206 pixels: to about x 243.
blue = (0.25, 0.55, 0.95)
filled = [x for x in range(170, 400) if near(pixel(x, 236), blue)]
print("the bar's blue pixels on row 84: %d, from x %s to %s" % (len(filled), filled[:1], filled[-1:]))
if not filled or abs(filled[0] - 181) > 4 or abs(filled[-1] - 243) > 4:
    sys.exit("ResultsSession: the bar is not filled over its first 30 %")
PYTHON
fi
echo "ResultsSession ($case): the result's texts, the scenes and the save as expected"
