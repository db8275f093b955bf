# Runs PEER_FRAMES idle frames (default 20000) after 100 warm-up frames, prints the mean frame time in
# nanoseconds as "peer: mean frame time <n> ns", then quits; PEER_FRAMES=1 quits after the first frame.
# The first idle call prints "peer: first idle frame", before that frame is drawn; the end of the first drawn
# and presented frame prints "peer: first frame drawn" (start-up timings watch for it).
extends SceneTree

var frames = 0
var wanted = 20000
var warm = 100
var start = 0

func _initialize():
	var text = OS.get_environment("PEER_FRAMES")
	if text != "":
		wanted = int(text)
	if wanted <= 1:
		warm = 0
	VisualServer.connect("frame_post_draw", self, "_drawn", [], CONNECT_ONESHOT)

func _drawn():
	print("peer: first frame drawn")

func _idle(_delta):
	frames += 1
	if frames == 1:
		print("peer: first idle frame")
	if frames == warm:
		start = OS.get_ticks_usec()
	if frames >= warm + wanted:
		if warm > 0:
			print("peer: mean frame time %d ns" % ((OS.get_ticks_usec() - start) * 1000 / wanted))
		quit()
	return false
