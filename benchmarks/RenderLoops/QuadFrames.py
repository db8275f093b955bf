"""Compares the engine's last quads frame with the peer's, so QuadsAgainstPeer.sh can show both sides drew the
same picture.

  QuadFrames.py <engine frame> <peer frame.png> <width> <height>

The engine's frame is raw RGBA, rows bottom up (VORNA_QUADS_FRAME); the peer's an 8-bit PNG (PEER_PNG). Prints
"<share>% of the pixels within 8 of each other in every channel, <n> differ" and exits 1 when the sizes differ.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "Classes", "demos"))
from png import decode_png  # noqa: E402

TOLERANCE = 8


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    width, height = int(sys.argv[3]), int(sys.argv[4])
    raw = open(sys.argv[1], "rb").read()
    w, h, step, rows = decode_png(sys.argv[2])
    if (w, h) != (width, height) or len(raw) != width * height * 4:
        print("the frames' sizes differ: %d x %d and %d bytes" % (w, h, len(raw)))
        sys.exit(1)
    differ = 0
    for y in range(height):
        mine = raw[(height - 1 - y) * width * 4:(height - y) * width * 4]
        theirs = rows[y]
        for x in range(width):
            a, b = 4 * x, step * x
            if (abs(mine[a] - theirs[b]) > TOLERANCE or abs(mine[a + 1] - theirs[b + 1]) > TOLERANCE or
                    abs(mine[a + 2] - theirs[b + 2]) > TOLERANCE):
                differ += 1
    print("%.2f%% of the pixels within %d of each other in every channel, %d differ" %
          (100.0 * (width * height - differ) / (width * height), TOLERANCE, differ))


if __name__ == "__main__":
    main()
