#!/usr/bin/env python3
"""The generated game data the player sessions link into their bundles, unchanged by them.

The sessions' bundles hold hard links to the files of the build's data folder and of the tests' data folders laid
over it (bundle_data.py, `cp -Rl`): a session that wrote into one of its bundle's game files in place, instead of
replacing the link, would change the data every other session plays. `record` keeps each file's SHA-256 before the
sessions run; `check`, after the last of them, names every file changed, added or gone since.
Usage: DataUntouched.py record|check <record file> <data folder>..."""
import hashlib
import os
import sys


def digest(folders):
    files = {}
    for folder in folders:
        for root, dirs, names in os.walk(folder):
            dirs.sort()
            for name in sorted(names):
                path = os.path.join(root, name)
                with open(path, "rb") as f:
                    files[os.path.abspath(path)] = hashlib.sha256(f.read()).hexdigest()
    return files


def main(argv):
    if len(argv) < 4 or argv[1] not in ("record", "check"):
        print(__doc__.splitlines()[-1])
        return 2
    mode, record, folders = argv[1], argv[2], argv[3:]
    now = digest(folders)
    if mode == "record":
        with open(record, "w") as f:
            f.writelines("%s %s\n" % (value, name) for name, value in sorted(now.items()))
        print("DataUntouched: %d files of %s recorded" % (len(now), ", ".join(folders)))
        return 0
    if not os.path.isfile(record):
        print("DataUntouched: no record at %s: run VornaPlayer.DataRecorded before the sessions" % record)
        return 1
    with open(record) as f:
        before = dict(reversed(line.rstrip("\n").split(" ", 1)) for line in f if line.strip())
    faults = ["%s changed" % name for name in sorted(before) if name in now and now[name] != before[name]]
    faults += ["%s gone" % name for name in sorted(before) if name not in now]
    faults += ["%s added" % name for name in sorted(now) if name not in before]
    for fault in faults:
        print("DataUntouched: %s since the sessions started (a session wrote through a bundle's link)" % fault)
    print("DataUntouched: %s" % ("failed" if faults else "the %d data files are as they were" % len(now)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
