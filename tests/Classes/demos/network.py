# The networking demonstration scene's last frame without a network (content/demos/network.txt): the server's
# cube stays where the scene puts it, (0, 0.5, -2), and the client's grey cube at (0, 0.5, 4.5), unit cubes
# seen straight down from (0, 20, 0), orthographic, 6 units to the top edge; around them and on their paths
# (z = 2 and z = -4.5) the background.
import sys

from caption import check_caption
from png import near, read_png

width, height, pixel = read_png(sys.argv[1])
late = len(sys.argv) > 2 and sys.argv[2] == "late"
# The caption at the top left, clear of the cubes: the title, three lines of hint and four of status (the
# player's role, the setting or how to start one, what it carries, where the server's cube is).
caption = check_caption(width, height, pixel, 0, 0, 8, name="demo-network: caption")
scale = height / 2.0 / 6.0
orange, grey, green, background = (255, 140, 26, 255), (153, 153, 153, 255), (51, 204, 77, 255), (20, 20, 26, 255)


def screen(x, z):
    return int(width / 2.0 + x * scale), int(height / 2.0 + z * scale)


# With "late": the last frame of a player that joined the network late, when both cubes have ended their
# paths: the server's at (8, 0.5, 2), the client's at (8, 0.5, -4.5) coloured green by the buffered call;
# where the scene put them, the background.
late_checks = [("server cube at its path's end", (8, 2), orange), ("its corner", (7.6, 2.4), orange),
               ("client cube at its path's end", (8, -4.5), green), ("its corner", (7.6, -4.1), green),
               ("the server cube's scene spot", (0, -2), background), ("the client cube's scene spot", (0, 4.5), background),
               ("the paths' start", (-8, 2), background), ("the client path's start", (-8, -4.5), background)]
checks = [("cube's centre", (0, -2), orange), ("cube's corner", (0.4, -2.4), orange),
          ("cube's other corner", (-0.4, -1.6), orange)]
checks += [("background beside the cube", (dx, -2 + dz), background)
           for dx, dz in ((0.75, 0), (-0.75, 0), (0, 0.75), (0, -0.75))]
checks += [("empty path", (x, 2), background) for x in (-8, 0, 8)]
checks += [("client cube's centre", (0, 4.5), grey), ("client cube's corner", (0.4, 4.9), grey),
           ("beside the client cube", (0.75, 4.5), background)]
checks += [("client cube's empty path", (x, -4.5), background) for x in (-8, 0, 8)]
for what, (x, z), colour in (late_checks if late else checks):
    sx, sy = screen(x, z)
    if not near(pixel(sx, sy), colour, 3):
        sys.exit("demo-network: the %s at %g, %g (screen %d, %d) is %s, not %s" % (what, x, z, sx, sy, pixel(sx, sy), colour))
if late:
    print("demo-network: %d x %d frame of the late joiner, its caption, both cubes at their paths' ends, the client's green" % (width, height))
    sys.exit(0)
print("demo-network: %d x %d frame, the caption, the cubes at (0, -2) and (0, 4.5) and nothing on their paths" % (width, height))
