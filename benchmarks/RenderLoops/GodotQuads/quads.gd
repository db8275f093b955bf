# Sprites of one 16 x 16 texture (a checker made here) in a grid over a 1136 x 640 window: PEER_QUADS of them
# (default 2,000, a 50 x 40 grid; 50 * sqrt(count / 2000) columns, rounded, so the grid keeps its shape).
# The sprites are drawn into an offscreen 1136 x 640 viewport, not presented (the window stays 64 x 64), and
# each frame is read back to memory, as the engine's side takes its frames out. Runs PEER_FRAMES frames
# (default 500) after 50 warm-up frames, prints the mean frame time in nanoseconds as "peer: mean frame time
# <n> ns", then quits; PEER_PNG=<file> saves the last frame there first.
extends SceneTree

const SIZE = 16

var frames = 0
var wanted = 500
var warm = 50
var start = 0
var view = null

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
	OS.window_size = Vector2(64, 64)
	view = Viewport.new()
	view.size = Vector2(1136, 640)
	view.usage = Viewport.USAGE_2D
	view.disable_3d = true
	view.transparent_bg = false
	view.render_target_update_mode = Viewport.UPDATE_ALWAYS
	root.add_child(view)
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
		view.add_child(sprite)

func _idle(_delta):
	var frame = view.get_texture().get_data()
	if frame.get_width() != 1136:
		print("peer: the frame was not read back")
	frames += 1
	if frames == warm:
		start = OS.get_ticks_usec()
	if frames >= warm + wanted:
		print("peer: mean frame time %d ns" % ((OS.get_ticks_usec() - start) * 1000 / wanted))
		var png = OS.get_environment("PEER_PNG")
		if png != "":
			var shot = view.get_texture().get_data()
			shot.flip_y()
			shot.save_png(png)
		quit()
	return false
