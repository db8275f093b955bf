#!/usr/bin/env python3
"""Writes the symbol map of a linked program: the code range of every function, for managed stack traces.

  write-symbol-map.py <program> <map file>

The runtime maps a native return address to the managed method whose code holds it. Without code lengths it
can only take the method that starts below the address, so a frame in native code between two methods (a
helper, an engine call) was named after the method before it. The map lists every function's range as
linked (before the load slide): a frame inside a managed method's range gives that method, one inside any
other function's range gives no method and is left out of the trace.

Format (little-endian): the count (Int32), then per range its start (UInt64) and length (UInt32), the ranges'
ends ascending. The functions come from `readelf -sW` (FUNC symbols with code, in a section); of functions at
one address (aliases, folded code) one range is kept, and a range that overlaps the one before it is dropped,
so the ranges never overlap and their ends ascend with their starts.
"""
import os
import struct
import subprocess
import sys


def function_ranges(readelf_text):
    """The (start, length) of every function of a `readelf -sW` listing, sorted, without overlaps."""
    ranges = {}
    for line in readelf_text.splitlines():
        fields = line.split()
        # Num: Value Size Type Bind Vis Ndx Name
        if len(fields) < 7 or not fields[0].endswith(":") or fields[3] != "FUNC" or fields[6] in ("UND", "ABS"):
            continue
        try:
            start = int(fields[1], 16)
            size_text = fields[2]
            length = int(size_text, 16) if size_text.lower().startswith("0x") else int(size_text)
        except ValueError:
            continue
        if start == 0 or length <= 0 or length >= 1 << 32:
            continue
        ranges[start] = max(length, ranges.get(start, 0))
    kept = []
    for start in sorted(ranges):
        length = ranges[start]
        if kept and start < kept[-1][0] + kept[-1][1]:
            continue
        kept.append((start, length))
    return kept


def map_bytes(ranges):
    return struct.pack("<i", len(ranges)) + b"".join(struct.pack("<QI", start, length) for start, length in ranges)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, out = sys.argv[1:]
    listing = subprocess.run(["readelf", "-sW", program], check=True, capture_output=True, text=True).stdout
    ranges = function_ranges(listing)
    if not ranges:
        sys.exit("write-symbol-map: %s lists no functions (a stripped program?)" % program)
    temporary = out + ".part"
    with open(temporary, "wb") as f:
        f.write(map_bytes(ranges))
    os.replace(temporary, out)


if __name__ == "__main__":
    main()
