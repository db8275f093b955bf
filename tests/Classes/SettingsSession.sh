#!/usr/bin/env bash
# The player's settings of the wrong form, each in a short headless run: the output names the setting, its
# value and the form expected, and the run goes on without it or stops (status 1) as the setting's line below
# says. Then a title run of 300 ticks with nothing wrong and no service configured prints no line that reads
# as a failure, an error or a warning.
# Usage: SettingsSession.sh <player> <data folder> <work folder>
set -u
player="$1" data="$2" work="$3"
rm -rf "$work" && mkdir -p "$work" || exit 2
bundle="$(cd "$data/.." && pwd)"
fail() { echo "SettingsSession: $*"; failed=1; }
failed=0
run() { # run <name> <frames> [VAR=value...]
  local name="$1" frames="$2"; shift 2
  env -u VORNA_GAME_SERVER -u VORNA_GAME_CENTER_PLAYER VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$work/home-$name" VORNA_LANGUAGES=en VORNA_PLATFORM=headless \
      VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCREEN=284x160@1 VORNA_HEADLESS_FRAMES="$frames" \
      VORNA_HEADLESS_PNG="$work/$name.png" "$@" \
      MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" timeout 120 "$player" >"$work/$name.log" 2>&1
}

# name | setting=value | goes on (0) or stops (1) | what the output must hold
cases=(
  "seed|VORNA_DRAW_SEED=x|0|Unknown VORNA_DRAW_SEED 'x' (expected a whole number"
  "ads|VORNA_VIDEO_ADS=maybe|0|Unknown VORNA_VIDEO_ADS 'maybe' (expected 1"
  "frame-ns|VORNA_PLAYER_FRAME_NS=yes|0|Unknown VORNA_PLAYER_FRAME_NS 'yes' (expected 1"
  "player|VORNA_GAME_CENTER_PLAYER=noalias|0|Unknown VORNA_GAME_CENTER_PLAYER 'noalias' (expected id:alias"
  "server|VORNA_GAME_SERVER=notaurl|0|Unknown VORNA_GAME_SERVER 'notaurl' (expected an http or https address"
  "server-ftp|VORNA_GAME_SERVER=ftp://127.0.0.1/|0|Unknown VORNA_GAME_SERVER 'ftp://127.0.0.1/'"
  "server-v6|VORNA_GAME_SERVER=http://[::1|0|Unknown VORNA_GAME_SERVER 'http://[::1'"
  "panel|VORNA_DEVELOPER_PANEL=yes|0|Unknown VORNA_DEVELOPER_PANEL 'yes'"
  "frames-zero|VORNA_HEADLESS_FRAMES=0|1|Unknown VORNA_HEADLESS_FRAMES '0' (expected a number of display ticks, 1 or more)"
  "frames-abc|VORNA_HEADLESS_FRAMES=abc|1|Unknown VORNA_HEADLESS_FRAMES 'abc'"
  "frames-negative|VORNA_HEADLESS_FRAMES=-1|1|Unknown VORNA_HEADLESS_FRAMES '-1'"
  "bundle|VORNA_BUNDLE_PATH=/nonexistent|1|Unknown VORNA_BUNDLE_PATH '/nonexistent' (expected a folder that holds the data folder Data)"
  "shot-late|VORNA_SCREENSHOT=500:$work/late.png|0|VORNA_SCREENSHOT: frame 500 was not presented"
  "shot-unwritable|VORNA_SCREENSHOT=2:/nonexistent/folder/shot.png|0|Screenshot: '/nonexistent/folder/shot.png' could not be written: No such file or directory"
  "shot-form|VORNA_SCREENSHOT=shot.png|0|Unknown VORNA_SCREENSHOT 'shot.png' (expected N:file.png"
  "clock|VORNA_HEADLESS_CLOCK=fast|1|Unknown VORNA_HEADLESS_CLOCK 'fast' (expected 'virtual'"
  "log|VORNA_LOG=loud|0|Unknown VORNA_LOG 'loud' (expected 'brief' or 'full')"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name setting stops expected <<<"$entry"
  frames=4
  [ "$name" = shot-unwritable ] && frames=8
  run "$name" "$frames" "$setting"
  status=$?
  log="$work/$name.log"
  if [ "$stops" = 1 ]; then
    [ "$status" = 1 ] || fail "$setting: status $status, expected the start to stop with 1"
  else
    [ "$status" = 0 ] || fail "$setting: status $status, expected the run to go on"
    grep -q '^player: [0-9]* frames run' "$log" || fail "$setting: the run did not reach its closing line"
  fi
  grep -qF -- "$expected" "$log" || { fail "$setting: the output does not hold \"$expected\""; tail -n 8 "$log"; }
done
# An ignored server address is ignored by every reader: no request goes to it.
! grep -q 'notaurl' <(grep -v '^Unknown VORNA_GAME_SERVER' "$work/server.log") ||
  fail "VORNA_GAME_SERVER=notaurl: a reader still used the ignored address"

# Nothing wrong, no service configured: no line that reads as a failure, an error or a warning.
run quiet 300
[ $? = 0 ] || fail "the quiet title run failed"
if grep -inE 'fail|error|warning|exception' "$work/quiet.log"; then
  fail "the quiet title run printed the lines above"
fi
grep -q '^player: [0-9]* frames run' "$work/quiet.log" || fail "the quiet title run did not reach its closing line"
[ "$failed" = 0 ] && echo "SettingsSession: ${#cases[@]} settings named, the quiet run clean"
exit "$failed"
