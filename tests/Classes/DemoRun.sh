#!/usr/bin/env bash
# Runs the player on a bundle made from the generated data folder, started on one demonstration scene by
# the start-up setting VORNA_FIRST_LEVEL, and checks it: exit status 0, the scene's "Demo scene ready: <scene>"
# line, no script exception, and the last frame's pixels by the area's checker demos/<area>.py (given the
# PNG path, with the run's output beside it as output.log; it prints what it checked and exits non-zero on a
# wrong pixel).
# Usage: DemoRun.sh <player> <data folder> <work folder> <area> <scene name> (area "missing": the unknown-scene run)
# With demos/<area>.panel (the screen point "x y" of the scene's button in the title's developer panel), a
# second run starts on the title with VORNA_DEVELOPER_PANEL=1, taps the button once the title shows, and
# checks that the scene loads and reports ready.
# The area's optional demos/<area>.sequence lists output lines that must come in that order.
# The area's optional demos/<area>.input holds the scripted input (headless script words after "launch
# active"); without one the scene runs 12 ticks of the virtual clock.
set -u
player="$1" data="$2" work="$3" area="$4" scene="$5"
here="$(cd "$(dirname "$0")" && pwd)"
bundle="$work/$area"
rm -rf "$bundle" && mkdir -p "$bundle/Data" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
# Area "missing": the setting names a scene the build does not hold; the player says so and stays on level 0.
if [ "$area" = missing ]; then
  output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$bundle/home" VORNA_FIRST_LEVEL="$scene" \
            VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCRIPT="launch active ticks:12 terminate" \
            MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" "$player" 2>&1)" || { echo "$output"; echo "DemoRun: exit status $?"; exit 1; }
  echo "$output"
  grep -qxF -- "VORNA_FIRST_LEVEL: no level '$scene' in the build; staying on level 0." <<<"$output" \
    || { echo "DemoRun: the unknown first level was not named"; exit 1; }
  loads="$(grep -E '^SoundManager: level loaded at [0-9.]+: ' <<<"$output")"
  [ "$loads" = "SoundManager: level loaded at 0: Title" ] || { echo "DemoRun: levels loaded: $loads"; exit 1; }
  if grep -q "Exception" <<<"$output"; then echo "DemoRun: a script failed"; exit 1; fi
  echo "DemoRun: an unknown first level leaves the title"
  exit 0
fi
input="ticks:12"
[ -f "$here/demos/$area.input" ] && input="$(grep -v '^#' "$here/demos/$area.input" | tr '\n' ' ')"
# The area's optional demos/<area>.screenshot holds the number N of an earlier presented frame, saved as
# early.png by VORNA_SCREENSHOT and given to the checker after the last frame.
shots=() early=()
if [ -f "$here/demos/$area.screenshot" ]; then
  shots=(VORNA_SCREENSHOT="$(grep -v '^#' "$here/demos/$area.screenshot" | tr -d ' \n'):$bundle/early.png")
  early=("$bundle/early.png")
fi
# One pixel a point on a 1136 x 640 landscape screen.
output="$(env "${shots[@]}" VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$bundle/home" VORNA_FIRST_LEVEL="$scene" \
          VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCREEN=1136x640@1 VORNA_HEADLESS_PNG="$bundle/frame.png" \
          VORNA_HEADLESS_SCRIPT="launch active $input terminate" MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" "$player" 2>&1)"
status=$?
echo "$output"
# The checker may read the run's output beside its frame.
printf '%s\n' "$output" > "$bundle/output.log"
[ "$status" -eq 0 ] || { echo "DemoRun: exit status $status"; exit 1; }
grep -qxF -- "Player: first level '$scene' queued" <<<"$output" || { echo "DemoRun: the setting queued no first level"; exit 1; }
grep -qxF -- "Demo scene ready: $scene" <<<"$output" || { echo "DemoRun: the scene $scene did not report ready"; exit 1; }
if grep -q "Exception" <<<"$output"; then echo "DemoRun: a script failed"; exit 1; fi
if grep -qF -- "Unable to find type" <<<"$output"; then echo "DemoRun: a script type is missing"; exit 1; fi
[ -f "$here/demos/$area.lines" ] && while IFS= read -r line; do
  [ -z "$line" ] || [ "${line:0:1}" = "#" ] && continue
  grep -qF -- "$line" <<<"$output" || { echo "DemoRun: missing output: $line"; exit 1; }
done < "$here/demos/$area.lines"
# The area's optional demos/<area>.sequence: whole output lines that must come in that order (others
# may come between).
if [ -f "$here/demos/$area.sequence" ]; then
  missing="$(grep -v -e '^#' -e '^$' "$here/demos/$area.sequence" | awk 'BEGIN { i = 0; n = 0 } NR == FNR { want[n++] = $0; next }
    i < n && $0 == want[i] { ++i } END { if (i < n) print want[i] }' - <(printf '%s\n' "$output"))"
  [ -z "$missing" ] || { echo "DemoRun: out of order or missing: $missing"; exit 1; }
fi
# Without a rendering context the player keeps the recording device and draws nothing: skipped.
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
  echo "DemoRun: no OpenGL ES context here, the player drew nothing: skipped"
  exit 77
fi
python3 "$here/demos/$area.py" "$bundle/frame.png" "${early[@]}" || exit 1
# The area's optional demos/<area>.cache names files the first run left in the player's home (an output cache).
# A second run on the same home reads them: it neither rewrites nor removes any; with the last one deleted a
# third run writes that one again and leaves the others as they were.
if [ -f "$here/demos/$area.cache" ]; then
  mapfile -t kept < <(grep -v '^#' "$here/demos/$area.cache" | grep -v '^$')
  stamps() { for f in "${kept[@]}"; do stat -c '%n %s %y' "$bundle/home/$f" 2>/dev/null || echo "$f missing"; done; }
  again() {
    VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$bundle/home" VORNA_FIRST_LEVEL="$scene" VORNA_HEADLESS_CLOCK=virtual \
      VORNA_HEADLESS_SCREEN=1136x640@1 VORNA_HEADLESS_PNG="$bundle/again.png" \
      VORNA_HEADLESS_SCRIPT="launch active $input terminate" MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" "$player" 2>&1
  }
  first="$(stamps)"
  if grep -q " missing$" <<<"$first"; then echo "$first"; echo "DemoRun: the first run left no cache file"; exit 1; fi
  sleep 0.01
  rerun="$(again)" || { echo "$rerun"; echo "DemoRun: the run on the cache failed"; exit 1; }
  grep -qxF -- "Demo scene ready: $scene" <<<"$rerun" || { echo "$rerun"; echo "DemoRun: the run on the cache did not report ready"; exit 1; }
  second="$(stamps)"
  [ "$first" = "$second" ] || { printf '%s\n--\n%s\n' "$first" "$second"; echo "DemoRun: the run on the cache rewrote its files"; exit 1; }
  python3 "$here/demos/$area.py" "$bundle/again.png" "${early[@]}" || { echo "DemoRun: the run on the cache drew wrongly"; exit 1; }
  last="${kept[${#kept[@]}-1]}"
  rm -f "$bundle/home/$last"
  rerun="$(again)" || { echo "$rerun"; echo "DemoRun: the run with a cache file deleted failed"; exit 1; }
  third="$(stamps)"
  [ "$(grep -v "^$bundle/home/$last " <<<"$third")" = "$(grep -v "^$bundle/home/$last " <<<"$first")" ] \
    || { printf '%s\n--\n%s\n' "$first" "$third"; echo "DemoRun: with $last deleted the other cache files changed"; exit 1; }
  [ -f "$bundle/home/$last" ] || { echo "DemoRun: with $last deleted the run did not write it again"; exit 1; }
  echo "DemoRun: a second run read the cache (${#kept[@]} files kept as they were); with $last deleted it was made again"
fi
if [ -f "$here/demos/$area.panel" ]; then
  read -r px py < "$here/demos/$area.panel"
  tap="touch:began:1:$px:$py ticks:2 touch:ended:1:$px:$py"
  # These runs are checked by their log alone: one frame in sixty is drawn (and the last few).
  export VORNA_HEADLESS_DRAW_EVERY=60
  panel="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$bundle/panel-home" VORNA_DEVELOPER_PANEL=1 \
           VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCREEN=1136x640@1 \
           VORNA_HEADLESS_SCRIPT="launch active ticks:240 $tap ticks:20 terminate" MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" \
           "$player" 2>&1)" || { echo "$panel"; echo "DemoRun: the developer panel's run failed"; exit 1; }
  grep -qxF -- "Demo scene ready: $scene" <<<"$panel" \
    || { echo "$panel"; echo "DemoRun: the developer panel's button at $px, $py did not load $scene"; exit 1; }
  if grep -q "Exception" <<<"$panel"; then echo "$panel"; echo "DemoRun: a script failed in the panel's run"; exit 1; fi
  # Without the developer setting the same tap loads nothing: the panel stays hidden.
  plain="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$bundle/plain-home" \
           VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCREEN=1136x640@1 \
           VORNA_HEADLESS_SCRIPT="launch active ticks:240 $tap ticks:20 terminate" MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" \
           "$player" 2>&1)" || { echo "$plain"; echo "DemoRun: the run without the panel failed"; exit 1; }
  if grep -qF -- "Demo scene ready:" <<<"$plain"; then echo "DemoRun: the hidden panel's button loaded $scene"; exit 1; fi
  echo "DemoRun: the developer panel's button loads $scene"
fi
echo "DemoRun: demo-$area passed"
