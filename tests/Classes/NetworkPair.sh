#!/usr/bin/env bash
# Two headless players on the sample data on 127.0.0.1, made a network server and a client by the start-up
# setting VORNA_NETWORK: the server says its port, the client connects to it, gets player id 1 through the
# handshake and the server sends it its initialisation; when the client ends, the server hears it go. A
# malformed setting is named and starts nothing. Then both run the networking scene DemoNetwork: the client
# follows the server's cube along its path (below). Every wait is bounded.
# Usage: NetworkPair.sh <player> <data folder> <work folder>
set -u
player="$1" data="$2" work="$3"
rm -rf "$work" && mkdir -p "$work/bundle/Data" || exit 2
cp -R "$data/." "$work/bundle/Data/" || exit 2
run() { # <home> <setting> <ticks>
  VORNA_BUNDLE_PATH="$work/bundle" VORNA_HOME="$work/$1" VORNA_NETWORK="$2" VORNA_HEADLESS_CLOCK=virtual \
    VORNA_HEADLESS_SCRIPT="launch active ticks:$3 terminate" MESA_SHADER_CACHE_DISABLE=true timeout 100 "$player"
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
run server-home server:0:4 900 > "$work/server.log" 2>&1 &
server=$!
server_port server.log "$server"
run client-home "client:127.0.0.1:$port" 120 > "$work/client.log" 2>&1
client_status=$?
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
bad="$(run bad-home client:nowhere:1 5 2>&1)" || { echo "$bad"; echo "NetworkPair: the malformed run failed"; exit 1; }
grep -qF -- "VORNA_NETWORK: 'nowhere' is not an IPv4 address; no network started." <<<"$bad" \
  || { echo "$bad"; echo "NetworkPair: the malformed setting was not named"; exit 1; }
if grep -q "^Network: " <<<"$bad"; then echo "NetworkPair: a malformed setting started a network"; exit 1; fi
echo "NetworkPair: a server and a client player met on 127.0.0.1"

# The networking demonstration scene on both: the server's cube moves along its path (x from -8 to 8 at
# y 0.5, z 2, one 400th of the way every eighth frame once the client is there) and the client's copy follows through its
# network view's state. Every position the client reports is either the scene's start (0, 0.5, -2), before the
# first state, or a point of the path within 0.01 (its two decimals), at a whole step of the path; it sees at
# least three of them (state goes out 15 times a second in real time, so how many depends on the machine's
# speed; six were seen on a loaded one) and ends at the path's end.
# The server ticks until the client has ended (the file demo-done), at most 30000 ticks.
# A small screen: the server draws some 3,200 frames along the path, which at the default size took most
# of the players' time limit on a loaded machine (the pixels are demo-network's to check).
run_demo() { # <home> <setting> <ticks words>
  VORNA_BUNDLE_PATH="$work/bundle" VORNA_HOME="$work/$1" VORNA_NETWORK="$2" VORNA_HEADLESS_CLOCK=virtual \
    VORNA_HEADLESS_SCREEN=284x160@1 VORNA_FIRST_LEVEL=DemoNetwork VORNA_HEADLESS_SCRIPT="launch active $3 terminate" \
    MESA_SHADER_CACHE_DISABLE=true timeout 100 "$player"
}
run_demo demo-server-home server:0:4 "until:30000:$work/demo-done" > "$work/demo-server.log" 2>&1 &
server=$!
server_port demo-server.log "$server"
# The client ticks until the server's cube has reached its end (the file demo-at-end, made when the server
# logs it), then 120 more for the last state to arrive.
( for _ in $(seq 1 900); do
    grep -qF "NetworkDemo: server moved its cube to (8.00, 0.50, 2.00)" "$work/demo-server.log" && break
    sleep 0.1
  done; touch "$work/demo-at-end" ) &
watcher=$!
run_demo demo-client-home "client:127.0.0.1:$port" "until:30000:$work/demo-at-end ticks:120" > "$work/demo-client.log" 2>&1
client_status=$?
kill "$watcher" 2>/dev/null; wait "$watcher" 2>/dev/null
touch "$work/demo-done"
wait "$server"
server_status=$?
grep -F "NetworkDemo: " "$work/demo-client.log"
echo "-- demo server --"
grep -F -e "NetworkDemo: " -e "Network: " "$work/demo-server.log"
[ "$client_status" -eq 0 ] || { cat "$work/demo-client.log"; echo "NetworkPair: demo client exit status $client_status"; exit 1; }
[ "$server_status" -eq 0 ] || { cat "$work/demo-server.log"; echo "NetworkPair: demo server exit status $server_status"; exit 1; }
need demo-client.log "Demo scene ready: DemoNetwork"
need demo-server.log "Demo scene ready: DemoNetwork"
need demo-server.log "NetworkDemo: server moved its cube to (8.00, 0.50, 2.00)"
if grep -q "Exception" "$work/demo-client.log" "$work/demo-server.log"; then echo "NetworkPair: a demo script failed"; exit 1; fi
seen="$(sed -n 's/^NetworkDemo: client sees the server.s cube at (\(.*\))$/\1/p' "$work/demo-client.log")"
awk -F', ' '
  { n++; x = $1 + 0; y = $2 + 0; z = $3 + 0; last = $0
    if (x == 0 && y == 0.5 && z == -2) next
    step = (x + 8) * 400 / 16; r = int(step + 0.5)
    d = (step - r) * 16 / 400; if (d < 0) d = -d
    if (y < 0.49 || y > 0.51 || z < 1.99 || z > 2.01 || x < -8.01 || x > 8.01 || d > 0.01) { print "off the path: " $0; bad = 1 }
    else if (!(x in on)) { on[x] = 1; k++ } }
  END { if (bad) exit 1
        if (k < 3) { print "the client saw " k " points of the path"; exit 1 }
        if (last != "8.00, 0.50, 2.00") { print "the client ended at " last; exit 1 }
        print "NetworkPair: the client saw the server cube at " k " points of its path, ending at its end" }' <<<"$seen" \
  || { echo "NetworkPair: the client did not follow the server's cube"; exit 1; }
echo "NetworkPair: the demonstration scene carried the server's cube to the client"
