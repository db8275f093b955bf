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
  mkdir -p "$bundle/Data" "$(dirname "$prefs")" && cp -Rl "$data/." "$bundle/Data/" || return 2
  env "$@" VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_SCRIPT="launch active ticks:60 terminate" \
    "$player" > "$log" 2>&1 || return 2
  [ -f "$prefs" ] || return 1
}

#   stage_save <keys header> <demos folder> <stage> <mode value>
#
# Writes over $prefs the save of a named English player past the tutorial whose frontier stands at <stage> (the
# current and the unlocked stage) with the hub's mode value A0 at <mode value>. Returns non-zero where it failed.
stage_save() {
  python3 - "$prefs" "$1" "$2" "$3" "$4" <<'SAVE'
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import salt_keys, write_prefs
write_prefs(sys.argv[1], {"Language": ("s", "English"), "battle.TutorialDone": ("i", "1"), "gs.PlayerName": ("c", "Player"),
                          "gs.IntA": ("ci", "1"), "gs.ModeValueA0": ("ci", sys.argv[5]), "flow.Step": ("s", "flow.StepA"),
                          "flow.Text": ("s", "Hero"), "gs.Current0": ("ci", sys.argv[4]), "gs.Unlocked0": ("ci", sys.argv[4])},
            salt_keys(sys.argv[2]))
SAVE
}
