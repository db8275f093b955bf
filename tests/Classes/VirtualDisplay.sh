# Sourced by the window sessions: starts the virtual X server they draw on, and waits for the player's window.
#
#   virtual_display_start <work folder> [<screen WxHxD>]
#
# Starts Xvfb on a free display number with its screen kept as an XWD file in <work folder>/screen (1280x720x24
# unless given), exports DISPLAY and leaves the server's process in $server (the caller's EXIT trap stops it).
# Servers start one at a time (a lock of the machine's sessions, held until the display number is written): two
# started together could take the same number, one of them then unreachable. The number is one of 200-999, not
# the first free one from 0 (which every program that starts a server with -displayfd, or a user's own, takes
# first): a session's server on :0 once stopped answering its session between two of its calls. Every step
# waits for what it needs, bounded but not timed: the server's lock naming this server (not another's: on a
# loaded machine the lock comes seconds after the start), then its answer, then the lock read again, so that
# an answer from another server on the same number is never taken for this one's. The server never resets
# (-noreset): a reset after its last client left could meet the next client. Returns 1, the server stopped and
# the reason in $virtual_display_fault, where it never started or never answered; the caller skips its window
# part.
#
#   virtual_display_window <name pattern> <player process> [<seconds>]
#
# Prints the id of the first window whose name matches, once the player has mapped it: waits while the player
# runs and the server answers (120 s at most); prints nothing and says why on standard error otherwise.

# The process the display's lock names, or nothing while there is no lock.
virtual_display_owner() {
  local lock="/tmp/.X$1-lock"
  [ -e "$lock" ] || return 0
  tr -dc '0-9' 2>/dev/null <"$lock"
}

virtual_display_start() {
  local work="$1" screen="${2:-1280x720x24}" _
  mkdir -p "$work/screen" || return 1
  exec 9>"${TMPDIR:-/tmp}/vorna-xvfb-start.lock" && flock -w 120 9
  local number=$((200 + RANDOM % 800)) tries=0 owner=""
  while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do
    number=$((200 + (number - 199) % 800)) tries=$((tries + 1))
    [ "$tries" -lt 800 ] || { exec 9>&-; virtual_display_fault="no free display number"; return 1; }
  done
  Xvfb ":$number" -screen 0 "$screen" -fbdir "$work/screen" -nolisten tcp -noreset 2>"$work/xvfb.log" 9>&- &
  server=$!
  # The lock comes once the server has taken the number (or another server has): 60 s at most while it runs.
  for _ in $(seq 600); do
    owner="$(virtual_display_owner "$number")"
    [ -n "$owner" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  exec 9>&-
  if [ "$owner" != "$server" ]; then
    cat "$work/xvfb.log"
    virtual_display_fault="Xvfb did not start on :$number (its lock names ${owner:-no process})"
    kill "$server" 2>/dev/null; wait "$server" 2>/dev/null
    return 1
  fi
  echo "$number" >"$work/display"
  export DISPLAY=":$number"
  for _ in $(seq 600); do
    kill -0 "$server" 2>/dev/null || break
    if xdotool getdisplaygeometry >/dev/null 2>&1; then
      [ "$(virtual_display_owner "$number")" = "$server" ] && return 0
      break
    fi
    sleep 0.1
  done
  cat "$work/xvfb.log"
  virtual_display_fault="Xvfb on $DISPLAY never answered as the session's server"
  kill "$server" 2>/dev/null; wait "$server" 2>/dev/null
  return 1
}

virtual_display_window() {
  local pattern="$1" player="$2" bound="${3:-120}" found="" start=$SECONDS
  while [ $((SECONDS - start)) -lt "$bound" ]; do
    # One search at a time, bounded: a search that cannot reach the server ends at once, one that can
    # returns the window as soon as it is mapped.
    found="$(timeout 10 xdotool search --sync --name "$pattern" 2>/dev/null | head -n 1)"
    [ -n "$found" ] && { echo "$found"; return 0; }
    kill -0 "$player" 2>/dev/null || { echo "virtual_display_window: the player ended before its window showed" >&2; return 1; }
    if [ -n "${server:-}" ] && ! kill -0 "$server" 2>/dev/null; then
      echo "virtual_display_window: the X server on $DISPLAY ended" >&2
      return 1
    fi
    sleep 0.2
  done
  echo "virtual_display_window: no window named $pattern within $bound s" >&2
  return 1
}
