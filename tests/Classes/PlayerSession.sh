#!/usr/bin/env bash
# Runs one scripted player session (the command after the test's name) with every player it starts appending
# its error, assertion and exception entries to one file (VORNA_ERROR_LOG), then fails the session on each
# entry it did not declare in SessionErrors.txt, and on each declared text it no longer provokes.
# Usage: VORNA_SESSION_NAME=<test name> PlayerSession.sh <command> [arguments...]; the session's own status
# wins when it is not 0 (77 stays a skip), the unexpected entries then printed as well. A sanitizer's report in
# any of its processes fails it.
set -u
name="${VORNA_SESSION_NAME:?PlayerSession.sh: VORNA_SESSION_NAME names the test}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
errors="$(mktemp "${TMPDIR:-/tmp}/vorna-session-errors.XXXXXX")" || exit 2
# In a sanitizer build every process of the session (players, tools) writes its sanitizer reports here rather
# than into an output the session may never show: an undefined-behaviour report lets the player go on and
# end with 0. Any report fails the session.
reports="$(mktemp -d "${TMPDIR:-/tmp}/vorna-session-reports.XXXXXX")" || exit 2
trap 'rm -f "$errors"; rm -rf "$reports"' EXIT
for variable in ASAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS LSAN_OPTIONS; do
  export "$variable=${!variable:+${!variable}:}log_path=$reports/report"
done
VORNA_ERROR_LOG="$errors" "$@"
status=$?
python3 "$here/SessionErrors.py" "$name" "$errors" "$here/SessionErrors.txt"
check=$?
if compgen -G "$reports/report*" >/dev/null; then
  for report in "$reports"/report*; do echo "---- sanitizer report $(basename "$report")"; cat "$report"; done
  echo "PlayerSession: a sanitizer reported in the session's processes"
  [ "$status" -ne 0 ] && [ "$status" -ne 77 ] && exit "$status"
  exit 1
fi
if [ "$status" -ne 0 ]; then exit "$status"; fi
exit "$check"
