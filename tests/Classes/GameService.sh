# Sourced by the sessions that play against the game's own web service (tools/game-server/vorna_game_server.py).
#
#   game_service_start <work folder>
#     starts the service on a free port of 127.0.0.1 (its output in <work folder>/server.out), its commands taken
#     through a pipe this shell keeps open on descriptor 3; sets $server_pid, $port and $base (its address).
#     Calls the caller's `fail` where it never names its port (10 s).
#   game_service_command "<command line>"
#     one command to the service, answered "ok" within 5 s, else the caller's `fail`.
#   game_service_stop
#     asks the service to quit and waits for it (5 s, then ends it); for the caller's EXIT trap. Safe to call twice.
server_pid=""
game_service_start() {
  local work="$1" here_="${BASH_SOURCE[0]%/*}" _
  mkfifo "$work/server.in" || exit 2
  python3 "$here_/../../tools/game-server/vorna_game_server.py" --port 0 --lifetime 240 \
    <"$work/server.in" >"$work/server.out" 2>&1 &
  server_pid=$!
  exec 3>"$work/server.in"
  service_work="$work"
  port=""
  for _ in $(seq 100); do
    port="$(sed -n 's/^listening \([0-9][0-9]*\)$/\1/p' "$work/server.out" | head -n 1)"
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || fail "the service did not start"
  base="http://127.0.0.1:$port"
}
game_service_command() {
  local before _
  before="$(grep -c '^ok$\|^error' "$service_work/server.out")"
  echo "$1" >&3
  for _ in $(seq 50); do
    [ "$(grep -c '^ok$\|^error' "$service_work/server.out")" -gt "$before" ] && break
    sleep 0.1
  done
  [ "$(grep '^ok$\|^error' "$service_work/server.out" | tail -n 1)" = "ok" ] || fail "the service did not take: $1"
}
game_service_stop() {
  if [ -n "$server_pid" ]; then
    echo quit >&3 2>/dev/null
    exec 3>&-
    for _ in $(seq 50); do kill -0 "$server_pid" 2>/dev/null || break; sleep 0.1; done
    kill "$server_pid" 2>/dev/null
    server_pid=""
  fi
}
