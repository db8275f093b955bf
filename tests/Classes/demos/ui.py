# The UI demonstration scene's frame (content/demos/ui.txt) against colours and boxes worked out from the
# scene's declaration.
import sys

from png import near, read_png

width, height, pixel = read_png(sys.argv[1])
if (width, height) != (1136, 640):
    sys.exit("demo-ui: the frame is %d x %d, not 1136 x 640" % (width, height))
# The camera's background 0.10 0.12 0.20: bytes 26, 31, 51 (x 255, rounded).
clear = (26, 31, 51, 255)
for x, y in ((0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)):
    if not near(pixel(x, y), clear):
        sys.exit("demo-ui: corner %d, %d is %s, not the camera's background %s" % (x, y, pixel(x, y), clear))
print("demo-ui: %d x %d frame, the camera's background in the corners" % (width, height))
