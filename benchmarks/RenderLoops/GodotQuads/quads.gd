# Sprites of one 16 x 16 texture (a checker made here) in a grid over a 1136 x 640 window: PEER_QUADS of them
# (default 2,000, a 50 x 40 grid; 50 * sqrt(count / 2000) columns, rounded, so the grid keeps its shape).
# Runs PEER_FRAMES frames (default 500) after 50 warm-up frames, prints the mean frame time in nanoseconds as
# "peer: mean frame time <n> ns", then quits; PEER_PNG=<file> saves the last frame there first.
extends SceneTree

const SIZE = 16

var frames = 0
var wanted = 500
var warm = 50
var start = 0

func _initialize():
	var text = OS.get_environment("PEER_FRAMES")
	if text != "":
		wanted = int(text)
	var count = 2000
	var quads = OS.get_environment("PEER_QUADS")
	if quads != "" and int(quads) > 0:
		count = int(quads)
	var columns = max(1, int(round(50.0 * sqrt(count / 2000.0))))
	var rows = int((count + columns - 1) / columns)
	OS.vsync_enabled = false
	var image = Image.new()
	image.create(SIZE, SIZE, false, Image.FORMAT_RGBA8)
	image.lock()
	for y in range(SIZE):
		for x in range(SIZE):
			var on = ((x / 4) + (y / 4)) % 2 == 0
			image.set_pixel(x, y, Color(0.9, 0.8, 0.2, 1.0) if on else Color(0.2, 0.3, 0.8, 1.0))
	image.unlock()
	var texture = ImageTexture.new()
	texture.create_from_image(image, 0)
	var cell_w = 1136.0 / columns
	var cell_h = 640.0 / rows
	for i in range(count):
		var sprite = Sprite.new()
		sprite.texture = texture
		sprite.centered = false
		sprite.position = Vector2(floor((i % columns) * cell_w), floor((i / columns) * cell_h))
		root.add_child(sprite)

func _idle(_delta):
	frames += 1
	if frames == warm:
		start = OS.get_ticks_usec()
	if frames >= warm + wanted:
		print("peer: mean frame time %d ns" % ((OS.get_ticks_usec() - start) * 1000 / wanted))
		var png = OS.get_environment("PEER_PNG")
		if png != "":
			var shot = root.get_texture().get_data()
			shot.flip_y()
			shot.save_png(png)
		quit()
	return false
