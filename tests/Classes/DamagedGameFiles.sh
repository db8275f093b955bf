#!/usr/bin/env bash
# Damaged and missing game files on the sample data, headless: the title's START loads the loading screen
# (level 2, its file "level1"); each case damages one file of a copy of the data folder first, as a broken
# download or installation can. Whatever still runs, the damage is named:
#   level-empty, level-half, level-zeroed   "level1" empty, cut to half its length, all zeros: the load names
#                                           the file it could not read (before, an empty scene loaded silently);
#   level-missing                           "level1" gone: its path is named before the build-settings message;
#   resources-half, resources-missing       "resources.assets" cut in half, or gone: the first resource load
#                                           names the file.
# Usage: DamagedGameFiles.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an OpenGL
# ES context.
set -u
player="$1" data="$2" work="$3"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@0.5 \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
# FirstPlay.sh's title: "English", the name panel's OK, START.
script="launch active ticks:20 $(tap 1 518 365) ticks:260 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:120 terminate"

failed=0
fail() { echo "DamagedGameFiles: $case: $1"; failed=1; }
start() {
  bundle="$work/$case/bundle" log="$work/$case.log"
  mkdir -p "$bundle/Data" "$work/$case/home" && cp -Rl "$data/." "$bundle/Data/" || exit 2
  damage "$bundle/Data"
  VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$work/$case/home" VORNA_HEADLESS_SCRIPT="$script" timeout 120 "$player" >"$log" 2>&1 ||
    fail "exit status $?"
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log"; then
    echo "DamagedGameFiles: no OpenGL ES context here: skipped"
    exit 77
  fi
}
says() { grep -qF -- "$1" "$log" || fail "missing output: $1"; }

for damage_kind in empty half zeroed; do
  case="level-$damage_kind"
  damage() {
    local file="$1/level1" size
    size=$(stat -c %s "$file")
    rm -f "$file"  # a link to the shared game file: damage a file of the bundle's own
    case "$damage_kind" in
      empty) : >"$file" ;;
      half) head -c $((size / 2)) "$data/level1" >"$file" ;;
      zeroed) head -c "$size" /dev/zero >"$file" ;;
    esac
  }
  start
  says "The level file '$bundle/Data/level1' could not be read: it is damaged. The level loads without its objects."
done

case=level-missing
damage() { rm -f "$1/level1"; }
start
says "Level 'Loading' (2): its file '$bundle/Data/level1' is missing."
says "Level 'Loading' (2) couldn't be loaded because it has not been added to the build settings."

case=resources-half
damage() { rm -f "$1/resources.assets" && head -c $(($(stat -c %s "$data/resources.assets") / 2)) "$data/resources.assets" >"$1/resources.assets"; }
start
says "The game file '$bundle/Data/resources.assets' could not be read: it is damaged. The resources it holds (\""

case=resources-missing
damage() { rm -f "$1/resources.assets"; }
start
says "The game file '$bundle/Data/resources.assets' is missing: the resources it holds (\""

[ "$failed" -eq 0 ] || exit 1
echo "DamagedGameFiles: every damaged or missing game file is named"
