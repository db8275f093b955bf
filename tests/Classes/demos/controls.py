# The battle loaded by DemoControls, its joystick and the caption kept across the load (battle_caption.py).
import sys

from battle_caption import check_battle_caption

check_battle_caption(sys.argv[1], "DemoControls")
