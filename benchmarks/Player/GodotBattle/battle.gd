# A scene of the counts and layers of the engine's timed battle frame (benchmarks/Player/BattleFrame.sh), at
# 1136x640, drawn into an offscreen viewport of that size (the window stays 64 x 64: the engine's headless
# frames are not presented either) and, with PEER_READ_BACK=1, read back to memory every frame, as the
# engine's are: the sky cleared to its lower tone and drawn over in two tones (the upper tone over the rows it
# shows, -80 to 140, as the engine's backdrop draws it; the lower tone's edge from row 140), a cloud, the
# mountains, the hills and the ground across the screen (the mountains' and hills' tops transparent, the
# ground opaque), the hero and ten enemies in a row ahead of it (slimes and bats by turns, in the sample
# data's colours, six animated parts each, a health bar over each enemy), the hero's companion (a small bat
# of three parts by his head, as the battle's), ten shots flying, ten sparks under
# the enemies, twenty damage popups over the enemies (two each) and a HUD of 31 controls (bars, labels, round
# buttons, the stick). Its pictures are made here (nothing binary is kept); the objects' colours are those
# FrameCensus.py counts. Runs PEER_FRAMES frames (default 300) after 60 warm-up frames and prints "peer: mean
# frame time <n> ns". PEER_PNG=<file> saves the last frame. PEER_WINDOWED=1 draws the scene into the
# 1136x640 window instead and presents each frame to the X server, reading nothing back (the windowed figure).
# PEER_LAYERS=<n> adds n full-screen blended layers over the backdrop (a nearly clear white), to measure what
# one such layer costs here.
extends SceneTree

var frames = 0
var wanted = 300
var warm = 60
var start = 0
var read_back = false
var view = null
var parts = []
var shots = []
var popups = []
var time = 0.0
func picture(w, h, top, bottom, edge):
	# A w x h picture: `bottom` below a jagged top line (a ridge of period w / 4, `edge` high), clear above.
	var image = Image.new()
	image.create(w, h, false, Image.FORMAT_RGBA8)
	image.lock()
	for x in range(w):
		var ridge = int(edge * abs(((x * 4) % w) - w / 2) / float(w / 2))
		for y in range(h):
			if y < ridge:
				image.set_pixel(x, y, Color(0, 0, 0, 0))
			elif y < ridge + 4:
				image.set_pixel(x, y, top)
			else:
				image.set_pixel(x, y, bottom)
	image.unlock()
	var texture = ImageTexture.new()
	texture.create_from_image(image, Texture.FLAG_FILTER)
	return texture

func disc(size, fill, line):
	var image = Image.new()
	image.create(size, size, false, Image.FORMAT_RGBA8)
	image.lock()
	var r = size / 2.0
	for y in range(size):
		for x in range(size):
			var d = Vector2(x + 0.5 - r, y + 0.5 - r).length()
			if d > r:
				image.set_pixel(x, y, Color(0, 0, 0, 0))
			elif d > r - 3:
				image.set_pixel(x, y, line)
			else:
				image.set_pixel(x, y, fill)
	image.unlock()
	var texture = ImageTexture.new()
	texture.create_from_image(image, Texture.FLAG_FILTER)
	return texture

func block(w, h, color):
	var image = Image.new()
	image.create(w, h, false, Image.FORMAT_RGBA8)
	image.fill(color)
	var texture = ImageTexture.new()
	texture.create_from_image(image, Texture.FLAG_FILTER)
	return texture

func sprite(texture, position, scale, parent):
	var s = Sprite.new()
	s.texture = texture
	s.centered = false
	s.position = position
	s.scale = scale
	parent.add_child(s)
	return s

func _initialize():
	var text = OS.get_environment("PEER_FRAMES")
	if text != "":
		wanted = int(text)
	read_back = OS.get_environment("PEER_READ_BACK") == "1"
	OS.vsync_enabled = false
	if OS.get_environment("PEER_WINDOWED") == "1":
		view = root
	else:
		OS.window_size = Vector2(64, 64)
		view = Viewport.new()
		view.size = Vector2(1136, 640)
		view.usage = Viewport.USAGE_2D
		view.disable_3d = true
		view.transparent_bg = false
		view.render_target_update_mode = Viewport.UPDATE_ALWAYS
		root.add_child(view)
	var world = Node2D.new()
	view.add_child(world)
	# The sky in two tones, as the battle's backdrop camera draws it over its clear: "Sky" over the rows it
	# shows and the lighter "Horizon" from row 140 down, blended sprites of one 16 x 16 picture.
	var sky = block(16, 16, Color(1, 1, 1))
	var upper = sprite(sky, Vector2(-232, -80), Vector2(100, 220 / 16.0), world)
	upper.modulate = Color(0.38, 0.6, 0.92)
	var lower = sprite(sky, Vector2(-232, 140), Vector2(100, 36.25), world)
	lower.modulate = Color(0.55, 0.75, 0.95)
	# Below its top edge the lower tone is the clear colour: as the engine's meadow backdrop, only the top three
	# rows of its picture are drawn (109 rows of the screen), the clear holds the rest.
	lower.region_enabled = true
	lower.region_rect = Rect2(0, 0, 16, 3)
	# The backdrop: a cloud, then mountains (rows 80-330), hills (200-330) and the ground (300-640).
	sprite(disc(64, Color(1, 1, 0.85), Color(1, 0.95, 0.6)), Vector2(830, 30), Vector2(2.2, 2.2), world)
	sprite(picture(256, 64, Color(0.45, 0.5, 0.6), Color(0.55, 0.6, 0.7), 40), Vector2(0, 80), Vector2(1136 / 256.0, 250 / 64.0), world)
	sprite(picture(256, 64, Color(0.3, 0.6, 0.3), Color(0.4, 0.7, 0.35), 24), Vector2(0, 200), Vector2(1136 / 256.0, 130 / 64.0), world)
	sprite(picture(256, 64, Color(0.35, 0.65, 0.3), Color(0.45, 0.32, 0.2), 0), Vector2(0, 300), Vector2(1136 / 256.0, 340 / 64.0), world)
	var layers = int(OS.get_environment("PEER_LAYERS")) if OS.get_environment("PEER_LAYERS") != "" else 0
	for i in range(layers):
		var layer = sprite(sky, Vector2(0, 0), Vector2(1136 / 16.0, 640 / 16.0), world)
		layer.modulate = Color(1, 1, 1, 0.02)
	# The hero and ten enemies of six parts (body, head, two arms, two legs), each part turning every frame;
	# the enemies 51 pixels apart from x 396, slimes on the ground and bats above them, each under its
	# health bar.
	var hero_body = block(32, 64, Color(0.1, 0.17, 0.35))
	var slime_body = block(40, 32, Color8(0x33, 0xc7, 0xb2))
	var bat_body = block(40, 32, Color8(0x94, 0x66, 0xa8))
	var head = disc(32, Color(0.3, 0.2, 0.4), Color(0.1, 0.1, 0.1))
	var limb = block(8, 32, Color(0.6, 0.3, 0.5))
	var bar = block(8, 8, Color8(0xe5, 0x33, 0x2e))
	var bar_back = block(8, 8, Color(0.1, 0.1, 0.15, 0.8))
	for i in range(11):
		var character = Node2D.new()
		var body = hero_body
		var size = Vector2(2, 2.2)
		if i == 0:
			character.position = Vector2(250, 130)
		else:
			body = slime_body if i % 2 == 1 else bat_body
			size = Vector2(1.8, 1.8)
			character.position = Vector2(396 + (i - 1) * 51 - 36, 195 if i % 2 == 1 else 120)
		world.add_child(character)
		for p in [[body, Vector2(0, 0), size], [head, Vector2(12, -24), Vector2(1, 1)],
				[limb, Vector2(-10, 10), Vector2(1, 1)], [limb, Vector2(70, 10), Vector2(1, 1)],
				[limb, Vector2(8, 50), Vector2(1, 0.8)], [limb, Vector2(56, 50), Vector2(1, 0.8)]]:
			parts.append(sprite(p[0], p[1], p[2], character))
		if i > 0:
			sprite(bar_back, character.position + Vector2(-44, -44), Vector2(20, 3.5), world)
			sprite(bar, character.position + Vector2(-42, -42), Vector2(19.5, 3), world)
	# The hero's companion, a small bat by his head (a torso and two wings, turning as the other parts).
	var companion = Node2D.new()
	companion.position = Vector2(306, 98)
	world.add_child(companion)
	var bat_colour = Color8(0x94, 0x66, 0xa8)
	parts.append(sprite(disc(36, bat_colour, bat_colour), Vector2(0, 0), Vector2(1, 1), companion))
	for w in [Vector2(4, 12), Vector2(26, 12)]:
		parts.append(sprite(block(8, 20, bat_colour), w, Vector2(1, 1), companion))
	# Ten shots, flying ahead of the hero over the hills, and a spark under each enemy.
	var shot = disc(32, Color8(0x80, 0xc1, 0x8c), Color8(0x80, 0xc1, 0x8c))
	for i in range(10):
		shots.append(sprite(shot, Vector2(380 + i * 64, 200), Vector2(1, 1), world))
	var spark = disc(32, Color8(0xff, 0xf2, 0x8c), Color(1, 0.75, 0.3))
	for i in range(10):
		sprite(spark, Vector2(380 + i * 51, 262), Vector2(1.2, 1.2), world)
	# Twenty damage popups, two over each enemy.
	for i in range(20):
		var label = Label.new()
		label.text = "123"
		label.rect_position = Vector2(376 + (i % 10) * 51, 170 - (i / 10) * 6)
		label.rect_scale = Vector2(2, 2)
		label.add_color_override("font_color", Color8(0xff, 0xf2, 0x66))
		world.add_child(label)
		popups.append(label)
	# The HUD: 31 controls.
	var hud = CanvasLayer.new()
	view.add_child(hud)
	var round_button = disc(128, Color(0.15, 0.2, 0.3, 0.7), Color(0.9, 0.95, 1, 0.9))
	var count = 0
	for b in [[Vector2(120, 28), Vector2(30, 3.5)], [Vector2(120, 66), Vector2(30, 3.5)], [Vector2(320, 10), Vector2(60, 1.2)]]:
		var back = TextureRect.new()
		back.texture = bar_back
		back.expand = true
		back.rect_position = b[0]
		back.rect_size = Vector2(b[1].x * 8, b[1].y * 8)
		hud.add_child(back)
		var front = TextureRect.new()
		front.texture = block(8, 8, Color(0.85, 0.2, 0.2))
		front.expand = true
		front.rect_position = b[0] + Vector2(2, 2)
		front.rect_size = Vector2(b[1].x * 8 - 4, b[1].y * 8 - 4)
		hud.add_child(front)
		count += 2
	for l in [["1000 / 1000", Vector2(200, 32)], ["LV.1", Vector2(150, 70)], ["TIME", Vector2(440, 30)],
			["2:55", Vector2(530, 26)], ["GOLD", Vector2(440, 70)], ["0", Vector2(550, 70)], ["10", Vector2(130, 190)]]:
		var label = Label.new()
		label.text = l[0]
		label.rect_position = l[1]
		label.rect_scale = Vector2(2, 2)
		hud.add_child(label)
		count += 1
	for c in [[Vector2(20, 20), 90], [Vector2(70, 130), 80], [Vector2(1055, 10), 60], [Vector2(20, 480), 140],
			[Vector2(100, 520), 70], [Vector2(860, 295), 90], [Vector2(740, 425), 90], [Vector2(850, 415), 90],
			[Vector2(720, 530), 100], [Vector2(850, 530), 100], [Vector2(990, 360), 100], [Vector2(975, 485), 130]]:
		var button = TextureRect.new()
		button.texture = round_button
		button.expand = true
		button.rect_position = c[0]
		button.rect_size = Vector2(c[1], c[1])
		hud.add_child(button)
		count += 1
	while count < 31:
		var icon = TextureRect.new()
		icon.texture = disc(32, Color(0.9, 0.9, 0.9), Color(0.2, 0.2, 0.2))
		icon.rect_position = Vector2(700 + count * 12, 300)
		hud.add_child(icon)
		count += 1

func _idle(delta):
	time += 1.0 / 30.0
	for i in range(parts.size()):
		parts[i].rotation = 0.3 * sin(time * 3.0 + i)
	for s in shots:
		s.position.x = 380 + fmod(s.position.x - 380 + 12.0, 640.0)
	for i in range(popups.size()):
		popups[i].rect_position.y = 170 - (i / 10) * 6 - floor(fmod(time + i * 0.05, 1.0) * 4)
	if read_back:
		var shot = view.get_texture().get_data()
		if shot.get_width() != 1136:
			print("peer: the frame was not read back")
	frames += 1
	if frames == warm:
		start = OS.get_ticks_usec()
	if frames >= warm + wanted:
		print("peer: mean frame time %d ns" % ((OS.get_ticks_usec() - start) * 1000 / wanted))
		var png = OS.get_environment("PEER_PNG")
		if png != "":
			var picture = view.get_texture().get_data()
			picture.flip_y()
			picture.save_png(png)
		quit()
	return false
