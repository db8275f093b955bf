# Sourced by the headless sessions that play from a prepared save.
#
#   first_start_save <bundle> <home> <data folder> <log> [NAME=value ...]
#
# Makes the bundle with the data folder's files and lets the player ($player) start once in <home>, with the
# given settings, so that it writes the new game's save; $prefs names that save, for the caller to write its
# prepared values over. Returns 2 where the bundle or the start failed, 1 where the start wrote no save.
first_start_save() {
  local bundle="$1" home="$2" data="$3" log="$4"
  shift 4
  prefs="$home/Library/Preferences/com.vorna.player.defaults"
  mkdir -p "$bundle/Data" "$(dirname "$prefs")" && cp -R "$data/." "$bundle/Data/" || return 2
  env "$@" VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_SCRIPT="launch active ticks:60 terminate" \
    "$player" > "$log" 2>&1 || return 2
  [ -f "$prefs" ] || return 1
}
