# Sourced by the window sessions: starts the virtual X server they draw on.
#
#   virtual_display_start <work folder> [<screen WxHxD>]
#
# Starts Xvfb on a free display number with its screen kept as an XWD file in <work folder>/screen (1280x720x24
# unless given), exports DISPLAY and leaves the server's process in $server (the caller's EXIT trap stops it).
# Servers start one at a time (a lock of the machine's sessions, held until the display number is written): two
# started together could take the same number, one of them then unreachable. On a loaded machine a server names
# its display well before it answers, and a client that connected at once was refused: this waits until it
# answers (30 s at most). Returns 1, the server stopped and the reason in $virtual_display_fault, where it never
# started or never answered; the caller skips its window part.
virtual_display_start() {
  local work="$1" screen="${2:-1280x720x24}" _
  mkdir -p "$work/screen" || return 1
  exec 9>"${TMPDIR:-/tmp}/vorna-xvfb-start.lock" && flock -w 120 9
  Xvfb -displayfd 5 -screen 0 "$screen" -fbdir "$work/screen" -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" 9>&- &
  server=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  exec 9>&-
  if [ ! -s "$work/display" ]; then
    cat "$work/xvfb.log"
    virtual_display_fault="Xvfb did not start"
    kill "$server" 2>/dev/null; wait "$server" 2>/dev/null
    return 1
  fi
  export DISPLAY=":$(tr -d '\n' <"$work/display")"
  for _ in $(seq 300); do xdotool getdisplaygeometry >/dev/null 2>&1 && return 0; sleep 0.1; done
  cat "$work/xvfb.log"
  virtual_display_fault="Xvfb on $DISPLAY never answered"
  kill "$server" 2>/dev/null; wait "$server" 2>/dev/null
  return 1
}
