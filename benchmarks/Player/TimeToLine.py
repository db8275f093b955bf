#!/usr/bin/env python3
"""Runs a command and prints "<seconds to the line> <seconds to exit> <peak resident KiB>": the wall time
from the start until the first output line (stdout or stderr) that contains MARKER, the wall time until the
command exits, and its peak resident memory. The whole output goes to LOG. Exits 1 when the command fails,
never prints the marker, or runs longer than the bound.
Usage: TimeToLine.py MARKER LOG -- command [args...]"""
import os
import selectors
import subprocess
import sys
import time

BOUND_SECONDS = 120


def main(argv):
    if len(argv) < 5 or argv[3] != "--":
        print(__doc__, file=sys.stderr)
        return 2
    marker, log_path, command = argv[1].encode(), argv[2], argv[4:]
    start = time.monotonic()
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    seen = None
    pending = b""
    with open(log_path, "wb") as log:
        selector = selectors.DefaultSelector()
        selector.register(process.stdout, selectors.EVENT_READ)
        done = False
        while not done:
            left = BOUND_SECONDS - (time.monotonic() - start)
            if left <= 0:
                process.kill()
                break
            for _key, _events in selector.select(timeout=left):
                chunk = os.read(process.stdout.fileno(), 65536)
                now = time.monotonic()
                if not chunk:
                    done = True
                    break
                log.write(chunk)
                if seen is None:
                    pending += chunk
                    lines = pending.split(b"\n")
                    pending = lines.pop()
                    if any(marker in line for line in lines):
                        seen = now - start
                    elif len(pending) > 65536:
                        pending = pending[-65536:]
        _pid, status, usage = os.wait4(process.pid, 0)
        finished = time.monotonic() - start
    if seen is None and marker in pending:
        seen = finished
    if os.waitstatus_to_exitcode(status) != 0 or seen is None:
        print(f"TimeToLine: status {os.waitstatus_to_exitcode(status)}, marker {'seen' if seen else 'not seen'}",
              file=sys.stderr)
        return 1
    print(f"{seen:.3f} {finished:.3f} {usage.ru_maxrss}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
