#!/usr/bin/env bash
# The result banner of a stage's clear in the player (virtual clock, 568 x 320 at one pixel a point, the UI's 640
# units high at half a pixel a unit, one frame in ten drawn), on the tests' battle data, whose enemies fall on
# their own. The stage director shows the banner 3.7 s after the clear (its slow motion's 0.5 game seconds at a
# time scale of 0.3, then 1 s and 1 s): at (0, 160) of the UI, 80 pixels above the screen's middle, that is
# centred on row 80 from the top and on column 284; grown from (0.4, 0.01) to 1.1 in 0.6 s, its caption 48
# units at 1.1 is about 26 pixels high and its box (400 x 70 units) 220 x 39 pixels; 2 s after the show it
# fades to nothing in 0.6 s, as a whole (its own panel's alpha), and 1 s after that it goes.
# The cases, their frames read back:
#   boss:  a player past the tutorial on stage 101 (BattleWalk.sh's walk), whose second wave is the tests'
#          boss: its fall (27.3 s in) clears the stage and the banner shows "BOSS DEFEATED!" in the boss
#          clear's orange (1, 0.6, 0.4) about 31 s in, 853 ticks after the walk. Read back: a frame before
#          the show (no caption: the banner's background), one a second into the show (the caption: two words
#          of 4 and 9 letters, the second ending in the narrow "!", centred where the banner stands, none of
#          the normal clear's yellow) and one 17 ticks into the fade (the caption's pixels between the
#          background and the caption's colour: the alpha about 1 - 17/36; a banner drawn outside a panel of
#          its own kept its full colour to the end, never fading);
#   clear: a player at stage 102 (its two waves without a boss) entering from the hub: "STAGE CLEAR!" in the
#          normal clear's yellow (1, 1, 0.6): two words of 5 and 6 letters, none of the boss clear's orange;
#          the stage's dialogue, left open (its enemies fall on their own), closed by the clear.
# (Before the banner had a panel of its own it lay across the HUD's skill bar, 60 units higher, drawn under it.)
# Usage: ResultBannerSession.sh <player> <data folder> <tests' battle data folder> <work folder> <case>. Exit
# status 77 (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" test_data="$3" work="$4" case="$5"
rm -rf "$work" && mkdir -p "$work/bundle/Data" || exit 2
cp -Rl "$data/." "$work/bundle/Data/" && cp -Rl --remove-destination "$test_data/." "$work/bundle/Data/" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCREEN=568x320@1 VORNA_HEADLESS_DRAW_EVERY=10 \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
keys="$here/../../scripts/game/state/GameStateKeys.h"

. "$here/BattleWalk.sh"
# The hub's way into the battle for a player with a save: the title's START, the hub's BATTLE button.
hub_walk="launch active ticks:300 $(tap 1 284 220) ticks:460 $(tap 2 284 245)"

# shot <name> <script>: one session on a fresh copy of the case's save; its last frame in <name>.png.
shot() {
  local home="$work/$1"
  mkdir -p "$home/Library/Preferences" || exit 2
  cp "$work/save" "$home/Library/Preferences/com.vorna.player.defaults" || exit 2
  VORNA_BUNDLE_PATH="$work/bundle" VORNA_HOME="$home" VORNA_HEADLESS_PNG="$work/$1.png" \
    VORNA_HEADLESS_SCRIPT="$2 terminate" timeout 200 "$player" > "$work/$1.txt" 2>&1
  local status=$?
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$work/$1.txt"; then
    echo "ResultBannerSession: no OpenGL ES context here: skipped"
    exit 77
  fi
  [ "$status" -eq 0 ] || { tail -n 30 "$work/$1.txt"; echo "ResultBannerSession: $1: exit status $status"; exit 1; }
  for line in "Exception" "corrupted" "does not load" "is not built yet" "couldn't be started"; do
    if grep -qF -- "$line" "$work/$1.txt"; then echo "ResultBannerSession: $1: unexpected output: $line"; exit 1; fi
  done
  grep -E "^(SoundManager: level loaded|WaveTestEnemy: .* falls)" "$work/$1.txt" | tail -n 2
}

case "$case" in
  boss)
    printf 'i\tbattle.TutorialDone\t1\n' > "$work/save" || exit 2
    shot before "$walk ticks:845"
    shot shown "$walk ticks:935"
    shot fading "$walk ticks:990"
    ;;
  clear)
    : > "$work/save" || exit 2
    python3 - "$work/save" "$keys" "$here/demos" <<'SAVE' || exit 2
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import salt_keys, write_prefs
write_prefs(sys.argv[1], {"Language": ("s", "English"), "battle.TutorialDone": ("i", "1"), "gs.PlayerName": ("c", "Player"),
                          "gs.IntA": ("ci", "1"), "gs.ModeValueA0": ("ci", "1"), "flow.Step": ("s", "flow.StepA"),
                          "flow.Text": ("s", "Hero"), "gs.Current0": ("ci", "102"), "gs.Unlocked0": ("ci", "102")},
            salt_keys(sys.argv[2]))
SAVE
    shot shown "$hub_walk ticks:850"
    # The clear of stage 102, the newest stage, in the first tier: reported to Game Center with that stage, whose
    # log names the thresholds it reaches: 101 only (the next is 110).
    reports="$(grep -F "Game Center: stage achievement at " "$work/shown.txt")"
    [ "$reports" = "Game Center: stage achievement at 101" ] ||
      { echo "ResultBannerSession: clear: the stage's clear reported as: ${reports:-nothing}"; exit 1; }
    ;;
  *)
    echo "ResultBannerSession: unknown case $case"; exit 2 ;;
esac

python3 - "$here/demos" "$work" "$case" <<'PYTHON' || exit 1
import os, sys
sys.path.insert(0, sys.argv[1])
from png import decode_png
work, case = sys.argv[2], sys.argv[3]
ORANGE, YELLOW = (255, 153, 102), (255, 255, 153)
# The banner's box on the screen, a few pixels spare: columns 174 to 394, rows 61 to 99.
X0, X1, Y0, Y1 = 168, 400, 55, 106


def fail(why):
    sys.exit("ResultBannerSession: %s: %s" % (case, why))


def frame(name):
    w, h, channels, rows = decode_png(os.path.join(work, name + ".png"))
    if (w, h) != (568, 320):
        fail("%s: a %d x %d frame" % (name, w, h))
    return lambda x, y: tuple(rows[y][channels * x:channels * x + 3])


def distance(p, q):
    return sum(abs(a - b) for a, b in zip(p, q))


def ink(px, colour, tolerance=90):
    return {(x, y) for y in range(Y0, Y1) for x in range(X0, X1) if distance(px(x, y), colour) < tolerance}


# The caption read back: its columns of ink split into glyphs (runs of inked columns) and words (gaps of 8
# pixels or more: the space is about 12, the gaps between letters 1 to 5).
def read(pixels):
    columns = sorted({x for x, _ in pixels})
    runs = []
    for x in columns:
        if runs and x == runs[-1][1] + 1:
            runs[-1][1] = x
        else:
            runs.append([x, x])
    words = [[runs[0]]] if runs else []
    for run in runs[1:]:
        if run[0] - words[-1][-1][1] - 1 >= 8:
            words.append([run])
        else:
            words[-1].append(run)
    return words


def check_caption(px, colour, other, letters, what):
    pixels = ink(px, colour)
    if len(pixels) < 400:
        fail("no %s caption in the banner's place (%d pixels of its colour)" % (what, len(pixels)))
    stray = ink(px, other)
    if len(stray) > 20:
        fail("the other clear's colour in the banner's place too (%d pixels)" % len(stray))
    xs, ys = [x for x, _ in pixels], [y for _, y in pixels]
    middle_x, middle_y = (min(xs) + max(xs)) / 2.0, (min(ys) + max(ys)) / 2.0
    height = max(ys) - min(ys) + 1
    if abs(middle_x - 284) > 4 or abs(middle_y - 80) > 4 or not 16 <= height <= 30:
        fail("the %s caption's ink spans columns %d-%d and rows %d-%d, not centred on (284, 80) about 20 high"
             % (what, min(xs), max(xs), min(ys), max(ys)))
    words = read(pixels)
    counts = [len(w) for w in words]
    # Two glyphs of a word may touch (a kerned pair such as "AT" or "TA"): a word of n letters has n or n - 1
    # runs; the "!" at the end is the narrowest run, at most 4 pixels wide.
    if len(words) != len(letters) or any(not n - 1 <= c <= n for c, n in zip(counts, letters)):
        fail("the %s caption reads as words of %s glyphs, not of %s letters (%s)" % (what, counts, letters, words))
    last = words[-1][-1]
    if last[1] - last[0] + 1 > 4:
        fail("the %s caption does not end in the narrow \"!\" (its last glyph %s)" % (what, last))
    widths = [w[-1][1] - w[0][0] + 1 for w in words]
    print("ResultBannerSession: %s: the %s caption centred on (%.1f, %.1f), %d high, words of %s glyphs, %s wide"
          % (case, what, middle_x, middle_y, height, counts, widths))
    return pixels


if case == "boss":
    before, shown, fading = frame("before"), frame("shown"), frame("fading")
    if len(ink(before, ORANGE)) > 20:
        fail("a caption before the banner's time")
    core = check_caption(shown, ORANGE, YELLOW, (4, 9), "boss clear")
    # The alpha of the fading caption, per pixel of the shown caption's core (within 30 of its colour) from the
    # background the frame before the show holds there: (fading - background) / (caption - background) on
    # the channel where the two differ most; the median of those whose background stands well apart.
    alphas = []
    for x, y in core:
        text, back, now = shown(x, y), before(x, y), fading(x, y)
        if distance(text, ORANGE) >= 30:
            continue
        c = max(range(3), key=lambda i: abs(ORANGE[i] - back[i]))
        if abs(ORANGE[c] - back[c]) < 60:
            continue
        alphas.append((now[c] - back[c]) / float(ORANGE[c] - back[c]))
    if len(alphas) < 100:
        fail("too few caption pixels over a background apart from its colour (%d)" % len(alphas))
    alphas.sort()
    alpha = alphas[len(alphas) // 2]
    print("ResultBannerSession: boss: 17 ticks into the fade the caption's alpha is %.2f (%d pixels)" % (alpha, len(alphas)))
    # 17 of the fade's 36 ticks: 0.53 on a linear fade; a few ticks either way still inside.
    if not 0.2 <= alpha <= 0.8:
        fail("17 ticks into the banner's 0.6 s fade its caption's alpha is %.2f, not about 0.5" % alpha)
else:
    shown = frame("shown")
    check_caption(shown, YELLOW, ORANGE, (5, 6), "stage clear")
    # Stage 102 at the player's frontier opens with its dialogue, never paged on here: the clear closes it, so
    # none of its white line ("The meadow hides danger (1/2).", about 230 x 14 pixels a little below the
    # screen's middle) is left over the ground under the banner. (It stayed open over the banner and the
    # results before.)
    white = [(x, y) for y in range(180, 300) for x in range(30, 540) if min(shown(x, y)) >= 220]
    if len(white) > 20:
        fail("the stage dialogue still shows under the clear's banner (%d white pixels where its line stood)"
             % len(white))
PYTHON
echo "ResultBannerSession: $case: passed"
