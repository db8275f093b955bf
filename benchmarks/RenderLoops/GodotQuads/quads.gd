# 2,000 sprites of one 16 x 16 texture (a checker made here) in a 50 x 40 grid over a 1136 x 640 window.
# Runs PEER_FRAMES frames (default 500) after 50 warm-up frames, prints the mean frame time in nanoseconds as
# "peer: mean frame time <n> ns", then quits; PEER_PNG=<file> saves the last frame there first.
extends SceneTree

const COLUMNS = 50
const ROWS = 40
const SIZE = 16

var frames = 0
var wanted = 500
var warm = 50
var start = 0

func _initialize():
	var text = OS.get_environment("PEER_FRAMES")
	if text != "":
		wanted = int(text)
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
	var cell_w = 1136.0 / COLUMNS
	var cell_h = 640.0 / ROWS
	for i in range(COLUMNS * ROWS):
		var sprite = Sprite.new()
		sprite.texture = texture
		sprite.centered = false
		sprite.position = Vector2(floor((i % COLUMNS) * cell_w), floor((i / COLUMNS) * cell_h))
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
