#!/usr/bin/env python3
"""Runs the player on a headless script that waits for what the game prints: each `await:N:TEXT` word of
VORNA_HEADLESS_SCRIPT (TEXT with %XX escapes, as the back end's `type:` word) holds the script there until the
game's output shows TEXT (after the previous await's match), a tick at a time, at most N ticks; the words after
it go on from there. The script up to the first await is the back end's own, the rest is fed a piece at a time
through its `feed` word (Platform/Host: it reads the script on from standard input and answers each line when
its events are done). The game's output goes to standard output as it comes, with "PlayAwaiting: TEXT after N
ticks" at each match; a TEXT not seen in its N ticks ends the run ("PlayAwaiting: TEXT not seen in N ticks")
with status 3. So a session waits for a screen's end (the hub's story: "MenuScreen: the story is over") rather
than for a number of ticks that a change of its timing breaks.
Usage: PlayAwaiting.py <player> [arguments...]; the player's own status otherwise.
"""
import os
import re
import signal
import subprocess
import sys
import urllib.parse

AWAIT = re.compile(r"^await:(\d+):(\S+)$")


def pieces(script):
    """The script's words before the first await, then (the awaited text, its ticks, the words after it) for
    each await."""
    head, waits = [], []
    for word in script.split():
        match = AWAIT.match(word)
        if match:
            waits.append((urllib.parse.unquote(match.group(2)), int(match.group(1)), []))
        elif waits:
            waits[-1][2].append(word)
        else:
            head.append(word)
    return head, waits


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    head, waits = pieces(os.environ.get("VORNA_HEADLESS_SCRIPT", ""))
    if not waits:
        os.execv(sys.argv[1], sys.argv[1:])
    env = dict(os.environ, VORNA_HEADLESS_SCRIPT=" ".join(head + ["feed"]))
    player = subprocess.Popen(sys.argv[1:], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT)
    # A session's timeout ends this process: the player with it.
    for number in (signal.SIGTERM, signal.SIGINT):
        signal.signal(number, lambda *_: player.terminate())
    status = None
    printed = []
    since = 0
    step = None

    def feed(line):
        try:
            player.stdin.write(line.encode() + b"\n")
            player.stdin.flush()
        except (BrokenPipeError, ValueError):
            pass

    for raw in player.stdout:
        line = raw.decode("utf-8", "replace")
        sys.stdout.write(line)
        sys.stdout.flush()
        printed.append(line.rstrip("\n"))
        if player.stdin.closed or not (printed[-1] == "headless: feed open" or printed[-1].startswith("headless: feed line ")):
            continue
        if step is None and waits:
            text, ticks, after = waits.pop(0)
            step = [text, ticks, 0, after]
        if step is None:
            player.stdin.close()
            continue
        text, ticks, waited, after = step
        found = next((k for k in range(since, len(printed)) if text in printed[k]), None)
        if found is not None:
            since = found + 1
            print("PlayAwaiting: %s after %d ticks" % (text, waited), flush=True)
            step = None
            feed(" ".join(after))
        elif waited >= ticks:
            print("PlayAwaiting: %s not seen in %d ticks" % (text, ticks), flush=True)
            status = 3
            step = None
            waits.clear()
            feed("terminate")
        else:
            step[2] += 1
            feed("ticks:1")
    code = player.wait()
    if status is None and code < 0:
        # The player ended by a signal (a session's `kill`): this process ends by it too, for the session's check.
        if -code != signal.SIGKILL:
            signal.signal(-code, signal.SIG_DFL)
        os.kill(os.getpid(), -code)
    return status if status is not None else code


if __name__ == "__main__":
    sys.exit(main())
