#!/usr/bin/env bash
# Runs one scripted player session (the command after the test's name) with every player it starts appending
# its error, assertion and exception entries to one file (VORNA_ERROR_LOG), then fails the session on each
# entry it did not declare in SessionErrors.txt, and on each declared text it no longer provokes.
# Usage: VORNA_SESSION_NAME=<test name> PlayerSession.sh <command> [arguments...]; the session's own status
# wins when it is not 0 (77 stays a skip), the unexpected entries then printed as well.
set -u
name="${VORNA_SESSION_NAME:?PlayerSession.sh: VORNA_SESSION_NAME names the test}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
errors="$(mktemp "${TMPDIR:-/tmp}/vorna-session-errors.XXXXXX")" || exit 2
trap 'rm -f "$errors"' EXIT
VORNA_ERROR_LOG="$errors" "$@"
status=$?
python3 "$here/SessionErrors.py" "$name" "$errors" "$here/SessionErrors.txt"
check=$?
if [ "$status" -ne 0 ]; then exit "$status"; fi
exit "$check"
