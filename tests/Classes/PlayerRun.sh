#!/usr/bin/env bash
# Runs the player on a bundle made from the generated data folder and checks its exit status and output
# lines: headless, or with the SDL back end inside the virtual X server named by VORNA_XVFB_RUN (case sdl).
# Usage: PlayerRun.sh <player> <data folder> <work folder> <case>
set -u
player="$1" data="$2" work="$3" case="$4"
bundle="$work/$case"
rm -rf "$bundle" && mkdir -p "$bundle/Data/Managed/Metadata" || exit 2
cp -R "$data/." "$bundle/Data/" || exit 2
# The data folder carries the managed program's metadata file, on which the player starts the runtime.
expect_status=0
expect=()
expect_pattern=()
launcher=()
case "$case" in
  frames)
    export VORNA_HEADLESS_FRAMES=30
    expect=("headless: 30 ticks, 15 frames presented" "player: 16 frames run, mean frame time ")
    ;;
  no-metadata)
    rm -f "$bundle/Data/Managed/Metadata/global-metadata.dat"
    expect_status=1
    expect=("   ZENTU intialization failed")
    ;;
  damaged-metadata)
    head -c 100 /dev/urandom > "$bundle/Data/Managed/Metadata/global-metadata.dat"
    expect_status=1
    expect=("is damaged or stale: the file is 100 bytes, shorter than its 192-byte header")
    ;;
  no-maindata)
    rm -f "$bundle/Data/mainData"
    expect_status=1
    expect=("No mainData file was found, quitting player!" "   engine intialization failed")
    ;;
  damaged-maindata)
    head -c 40 /dev/urandom > "$bundle/Data/mainData"
    expect_status=1
    expect=("PlayerInitEngineNoGraphics settings: " "   engine intialization failed")
    ;;
  sdl)
    [ -n "${VORNA_XVFB_RUN:-}" ] || { echo "PlayerRun: VORNA_XVFB_RUN is not set"; exit 2; }
    launcher=("$VORNA_XVFB_RUN" -a env VORNA_PLATFORM=sdl VORNA_SDL_FRAMES=30)
    expect_pattern=("sdl: 30 refreshes, [1-9][0-9]* frames presented")
    ;;
  *) echo "unknown case $case"; exit 2 ;;
esac
output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$bundle/home" VORNA_HEADLESS_REPORT=1 \
          MESA_SHADER_CACHE_DISABLE=true "${launcher[@]}" "$player" 2>&1)"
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
echo "PlayerRun: $case passed"
