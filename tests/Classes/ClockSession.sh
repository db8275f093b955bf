#!/usr/bin/env bash
# The game clock in the player on the headless virtual clock: the wall clock starts at VORNA_HEADLESS_DATE
# (2026-12-20T10:00:00Z, the zone UTC), advances with the ticks (660 of them: 11 s) and moves with the
# script's clock events; the save reads it back, the runtime's side (the managed DateTime.Now of the first
# start's dates and the story step's base date, five days on) and the host's (the trusted clock's last
# connection, uptime and credits, written on the way out):
# - "pass": a day passes after the first second (clock:+86400): the dates of the first second are the
#   start's, the base date a day later, the last connection 86400 + 11 s after the start, the uptime
#   1000 + 86400 + 11 s (the virtual device was up 1000 s at the start), no credits;
# - "adjust": the user sets the clock back an hour (clock:adjust:-3600): the last connection 3600 s before
#   the start plus 11 s, the uptime 1011 s, and the trusted clock has seen the change (credits -3600);
# - "bad-date": a date in another form stops the player at once with its reason.
# Usage: ClockSession.sh <player> <data folder> <work folder> <case>. Exit status 77 (skipped) without an
# OpenGL ES context.
set -u
player="$1" data="$2" work="$3" case="$4"
bundle="$work/bundle" home="$work/home" log="$work/player.log"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual TZ=UTC \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" \
       VORNA_HEADLESS_DATE=2026-12-20T10:00:00Z
fail() { tail -n 30 "$log"; echo "ClockSession: $1"; exit 1; }
start=1797760800

case "$case" in
  pass) event="clock:+86400" ;;
  adjust) event="clock:adjust:-3600" ;;
  bad-date)
    VORNA_HEADLESS_DATE=2026-12-20 timeout 60 "$player" >"$log" 2>&1 && fail "the player ran on a bad date"
    grep -qxF "Bad headless clock: VORNA_HEADLESS_DATE=2026-12-20 (expected YYYY-MM-DDTHH:MM:SSZ)" "$log" ||
      fail "no reason for the bad date"
    [ -e "$prefs" ] && fail "a save was written"
    echo "ClockSession: bad-date checked"; exit 0 ;;
  *) echo "ClockSession: no case $case"; exit 2 ;;
esac
VORNA_HEADLESS_SCRIPT="launch active ticks:60 $event ticks:600 terminate" timeout 120 "$player" >"$log" 2>&1 ||
  fail "the run failed"
grep -qF -- "host: no OpenGL ES context" "$log" && exit 77
grep -qE "^headless: 660 ticks, [0-9]+ frames presented$" "$log" || fail "the run was not 660 ticks"
grep -qF -- "Exception" "$log" && fail "an exception was logged"

python3 - "$prefs" "$case" "$start" <<'PYTHON' || exit 1
import sys
prefs = {}
for line in open(sys.argv[1]):
    fields = line.rstrip("\n").split("\t")
    if len(fields) == 3:
        prefs[fields[1]] = fields[2]
case, start = sys.argv[2], int(sys.argv[3])
def expect(key, value):
    if prefs.get(key) != value:
        sys.exit("ClockSession: %s is %s, not %s" % (key, prefs.get(key), value))
    print("ClockSession: %s is %s" % (key, value))
# The first start's dates, in local time (UTC here), from the managed clock in the first second.
for key in ("DateA", "DateB", "DateC", "DateD", "DateE"):
    expect(key, "2026-12-20T10:00:00")
moved = 86400 if case == "pass" else -3600
expect("brenzil.LastConnection", str(start + moved + 11))
expect("brenzil.Total", str(1000 + (86400 if case == "pass" else 0) + 11))
expect("brenzil.Credits", "0" if case == "pass" else "-3600")
# The story step's base date: a binary date of local kind (the two top bits 10), its ticks from 0001-01-01
# in UTC, five days after a moment of the run after the clock moved (the start of the step comes later).
binary = int(prefs.get("flow.BaseDate", "0")) % (1 << 64)
ticks = binary & ((1 << 62) - 1)
seconds = (ticks - 621355968000000000) / 1e7 - 5 * 86400
if binary >> 62 != 2 or not start + moved + 1 <= seconds <= start + moved + 11:
    sys.exit("ClockSession: flow.BaseDate is %s (kind %d, %.1f s from the start less five days)" %
             (prefs.get("flow.BaseDate"), binary >> 62, seconds - start))
print("ClockSession: flow.BaseDate is five days after %.1f s from the start" % (seconds - start))
PYTHON
echo "ClockSession: $case checked"
