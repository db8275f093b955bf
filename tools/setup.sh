#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: does nothing when all are present.
# Prints one line a step; the package manager's output goes to a log file (VORNA_SETUP_LOG, default
# setup.log in the build folder), whose end is shown when a step fails.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${VORNA_BUILD_DIR:-$here/../build}"
log="${VORNA_SETUP_LOG:-$build/setup.log}"
mkdir -p "$(dirname "$log")"
log="$(cd "$(dirname "$log")" && pwd)/$(basename "$log")"
: >"$log"
# Runs a step with its output in the log; on failure shows the log's last lines and stops.
step() {
  local what="$1"
  shift
  echo "setup: $what (log: $log)"
  if ! "$@" >>"$log" 2>&1; then
    echo "setup: failed: $what; the end of $log:" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/packages.txt")
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
if [ ${#missing[@]} -ne 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  step "updating the package lists" "${sudo_cmd[@]}" apt-get update
  step "installing ${#missing[@]} packages: ${missing[*]}" \
    "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "setup: all ${#wanted[@]} packages are installed"
  echo "all ${#wanted[@]} packages of tools/packages.txt are installed; nothing to install" >>"$log"
fi
# The tests that read and write numbers, dates and preferences run under a comma-decimal locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  step "generating the de_DE.UTF-8 locale" "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
else
  echo "the de_DE.UTF-8 locale is there" >>"$log"
fi
