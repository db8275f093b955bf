#!/usr/bin/env bash
# Runs the player on a bundle made from the generated data folder and checks its exit status and output
# lines: headless, or with the SDL back end inside the virtual X server named by VORNA_XVFB_RUN (case sdl).
# Usage: PlayerRun.sh <player> <data folder> <work folder> <case>
set -u
player="$1" data="$2" work="$3" case="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bundle="$work/$case"
rm -rf "$bundle" && mkdir -p "$bundle/Data/Managed/Metadata" || exit 2
# Links to the game's files, not copies: a case that damages one removes its link first.
cp -Rl "$data/." "$bundle/Data/" || exit 2
# The data folder carries the managed program's metadata file, on which the player starts the runtime.
expect_status=0
expect=()
expect_pattern=()
launcher=()
png_size=""
prompt_check=0
case "$case" in
  frames)
    export VORNA_HEADLESS_FRAMES=30
    # 15 display-link frames, the game UI's forced first frame (not presented) and its first repaint.
    expect=("headless: 30 ticks, 16 frames presented" "player: 17 frames run, mean frame time ")
    first_present_once=1
    ;;
  music)
    # The sample data's sound manager finds the title scene's music entry when the scene loads and fades its
    # song in on the music pair.
    export VORNA_HEADLESS_FRAMES=30
    expect=("SoundManager: level loaded at 0: Title" "SoundManager: playing the song music_title"
            "SoundManager: no music playing; fading the song in.")
    ;;
  no-metadata)
    rm -f "$bundle/Data/Managed/Metadata/global-metadata.dat"
    expect_status=1
    expect=("   ZENTU intialization failed")
    ;;
  damaged-metadata)
    rm -f "$bundle/Data/Managed/Metadata/global-metadata.dat" && head -c 100 /dev/urandom > "$bundle/Data/Managed/Metadata/global-metadata.dat"
    expect_status=1
    expect=("is damaged or stale: the file is 100 bytes, shorter than its 192-byte header")
    ;;
  no-maindata)
    rm -f "$bundle/Data/mainData"
    expect_status=1
    expect=("No mainData file was found, quitting player!" "   engine intialization failed")
    ;;
  damaged-maindata)
    rm -f "$bundle/Data/mainData" && head -c 40 /dev/urandom > "$bundle/Data/mainData"
    expect_status=1
    expect=("PlayerInitEngineNoGraphics settings: " "   engine intialization failed")
    ;;
  no-context)
    # EGL without any driver: no context can be made, so the player logs it and runs its ticks on the
    # recording device.
    export __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl-vendor.json
    export VORNA_HEADLESS_FRAMES=30
    expect=("VornaAppController: no rendering context could be made (" "headless: 30 ticks, "
            "player: 17 frames run, mean frame time ")
    ;;
  png)
    # A system language the game cannot name: the title keeps its language panel open.
    export VORNA_LANGUAGES=xx
    export VORNA_HEADLESS_FRAMES=4
    export VORNA_HEADLESS_PNG="$bundle/frame.png"
    prompt_check=1
    ;;
  title-taps)
    # The title by scripted taps (screen points of the 1136 x 640 screen; the title's UI is 640 units
    # high, so one unit is one point, from the centre), each well inside its button but off its centre:
    # the language button "English" (240 x 64 at (-150, -20)) at (-50, -45), then, once the title shows
    # (3.5 s of the virtual clock), the name panel's OK (180 x 56 at (0, -100)) at (70, -120), then START
    # (240 x 64 at (0, -120)) at (-100, -145). The start loads the first play's scene, the loading screen
    # (the sound manager, kept across loads, names each scene it sees loaded).
    # A second run on the same saved values finds the language and the name: the title comes up at once
    # with the start button free, so one tap on START is enough; a run on a fresh save keeps the language
    # panel open and the same tap loads nothing.
    # Half a pixel a point (FirstPlay.sh says why).
    export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCREEN=1136x640@0.5
    tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
    loading_pattern='^SoundManager: level loaded at [0-9.]+: Loading$'
    run() {
      mkdir -p "$1" && VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$1" VORNA_HEADLESS_SCRIPT="$2" MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" "$player" 2>&1
    }
    first="$(run "$bundle/home" "launch active ticks:20 $(tap 1 518 365) ticks:260 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:20 terminate")" \
      || { echo "$first"; echo "PlayerRun: the first run failed"; exit 1; }
    grep -qE -- "$loading_pattern" <<<"$first" || { echo "$first"; echo "PlayerRun: the first run's start asked for no scene"; exit 1; }
    # The title's start-up runs the scene flow's set-up on the overlay of the sample data: no script fails.
    if grep -q "Exception" <<<"$first"; then echo "$first"; echo "PlayerRun: a script failed in the title"; exit 1; fi
    prefs="$bundle/home/Library/Preferences/com.vorna.player.defaults"
    grep -qP '^s\tLanguage\tEnglish$' "$prefs" || { echo "PlayerRun: no saved language"; exit 1; }
    grep -qP '^s\tgs.PlayerName\tPlayer$' "$prefs" || { echo "PlayerRun: no saved player name"; exit 1; }
    again="launch active ticks:240 $(tap 4 468 465) ticks:20 terminate"
    second="$(run "$bundle/home" "$again")" || { echo "$second"; echo "PlayerRun: the second run failed"; exit 1; }
    grep -qE -- "$loading_pattern" <<<"$second" || { echo "$second"; echo "PlayerRun: the saved values were not read back"; exit 1; }
    # With the developer setting the developer panel opens: its Gallery button (200 x 44 at (-440, -230))
    # shows an enemy model, "Next" (80 x 56 at (200, -250)) the next one, and START is ignored while a
    # model shows; "Close" (140 x 56 at (0, -250)) takes the model away, and START loads again.
    gallery="launch active ticks:240 $(tap 5 150 560) ticks:10 $(tap 6 780 575) ticks:10 $(tap 7 468 465) ticks:10"
    developer="$(VORNA_DEVELOPER_PANEL=1 run "$bundle/home" "$gallery terminate")" || { echo "$developer"; echo "PlayerRun: the developer run failed"; exit 1; }
    if grep -qE -- "$loading_pattern" <<<"$developer"; then echo "PlayerRun: START was not ignored while the gallery showed a model"; exit 1; fi
    if grep -q "Exception" <<<"$developer"; then echo "$developer"; echo "PlayerRun: a script failed in the gallery"; exit 1; fi
    closed="$(VORNA_DEVELOPER_PANEL=1 run "$bundle/home" "$gallery $(tap 8 600 580) ticks:10 $(tap 9 468 465) ticks:20 terminate")" \
      || { echo "$closed"; echo "PlayerRun: the developer run failed"; exit 1; }
    grep -qE -- "$loading_pattern" <<<"$closed" || { echo "$closed"; echo "PlayerRun: START after closing the gallery loaded nothing"; exit 1; }
    fresh="$(run "$bundle/fresh-home" "$again")" || { echo "$fresh"; echo "PlayerRun: the fresh run failed"; exit 1; }
    if grep -qE -- "$loading_pattern" <<<"$fresh"; then echo "PlayerRun: a fresh save started the game"; exit 1; fi
    echo "PlayerRun: the title's taps start the game, its saved language and name start it again, and the gallery holds it"
    exit 0
    ;;
  screenshot)
    # A screenshot asked for at the last present of the main display: the stored file (RGB) holds the
    # frame's pixels, which the last frame (RGBA) shows too. A small screen: the check decodes both files
    # pixel by pixel, which took half a minute at the default size and timed out on a loaded machine.
    export VORNA_HEADLESS_FRAMES=4
    export VORNA_HEADLESS_SCREEN=284x160@2
    export VORNA_HEADLESS_PNG="$bundle/frame.png"
    export VORNA_SCREENSHOT="3:$bundle/shot.png"
    ;;
  rotate)
    # A landscape screen turned to portrait: the surfaces are remade at the portrait size, so the last
    # frame is 90 x 160.
    export VORNA_HEADLESS_SCREEN=160x90@1
    export VORNA_HEADLESS_SCRIPT="launch active ticks:4 rotate:1 ticks:4"
    export VORNA_HEADLESS_PNG="$bundle/frame.png"
    png_size="90 x 160"
    ;;
  sdl)
    [ -n "${VORNA_XVFB_RUN:-}" ] || { echo "PlayerRun: VORNA_XVFB_RUN is not set"; exit 2; }
    launcher=("$VORNA_XVFB_RUN" -a env VORNA_PLATFORM=sdl VORNA_SDL_FRAMES=30)
    expect_pattern=("sdl: 30 refreshes, [1-9][0-9]* frames presented")
    first_present_once=1
    ;;
  *) echo "unknown case $case"; exit 2 ;;
esac
output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$bundle/home" VORNA_HEADLESS_REPORT=1 \
          MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" "${launcher[@]}" "$player" 2>&1)"
status=$?
echo "$output"
if [ "$status" -ne "$expect_status" ]; then
  echo "PlayerRun: exit status $status, expected $expect_status"
  exit 1
fi
for line in "${expect[@]}"; do
  if ! grep -qF -- "$line" <<<"$output"; then
    echo "PlayerRun: missing output: $line"
    exit 1
  fi
done
for pattern in "${expect_pattern[@]}"; do
  if ! grep -qE -- "$pattern" <<<"$output"; then
    echo "PlayerRun: missing output matching: $pattern"
    exit 1
  fi
done
# The first present is announced once, before the report at the end.
if [ -n "${first_present_once:-}" ]; then
  announced="$(grep -c -- "^host: first frame presented$" <<<"$output" || true)"
  [ "$announced" = 1 ] || { echo "PlayerRun: the first present announced $announced times, expected once"; exit 1; }
  first_line="$(grep -n -- "^host: first frame presented$" <<<"$output" | cut -d: -f1)"
  report_line="$(grep -nE -- "frames presented$" <<<"$output" | grep -v "host: first" | tail -n1 | cut -d: -f1)"
  [ "$first_line" -lt "$report_line" ] || { echo "PlayerRun: the first present was announced after the report"; exit 1; }
fi
# The engine finds every script type it looks up by name at start-up.
if grep -F -- "Unable to find type" <<<"$output"; then
  echo "PlayerRun: the start-up reported a missing script type"
  exit 1
fi
# The frame written by the device: the title scene's camera clears to its background colour (0.06, 0.08,
# 0.16 of the declaration, bytes 15, 20, 41), which the corners show, and its objects cover the centre.
# Without a rendering context the player keeps the recording device: skipped (status 77).
if [ -n "${VORNA_HEADLESS_PNG:-}" ]; then
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
    echo "PlayerRun: no OpenGL ES context here, the player drew nothing: skipped"
    exit 77
  fi
  frame="$(python3 - "$VORNA_HEADLESS_PNG" "$prompt_check" "$here/demos" <<'PYTHON'
import sys
sys.path.insert(0, sys.argv[3])
from png import decode_png
width, height, _, rows = decode_png(sys.argv[1])
clear = (15, 20, 41, 255)
def pixel(x, y):
    return tuple(rows[height - 1 - y][4 * x:4 * x + 4])
def near(a, b):
    return all(abs(p - q) <= 1 for p, q in zip(a, b))
for x, y in ((0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)):
    if not near(pixel(x, y), clear):
        sys.exit("PlayerRun: corner %d, %d is %s, not the clear colour" % (x, y, pixel(x, y)))
if near(pixel(width // 2, height // 2), clear):
    sys.exit("PlayerRun: the centre shows the clear colour, no object")
# The title's language panel: the white label "English" of its left button, centred 300 pixels left of
# and 40 pixels below the centre (the UI is 640 units over the 1280-pixel height), white pixels in the box
# around it and none in boxes of the same size left of the buttons and below the left one.
if sys.argv[2] == "1":
    def white(x0, y0):
        return sum(1 for x in range(x0, x0 + 240) for y in range(y0, y0 + 48)
                   if min(pixel(x, y)[:3]) >= 200)
    cx, cy = width // 2 - 300, height // 2 - 40
    if white(cx - 120, cy - 24) < 100:
        sys.exit("PlayerRun: no white text around the language button's place %d, %d" % (cx, cy))
    for x0, y0 in ((cx - 560, cy - 24), (cx - 120, cy - 124)):
        if white(x0, y0) > 0:
            sys.exit("PlayerRun: white pixels beside the language button at %d, %d" % (x0, y0))
print("PlayerRun: %d x %d frame, clear corners, the scene in the centre" % (width, height))
PYTHON
)" || { echo "$frame"; exit 1; }
  echo "$frame"
  if [ -n "${VORNA_SCREENSHOT:-}" ]; then
    python3 - "$VORNA_HEADLESS_PNG" "$bundle/shot.png" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from png import decode_png
def decode(path):
    width, height, step, rows = decode_png(path)
    return width, height, 2 if step == 3 else 6, [[tuple(row[i:i + 3]) for i in range(0, len(row), step)] for row in rows]
fw, fh, _, frame = decode(sys.argv[1])
sw, sh, colour, shot = decode(sys.argv[2])
if colour != 2:
    sys.exit("PlayerRun: the screenshot is not stored as RGB")
if (sw, sh) != (fw, fh):
    sys.exit("PlayerRun: screenshot %d x %d, frame %d x %d" % (sw, sh, fw, fh))
different = sum(1 for a, b in zip(frame, shot) for p, q in zip(a, b) if p != q)
if different:
    sys.exit("PlayerRun: %d screenshot pixels differ from the frame" % different)
print("PlayerRun: the %d x %d screenshot equals the frame" % (sw, sh))
PYTHON
  fi
  if [ -n "$png_size" ] && ! grep -qF -- "PlayerRun: $png_size frame" <<<"$frame"; then
    echo "PlayerRun: the last frame is not $png_size"
    exit 1
  fi
fi
echo "PlayerRun: $case passed"
