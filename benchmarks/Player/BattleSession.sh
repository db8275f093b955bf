# The battle sessions of the real player (sourced by BattleFrame.sh and BattleAgainstPeer.sh): with $here
# (benchmarks/Player) and $root set and the build folder as $1, it makes the benchmark's data (the sample
# content with battle/'s load laid over it) in $work and defines `session <name> [VAR=value...]`, which runs
# one session, on a fresh save that has been through the tutorial, walked to the battle and prints "<mean frame ns> <main thread CPU ns> <process CPU ns>" of its
# timed frames (the log in $work/<name>.txt).
build="$(cd "${1:-${VORNA_BUILD_DIR:-build}}" && pwd)"
player="${PLAYER:-$build/Classes/VornaPlayer}"
builder="$build/tools/vorna-content/vorna-content"
runs="${RUNS:-3}"
ticks="${TICKS:-600}"
[ -x "$player" ] || { echo "${bench_name:-BattleFrame}: no player at $player"; exit 2; }
[ -x "$builder" ] || { echo "${bench_name:-BattleFrame}: no content builder at $builder"; exit 2; }
[ -f "$build/Data/Managed/Metadata/global-metadata.dat" ] || { echo "${bench_name:-BattleFrame}: no data folder in $build/Data"; exit 2; }
work="$(mktemp -d /tmp/vorna-battle-frame-XXXXXX)"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
export MESA_SHADER_CACHE_DISABLE=true VORNA_DEFERRED_READBACK=1 VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 \
       VORNA_HEADLESS_SCREEN=568x320@2

# The data: the sample content with the load's script and scene object added, laid over the sample data.
python3 "$root/tests/content/battle/make-test-content.py" "$root/content" "$here/battle" "$work/content" ||
  { echo "${bench_name:-BattleFrame}: the benchmark's content was not made"; exit 2; }
"$builder" "$work/content/data.txt" "$work/built" >"$work/builder.log" 2>&1 ||
  { cat "$work/builder.log"; echo "${bench_name:-BattleFrame}: the benchmark's data did not build"; exit 2; }
# make_bundle <data folder> <bundle>: the data folder with the benchmark's data laid over it.
make_bundle() {
  mkdir -p "$2/Data"
  cp -R "$1/." "$2/Data/"
  cp -R "$work/built/." "$2/Data/"
}
make_bundle "$build/Data" "$work/bundle"
bundle="$work/bundle"

# The walk of the battle sessions (its taps are in points).
. "$root/tests/Classes/BattleWalk.sh"
# The load is placed 5 s after the battle scene wakes; the timed frames start 7 s after the walk's last tap.
walk_ticks=$(grep -oE 'ticks:[0-9]+' <<<"$walk" | cut -d: -f2 | paste -sd+ | bc)
settle=420
script="$walk ticks:$settle ticks:$ticks terminate"

# One session: "<mean frame ns> <main thread CPU ns>" of the timed frames; the log in $work/<name>.txt. It
# runs $player on $bundle; a failure is told on standard error (the figures go to standard output).
session() {
  local name="$1"; shift
  # A player who has been through the tutorial once: the battle's opening hands over to the first wave
  # instead of opening the guide, which holds the clock, the waves and the popups for a new player.
  rm -rf "$work/home" && mkdir -p "$work/home/Library/Preferences"
  printf 'i\tbattle.TutorialDone\t1\n' >"$work/home/Library/Preferences/com.vorna.player.defaults"
  env VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$work/home" VORNA_HEADLESS_SCRIPT="$script" \
      VORNA_PLAYER_TIMED_FROM=$(((walk_ticks + settle) / 2)) "$@" "$player" >"$work/$name.txt" 2>&1 ||
    { tail -20 "$work/$name.txt" >&2; echo "${bench_name:-BattleFrame}: the $name session failed" >&2; exit 1; }
  grep -q '^SoundManager: level loaded at [0-9.]*: Battle$' "$work/$name.txt" ||
    { echo "${bench_name:-BattleFrame}: the $name session did not reach the battle" >&2; exit 1; }
  grep -q '^BattleFrameLoad: 10 enemies, 10 shots placed at' "$work/$name.txt" ||
    { grep '^BattleFrameLoad:' "$work/$name.txt" >&2; echo "${bench_name:-BattleFrame}: the $name session's load was not placed" >&2; exit 1; }
  sed -n 's/^player: \([0-9]*\) frames from frame [0-9]*, mean frame time \([0-9]*\) ns, main thread CPU \([0-9]*\) ns, process CPU \([0-9]*\) ns$/\1 \2 \3 \4/p' \
    "$work/$name.txt" | awk -v want="$ticks" '$1 >= want / 4 { print $2, $3, $4 }'
}

