#!/usr/bin/env bash
# The player's console on a short title run. Brief (the default): one line per log entry, its message (no
# stack trace under a message or a warning, no "(Filename: ...)" part, no blank line), the graphics
# extensions counted rather than listed, no line of the managers made from code. Full (VORNA_LOG=full):
# every entry whole, with those lines, and the stack traces name the methods that ran (the symbol map beside
# the player): the fade's warning under the sound fade's step, the energy timer's line under the title's
# wake-up, and no frame of the empty duck ramp reset, which only the method table's starts gave the native
# code between methods. A bad VORNA_LOG value says what it expected.
# Usage: ConsoleSession.sh <player> <data folder> <work folder>
set -u
player="$1" data="$2" work="$3"
rm -rf "$work" && mkdir -p "$work/bundle/Data" || exit 2
cp -Rl "$data/." "$work/bundle/Data/" || exit 2
fail() { echo "ConsoleSession: $*"; exit 1; }
run() {
  local name="$1"; shift
  env "$@" VORNA_BUNDLE_PATH="$work/bundle" VORNA_HOME="$work/home-$name" VORNA_LANGUAGES=en VORNA_PLATFORM=headless \
      VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCREEN=284x160@1 VORNA_HEADLESS_FRAMES=60 \
      MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" timeout 120 "$player" > "$work/$name.log" 2>&1 \
    || { tail -n 20 "$work/$name.log"; fail "the $name run failed"; }
}
[ -s "$(dirname "$player")/SymbolMap-64" ] || fail "no symbol map beside the player"
run brief
log="$work/brief.log"
grep -q "Creating OpenGL ES 3.0 graphics device" "$log" || { echo "ConsoleSession: no OpenGL ES context here"; exit 77; }
grep -qx "SoundManager: level loaded at 0: Title" "$log" || fail "brief: the title's level line is missing"
grep -qx "Energy timer started at 2026-01-01T10:00:00" "$log" || fail "brief: the title's energy line is missing"
grep -qE "^Extensions: [0-9]+ \(VORNA_LOG=full lists them\)$" "$log" || fail "brief: the extensions are not counted"
for text in "(Filename:" "VornaEngine.Debug:Log" "Loading manager failed"; do
  ! grep -qF -- "$text" "$log" || fail "brief: '$text' is printed"
done
! grep -qx "" <(sed 1d "$log") || fail "brief: blank lines are printed"
longest="$(awk '{ if (length($0) > n) n = length($0) } END { print n }' "$log")"
[ "$longest" -le 200 ] || fail "brief: a line of $longest characters"
echo "ConsoleSession: brief: $(wc -l < "$log") lines, the longest $longest characters"

run full VORNA_LOG=full
log="$work/full.log"
grep -qF "(Filename: Runtime/Mono/Bridge/DebugBindings.cpp Line: 55)" "$log" || fail "full: no file and line parts"
grep -q "^Loading manager failed, creating from code [0-9]*$" "$log" || fail "full: no line of the managers made from code"
grep -q "GL_OES_" "$log" || fail "full: the extensions are not listed"
# The line after "<message>" and its log call: the method that logged it.
caller() { grep -A2 -F -- "$1" "$log" | sed -n 3p; }
[ "$(caller "SoundManager: the fade would outlast half of the music left")" = "Game.SoundFade:MoveNext ()" ] \
  || fail "full: the fade's warning is under '$(caller "SoundManager: the fade would outlast half of the music left")'"
[ "$(caller "Energy timer started at")" = "Game.TitleScreen:Awake ()" ] || fail "full: the energy line is under '$(caller "Energy timer started at")'"
! grep -qF "Game.DuckRamp:Reset ()" "$log" || fail "full: a trace names the duck ramp's reset, which never ran"
echo "ConsoleSession: full: $(wc -l < "$log") lines; the traces name the methods that logged"

run bad VORNA_LOG=verbose
grep -qF "Unknown VORNA_LOG 'verbose' (expected 'brief' or 'full'); the brief form is used" "$work/bad.log" \
  || fail "a bad VORNA_LOG was not named"
echo "ConsoleSession: a bad VORNA_LOG is named"
