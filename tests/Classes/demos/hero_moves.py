# What the hero's session (HeroSession.sh) and the standalone hero's session (HeroTypeASession.sh) check
# alike in their drive's lines: the moves the two drives play the same way (scripts/demos/Hero/HeroDriveMoves.h).
import re


def check_moves(one, fail, factor):
    """The idle hero on the ground at the origin; the knob to the right walks at 6 x (2 - move factor) units a
    second, then runs at 10 x; a jump 4.5 up and back on the ground; a dash of 7 units (the stage's bound far
    ahead). `one(pattern)` answers the one matching line, `fail(why)` stops the check."""
    one(r"idle at x 0\.00, y 0\.00, moving False, idle bool True")
    walk = float(one(r"walking at speed ([0-9.]+), walk bool True").group(1))
    if abs(walk - (2 - factor) * 6) > 0.01:
        fail("walk speed %.2f, not 6 x (2 - %.2f)" % (walk, factor))
    run = float(one(r"running at speed ([0-9.]+)").group(1))
    if abs(run - (2 - factor) * 10) > 0.01:
        fail("run speed %.2f, not 10 x (2 - %.2f)" % (run, factor))
    walked = float(one(r"walked ([0-9.-]+) to the right, idle bool True").group(1))
    if not walked > 2.0:
        fail("walked only %.2f" % walked)
    one("jump started, jumping True")
    peak = float(one(r"jumped to ([0-9.]+) and landed at y 0\.00, jumping False").group(1))
    if not 4.3 <= peak <= 4.5:
        fail("the jump rose to %.2f, not about 4.5" % peak)
    one("dash started, dashing True")
    one(r"dashed 7\.00, dashing False")
