# Sourced by the window sessions: starts the virtual X server they draw on.
#
#   virtual_display_start <work folder> [<screen WxHxD>]
#
# Starts Xvfb on a free display number with its screen kept as an XWD file in <work folder>/screen (1280x720x24
# unless given), exports DISPLAY and leaves the server's process in $server (the caller's EXIT trap stops it).
# Servers start one at a time (a lock of the machine's sessions, held until the display number is written): two
# started together could take the same number, one of them then unreachable. The number is one of 200-999, not
# the first free one from 0 (which every program that starts a server with -displayfd, or a user's own, takes
# first): a session's server on :0 once stopped answering its session between two of its calls. On a loaded
# machine a server is up well before it answers, and a client that connected at once was refused: this waits
# until it answers (30 s at most), and until the display's lock names this server (not another's). Returns 1, the server stopped and the reason in $virtual_display_fault, where it never
# started or never answered; the caller skips its window part.
virtual_display_start() {
  local work="$1" screen="${2:-1280x720x24}" _
  mkdir -p "$work/screen" || return 1
  exec 9>"${TMPDIR:-/tmp}/vorna-xvfb-start.lock" && flock -w 120 9
  local number=$((200 + RANDOM % 800)) tries=0 owner
  while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do
    number=$((200 + (number - 199) % 800)) tries=$((tries + 1))
    [ "$tries" -lt 800 ] || { exec 9>&-; virtual_display_fault="no free display number"; return 1; }
  done
  Xvfb ":$number" -screen 0 "$screen" -fbdir "$work/screen" -nolisten tcp 2>"$work/xvfb.log" 9>&- &
  server=$!
  for _ in $(seq 100); do
    owner="$(tr -dc '0-9' <"/tmp/.X$number-lock" 2>/dev/null)"
    [ -n "$owner" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  exec 9>&-
  if [ "$owner" != "$server" ]; then
    cat "$work/xvfb.log"
    virtual_display_fault="Xvfb did not start on :$number"
    kill "$server" 2>/dev/null; wait "$server" 2>/dev/null
    return 1
  fi
  echo "$number" >"$work/display"
  export DISPLAY=":$number"
  for _ in $(seq 300); do xdotool getdisplaygeometry >/dev/null 2>&1 && return 0; sleep 0.1; done
  cat "$work/xvfb.log"
  virtual_display_fault="Xvfb on $DISPLAY never answered"
  kill "$server" 2>/dev/null; wait "$server" 2>/dev/null
  return 1
}
