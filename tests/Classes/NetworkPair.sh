#!/usr/bin/env bash
# Two headless players on the sample data on 127.0.0.1, made a network server and a client by the start-up
# setting VORNA_NETWORK: the server says its port, the client connects to it, gets player id 1 through the
# handshake and the server sends it its initialisation; when the client ends, the server hears it go. A
# malformed setting is named and starts nothing. Every wait is bounded.
# Usage: NetworkPair.sh <player> <data folder> <work folder>
set -u
player="$1" data="$2" work="$3"
rm -rf "$work" && mkdir -p "$work/bundle/Data" || exit 2
cp -R "$data/." "$work/bundle/Data/" || exit 2
run() { # <home> <setting> <ticks>
  VORNA_BUNDLE_PATH="$work/bundle" VORNA_HOME="$work/$1" VORNA_NETWORK="$2" VORNA_HEADLESS_CLOCK=virtual \
    VORNA_HEADLESS_SCRIPT="launch active ticks:$3 terminate" MESA_SHADER_CACHE_DISABLE=true timeout 100 "$player"
}
run server-home server:0:4 900 > "$work/server.log" 2>&1 &
server=$!
port=""
for _ in $(seq 1 600); do
  port="$(sed -n 's/^Network: server on port \([0-9][0-9]*\)$/\1/p' "$work/server.log" | head -n 1)"
  [ -n "$port" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  kill "$server" 2>/dev/null; wait "$server"; cat "$work/server.log"; echo "NetworkPair: the server named no port"; exit 1
fi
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
