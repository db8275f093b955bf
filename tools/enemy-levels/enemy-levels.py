#!/usr/bin/env python3
"""The enemy level table, content/tables/enemy_levels.csv, from its rule.

Levels 0 and 1 are the hand-set start (level 0, as level 1, is the level outside a battle). From there, with
n = level - 1, each column grows by a rule paced to the player's own growth, which is additive: the weapon's
attack rises by its tier x 10 a slot level (30 upgrade steps), a better weapon adds its base (100 to 700), the
attack attribute adds 1 % a point (a point at 60 % of the level-ups), the health attribute 25 hit points a
point (at 40 %), armour and guard a share that saturates. A hero of enemy level 200 (chapter 10 at tier 5)
strikes some 25 to 40 times as hard as a new one and takes a hit some 5 to 10 times as well (its health
grows only with its level, which the flat experience of a clear keeps low, and armour and guard saturate),
while a stage there has twice the waves and slots of world 1. So:

  hit points   baseA = 100 x (1 + 0.05 n + 0.0006 n^2)   (x1.5 at level 10, x4.9 at 50, x35 at 200)
  attack       baseB = 20 x (1 + 0.03 n + 0.0001 n^2)    (x1.3 at level 10, x2.7 at 50, x11 at 200)
  recover      baseC = 1.5 + 0.005 n     (the seconds between attacks, times the enemy's factor)
  move speed   baseD = 2.5 + 0.0075 n    (also the walk animation's speed)
  critical     baseE = 0.5 + 0.001 n     (x the enemy's factor x 1000: the per-mille chance of a critical hit)
  coins        baseF = 3 + 1.8 n

World 1 (levels 1 to 10) grows slowly, as its hero does: a hero who has played 1-1 to 1-9 has about 400
experience (level 2), strikes for about 111 and has about 1,000 hit points, as a new one; the quadratic terms take
over as the upgrades and better weapons come. Its tenth stage has 1.5 times the hit points and 1.3 times the
attack of the first, its boss a fight that takes the hero's potions or a revive.

  enemy-levels.py [--tables DIR] --write   rewrite enemy_levels.csv
  enemy-levels.py [--tables DIR] --check   exit 1 with the first difference when it is not as written
"""
import argparse
import os
import sys

HEADER = "level,baseA,baseB,baseC,baseD,baseE,baseF"
START = ["0,100,20,1.5,2.5,0.5,3", "1,100,20,1.5,2.5,0.5,3"]
TOP = 200


def half_up(x):
    return int(x + 0.5)


def row(level):
    n = level - 1
    a = half_up(100 * (1 + 0.05 * n + 0.0006 * n * n))
    b = half_up(20 * (1 + 0.03 * n + 0.0001 * n * n))
    c = 1.5 + 0.005 * n
    d = 2.5 + 0.0075 * n
    e = 0.5 + 0.001 * n
    f = half_up(3 + 1.8 * n)
    return "%d,%d,%d,%.3f,%.4f,%.3f,%d" % (level, a, b, c, d, e, f)


def table():
    return "\n".join([HEADER] + START + [row(level) for level in range(2, TOP + 1)]) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tables", default=os.path.join(os.path.dirname(__file__), "..", "..", "content", "tables"))
    mode = ap.add_mutually_exclusive_group(required=True)
    mode.add_argument("--write", action="store_true")
    mode.add_argument("--check", action="store_true")
    a = ap.parse_args()
    path = os.path.join(a.tables, "enemy_levels.csv")
    wanted = table()
    if a.write:
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(wanted)
        return 0
    try:
        with open(path, encoding="utf-8", newline="") as f:
            have = f.read()
    except OSError as e:
        print("%s: cannot read: %s" % (path, e))
        return 1
    if have == wanted:
        return 0
    for i, (h, w) in enumerate(zip(have.split("\n"), wanted.split("\n"))):
        if h != w:
            print("%s:%d: is %r, the rule writes %r" % (path, i + 1, h, w))
            return 1
    print("%s: has %d lines, the rule writes %d" % (path, have.count("\n"), wanted.count("\n")))
    return 1


if __name__ == "__main__":
    sys.exit(main())
