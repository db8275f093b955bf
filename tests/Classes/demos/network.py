# The networking demonstration scene's last frame without a network (content/demos/network.txt): the server's
# cube stays where the scene puts it, (0, 0.5, -2), a unit cube seen straight down from (0, 20, 0),
# orthographic, 6 units to the top edge; around it and on its path (z = 2) the background.
import sys

from png import near, read_png

width, height, pixel = read_png(sys.argv[1])
scale = height / 2.0 / 6.0
orange, background = (255, 140, 26, 255), (20, 20, 26, 255)


def screen(x, z):
    return int(width / 2.0 + x * scale), int(height / 2.0 + z * scale)


checks = [("cube's centre", (0, -2), orange), ("cube's corner", (0.4, -2.4), orange),
          ("cube's other corner", (-0.4, -1.6), orange)]
checks += [("background beside the cube", (dx, -2 + dz), background)
           for dx, dz in ((0.75, 0), (-0.75, 0), (0, 0.75), (0, -0.75))]
checks += [("empty path", (x, 2), background) for x in (-8, 0, 8)]
for what, (x, z), colour in checks:
    sx, sy = screen(x, z)
    if not near(pixel(sx, sy), colour, 3):
        sys.exit("demo-network: the %s at %g, %g (screen %d, %d) is %s, not %s" % (what, x, z, sx, sy, pixel(sx, sy), colour))
print("demo-network: %d x %d frame, the cube at (0, -2) and nothing on its path" % (width, height))
