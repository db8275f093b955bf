# The crowd demonstration scene's last frame (content/demos/crowd.txt): every agent's colour at its goal,
# worked out from the declaration's `use CrowdAgent` lines, its material and the camera (straight down on
# (12, 10), orthographic, 11 units to the top edge); the floor, the wall and the background over the gap.
import os
import sys

from caption import check_caption, inside as in_caption
from png import near, read_png

here = os.path.dirname(os.path.abspath(__file__))
declaration = os.path.join(here, "..", "..", "..", "content", "demos", "crowd.txt")
colours = {4: (51, 153, 255, 255), 5: (255, 153, 26, 255)}

width, height, pixel = read_png(sys.argv[1])
scale = height / 2.0 / 11.0


def screen(x, z):
    return width / 2.0 + (x - 12.0) * scale, height / 2.0 + (z - 10.0) * scale


def seen_near(x, z, colour, reach=4):
    sx, sy = screen(x, z)
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            px, py = int(sx) + dx, int(sy) + dy
            if 0 <= px < width and 0 <= py < height and near(pixel(px, py), colour, 3):
                return True
    return False


agents = 0
for line in open(declaration):
    words = line.split()
    if len(words) < 11 or words[0] != "use" or words[1] != "CrowdAgent":
        continue
    # use CrowdAgent <id> "Crowd Agent <name>" <sx> <sz> <gx> <gz> <material>
    name = words[5].rstrip('"')
    gx, gz, material = float(words[8]), float(words[9]), int(words[10])
    if not seen_near(gx, gz, colours[material]):
        sx, sy = screen(gx, gz)
        sys.exit("demo-crowd: agent %s is not at its goal %g, %g (screen %d, %d is %s)"
                 % (name, gx, gz, sx, sy, pixel(int(sx), int(sy))))
    agents += 1
if agents != 32:
    sys.exit("demo-crowd: %d agents in the declaration, not 32" % agents)
# The caption in the margin left of the floor, a quarter down: the title, five lines of hint and two of
# status; it ends before the floor begins.
caption = check_caption(width, height, pixel, 0, 0.25, 8, name="demo-crowd: caption")
if caption[2] >= screen(0, 0)[0]:
    sys.exit("demo-crowd: the caption reaches %d, over the floor from %d" % (caption[2], screen(0, 0)[0]))
for what, (x, z), colour in (("floor", (0.5, 19.5), (115, 115, 115, 255)), ("strip", (23.5, 0.5), (115, 115, 115, 255)),
                             ("wall", (11, 1), (230, 230, 217, 255)), ("gap", (20.5, 0.5), (20, 20, 26, 255)),
                             ("background", (-2, 10), (20, 20, 26, 255)), ("background below the caption", (-2, 1), (20, 20, 26, 255))):
    sx, sy = screen(x, z)
    if in_caption(caption, int(sx), height - 1 - int(sy)):
        continue
    if not near(pixel(int(sx), int(sy)), colour, 3):
        sys.exit("demo-crowd: the %s at %g, %g (screen %d, %d) is %s, not %s" % (what, x, z, sx, sy, pixel(int(sx), int(sy)), colour))
print("demo-crowd: %d x %d frame, the caption beside the floor, all %d agents at their goals, floor, wall and gap where the declaration puts them"
      % (width, height, agents))
