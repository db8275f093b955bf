#!/usr/bin/env bash
# Two headless players on the sample data on 127.0.0.1, made a network server and a client by the start-up
# setting VORNA_NETWORK: the server says its port, the client connects to it, gets player id 1 through the
# handshake and the server sends it its initialisation; when the client ends, the server hears it go. A
# malformed setting is named and starts nothing. Then three run the networking scene DemoNetwork: the clients
# follow the server's cube, the server and the late client the first client's (below). Every wait is bounded.
# Usage: NetworkPair.sh <player> <data folder> <work folder> <multiplayer tests executable (the forger)>
set -u
player="$1" data="$2" work="$3" forger="$4"
rm -rf "$work" && mkdir -p "$work/bundle/Data" || exit 2
cp -Rl "$data/." "$work/bundle/Data/" || exit 2
run() { # <home> <setting> <ticks words>
  VORNA_BUNDLE_PATH="$work/bundle" VORNA_HOME="$work/$1" VORNA_NETWORK="$2" VORNA_HEADLESS_CLOCK=virtual \
    VORNA_HEADLESS_SCRIPT="launch active $3 terminate" MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" timeout 100 "$player"
}
# Sets `port` to the port the server running as <pid> names in its <log> (at most 60 s), or fails the test.
server_port() { # <log> <pid>
  port=""
  for _ in $(seq 1 600); do
    port="$(sed -n 's/^Network: server on port \([0-9][0-9]*\)$/\1/p' "$work/$1" | head -n 1)"
    [ -n "$port" ] && return 0
    kill -0 "$2" 2>/dev/null || break
    sleep 0.1
  done
  kill "$2" 2>/dev/null; wait "$2"; cat "$work/$1"; echo "NetworkPair: the server in $1 named no port"; exit 1
}
# The server ticks until the client has gone and it has heard so (or 60 s after the client ended): a fixed
# number of ticks could end it before a slow client had even connected.
run server-home server:0:4 "until:200000:$work/pair-done ticks:30" > "$work/server.log" 2>&1 &
server=$!
server_port server.log "$server"
# The client ticks until it has its player id (at most 60 s of the wall clock), then 120 more: a fixed number of
# virtual-clock ticks could end it before the server's answer arrived on a loaded machine.
( for _ in $(seq 1 600); do
    grep -qF "Set player ID to 1" "$work/client.log" 2>/dev/null && break
    sleep 0.1
  done; touch "$work/client-id" ) &
id_watcher=$!
run client-home "client:127.0.0.1:$port" "until:200000:$work/client-id ticks:120" > "$work/client.log" 2>&1
client_status=$?
kill "$id_watcher" 2>/dev/null; wait "$id_watcher" 2>/dev/null
for _ in $(seq 1 600); do
  grep -qF "A client has disconnected from this server. Player ID 1" "$work/server.log" && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
touch "$work/pair-done"
wait "$server"
server_status=$?
cat "$work/client.log"
echo "-- server --"
cat "$work/server.log"
[ "$client_status" -eq 0 ] || { echo "NetworkPair: client exit status $client_status"; exit 1; }
[ "$server_status" -eq 0 ] || { echo "NetworkPair: server exit status $server_status"; exit 1; }
need() { # <log> <line>
  grep -qF -- "$2" "$work/$1" || { echo "NetworkPair: missing in $1: $2"; exit 1; }
}
need client.log "Network: connecting to 127.0.0.1:$port"
need client.log "Set player ID to 1"
need server.log "Sent initalization to player 1"
need server.log "A client has disconnected from this server. Player ID 1"
if grep -q "Exception" "$work/client.log" "$work/server.log"; then echo "NetworkPair: a script failed"; exit 1; fi
# A malformed setting is named and starts nothing.
bad="$(run bad-home client:nowhere:1 ticks:5 2>&1)" || { echo "$bad"; echo "NetworkPair: the malformed run failed"; exit 1; }
grep -qF -- "VORNA_NETWORK: 'nowhere' is not an IPv4 address; no network started." <<<"$bad" \
  || { echo "$bad"; echo "NetworkPair: the malformed setting was not named"; exit 1; }
if grep -q "^Network: " <<<"$bad"; then echo "NetworkPair: a malformed setting started a network"; exit 1; fi
echo "NetworkPair: a server and a client player met on 127.0.0.1"

# The networking demonstration scene on three players: a server, its first client and a client joining late.
# The server's cube moves along its path (x from -8 to 8 at y 0.5, z 2, one 400th of the way every eighth
# frame once a client is there) and the clients' copies follow through its network view's state. The first
# client gives its own cube a view ID it allocated, names it through the link's buffered call (which colours
# the cube green) and moves it along its path (x from -8 to 8 at y 0.5, z -4.5, a 200th every sixteenth frame);
# the server and the late client follow it. The late client joins once the first has named its cube: the
# server replays the buffered call to it, so it colours the cube and follows it too.
# Every position a player reports is either the scene's start, before the first state, or a point of the path
# within 0.01 (its two decimals), at a whole step of the path; the server and the first client see at least
# three of them (state goes out 15 times a second in real time, so how many depends on the machine's speed)
# and every player ends at the path's end.
# Each player ticks until a file exists, at most 200000 ticks (a player whose peers run slow on a loaded
# machine waits for them; each player's wall-clock limit bounds it): the server until the first client has
# ended (demo-done), the first client until the late one has ended (demo-late-done), the late one until it has seen
# both cubes at their ends, as has the server the client's (demo-at-end), then 120 more ticks.
# A small screen: the server draws some 3,200 frames along the path, which at the default size took most
# of the players' time limit on a loaded machine; the late client's last frame is checked (demos/network.py).
run_demo() { # <home> <setting> <ticks words> [more settings]
  local home="$1" setting="$2" words="$3"; shift 3
  env "$@" VORNA_BUNDLE_PATH="$work/bundle" VORNA_HOME="$work/$home" VORNA_NETWORK="$setting" VORNA_HEADLESS_CLOCK=virtual \
    VORNA_HEADLESS_SCREEN=284x160@1 VORNA_FIRST_LEVEL=DemoNetwork VORNA_HEADLESS_SCRIPT="launch active $words terminate" \
    MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" timeout 150 "$player"
}
run_demo demo-server-home server:0:4 "until:200000:$work/demo-done" > "$work/demo-server.log" 2>&1 &
server=$!
server_port demo-server.log "$server"
run_demo demo-client-home "client:127.0.0.1:$port" "until:200000:$work/demo-late-done" > "$work/demo-client.log" 2>&1 &
client=$!
# The late client starts once the first has named its cube.
for _ in $(seq 1 1200); do
  grep -qF "NetworkDemo: the client cube is player 1's" "$work/demo-client.log" && break
  kill -0 "$client" 2>/dev/null || break
  sleep 0.1
done
# Then a forger joins (player 2) and sends the link's claim as no honest client does: in the first client's
# name to everyone, buffered, and in its own name to the others, buffered. The claim is the server's to check:
# both reach the server alone, which refuses them; no client hears of them, the late one neither.
VORNA_NET_ROLE=forger VORNA_NET_PORT="$port" timeout 60 "$forger" --gtest_also_run_disabled_tests \
  --gtest_filter=NetworkPeerProcess.DISABLED_Role > "$work/demo-forger.log" 2>&1
grep -qF "net: forged as player 2" "$work/demo-forger.log" || { cat "$work/demo-forger.log"; echo "NetworkPair: the forger did not forge"; exit 1; }
for _ in $(seq 1 600); do
  grep -qF "A client has disconnected from this server. Player ID 2" "$work/demo-server.log" && break
  sleep 0.1
done
# Both cubes at their ends: the server has seen the client's there, and the late client both.
( for _ in $(seq 1 1500); do
    grep -qF "NetworkDemo: player 0 sees the client's cube at (8.00, 0.50, -4.50)" "$work/demo-server.log" 2>/dev/null &&
      grep -qF "NetworkDemo: client sees the server's cube at (8.00, 0.50, 2.00)" "$work/demo-late.log" 2>/dev/null &&
      grep -qF "NetworkDemo: player 3 sees the client's cube at (8.00, 0.50, -4.50)" "$work/demo-late.log" && break
    sleep 0.1
  done; touch "$work/demo-at-end" ) &
watcher=$!
run_demo demo-late-home "client:127.0.0.1:$port" "until:200000:$work/demo-at-end ticks:120" \
  VORNA_HEADLESS_PNG="$work/demo-late.png" > "$work/demo-late.log" 2>&1
late_status=$?
touch "$work/demo-late-done"
wait "$client"
client_status=$?
kill "$watcher" 2>/dev/null; wait "$watcher" 2>/dev/null
touch "$work/demo-done" "$work/demo-at-end"
wait "$server"
server_status=$?
for log in demo-client demo-late; do
  echo "-- $log --"; grep -F "NetworkDemo: " "$work/$log.log"
done
echo "-- demo server --"
grep -F -e "NetworkDemo: " -e "Network: " "$work/demo-server.log"
[ "$client_status" -eq 0 ] || { cat "$work/demo-client.log"; echo "NetworkPair: demo client exit status $client_status"; exit 1; }
[ "$late_status" -eq 0 ] || { cat "$work/demo-late.log"; echo "NetworkPair: late client exit status $late_status"; exit 1; }
[ "$server_status" -eq 0 ] || { cat "$work/demo-server.log"; echo "NetworkPair: demo server exit status $server_status"; exit 1; }
for log in demo-client.log demo-late.log demo-server.log; do need "$log" "Demo scene ready: DemoNetwork"; done
# The clients connect once the demo level has loaded: connected on level 0, a client was sent the initial
# states of the demo's views before they existed, and dropped every later update of them.
for log in demo-client.log demo-late.log; do
  queued="$(grep -nF "Player: first level 'DemoNetwork' queued" "$work/$log" | head -n 1 | cut -d: -f1)"
  connecting="$(grep -nF "Network: connecting to 127.0.0.1:$port" "$work/$log" | head -n 1 | cut -d: -f1)"
  [ -n "$queued" ] && [ -n "$connecting" ] && [ "$connecting" -gt "$queued" ] \
    || { echo "NetworkPair: $log connected before its first level loaded (lines ${connecting:-none} and ${queued:-none})"; exit 1; }
  if grep -qE "Received state update for view.*(doesn't exist|no initial state has ever been sent)" "$work/$log"; then
    grep -E "Received state update" "$work/$log" | head -n 3; echo "NetworkPair: $log dropped state updates"; exit 1
  fi
done
need demo-late.log "Set player ID to 3"
need demo-server.log "NetworkDemo: server moved its cube to (8.00, 0.50, 2.00)"
need demo-client.log "NetworkDemo: client moved its cube to (8.00, 0.50, -4.50)"
# The claim reached every player, the late one through the server's buffer.
for log in demo-client.log demo-server.log demo-late.log; do
  claim="$(grep -F "NetworkDemo: the client cube is player 1's, AllocatedID: " "$work/$log")"
  [ "$(grep -c . <<<"$claim")" -eq 1 ] && grep -qE ", coloured \(0\.20, 0\.80, 0\.30\)$" <<<"$claim" \
    || { echo "NetworkPair: $log took the claim of the client's cube as: $claim"; exit 1; }
done
[ "$(grep -F "NetworkDemo: the client cube" "$work/demo-client.log")" = "$(grep -F "NetworkDemo: the client cube" "$work/demo-late.log")" ] \
  || { echo "NetworkPair: the late client heard of another view ID"; exit 1; }
if grep -q -e "Exception" -e "NetworkDemo: refused" "$work/demo-client.log" "$work/demo-late.log" ||
   grep -q "Exception" "$work/demo-server.log"; then
  echo "NetworkPair: a demo script failed"; exit 1
fi
# The server refused the forger's two claims, each once, and took no other.
need demo-server.log "NetworkDemo: refused a claim of player 1 sent by player 2: the client cube is claimed already"
need demo-server.log "NetworkDemo: refused a claim of player 2 sent by player 2: the client cube is claimed already"
[ "$(grep -c "NetworkDemo: refused" "$work/demo-server.log")" -eq 2 ] \
  || { grep "NetworkDemo: refused" "$work/demo-server.log"; echo "NetworkPair: the server refused other claims"; exit 1; }
# Checks the positions one player reported of one cube (the lines after <lead>) against a path at <z>
# with <steps> steps from x -8 to 8, the scene's start (0, 0.5, <start z>) allowed, at least <least> points.
follows() { # <log> <lead> <z> <steps> <start z> <what> <least>
  sed -n "s/^$2(\(.*\))\$/\1/p" "$work/$1" | awk -F', ' -v pz="$3" -v steps="$4" -v sz="$5" -v what="$6" -v least="$7" '
    { n++; x = $1 + 0; y = $2 + 0; z = $3 + 0; last = $0
      if (x == 0 && y == 0.5 && z == sz) next
      step = (x + 8) * steps / 16; r = int(step + 0.5)
      d = (step - r) * 16 / steps; if (d < 0) d = -d
      if (y < 0.49 || y > 0.51 || z < pz - 0.01 || z > pz + 0.01 || x < -8.01 || x > 8.01 || d > 0.01) { print "off the path: " $0; bad = 1 }
      else if (!(x in on)) { on[x] = 1; k++ } }
    END { if (bad) exit 1
          if (k < least) { print what " saw " k " points of the path"; exit 1 }
          if (last != sprintf("8.00, 0.50, %.2f", pz)) { print what " ended at " last; exit 1 }
          print "NetworkPair: " what " saw the cube at " k " points of its path, ending at its end" }' \
    || { echo "NetworkPair: $6 did not follow the cube"; exit 1; }
}
# The late client may join when both paths have ended (how soon a player starts depends on the machine): it
# needs only their ends.
follows demo-client.log "NetworkDemo: client sees the server.s cube at " 2 400 -2 "the first client (server's cube)" 3
follows demo-server.log "NetworkDemo: player 0 sees the client.s cube at " -4.5 200 4.5 "the server (client's cube)" 3
follows demo-late.log "NetworkDemo: client sees the server.s cube at " 2 400 -2 "the late client (server's cube)" 1
follows demo-late.log "NetworkDemo: player 3 sees the client.s cube at " -4.5 200 4.5 "the late client (client's cube)" 1
if grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$work/demo-late.log"; then
  python3 "$(dirname "$0")/demos/network.py" "$work/demo-late.png" late || exit 1
else
  echo "NetworkPair: no OpenGL ES context here, the late client's frame is not checked"
fi
echo "NetworkPair: the demonstration scene carried the server's cube to both clients and the first client's cube to the server and the late client, coloured by the claim the server checked and sent on; the forged claims went no further than the server"
