# A scene of the counts and layers of the engine's timed battle frame (benchmarks/Player/BattleFrame.sh), at
# 1136x640: the sky cleared to its lower tone and drawn over in two tones (the whole screen, then the lower
# tone's edge from row 140), a cloud, the mountains, the hills and the ground across the screen (the mountains' and hills' tops
# transparent, the ground opaque), ten characters of six animated parts each, ten shots flying, twenty damage
# popups rising and fading, a HUD of 31 controls (bars, labels, round buttons, the stick) and the stage
# dialogue's two panels with their lines. Its pictures are made here (nothing binary is kept). Runs
# PEER_FRAMES frames (default 300) after 60 warm-up frames and prints "peer: mean frame time <n> ns"; with
# PEER_READ_BACK=1 each frame also reads the frame back to memory, as the engine's timed frames do.
# PEER_PNG=<file> saves the last frame.
extends SceneTree

var frames = 0
var wanted = 300
var warm = 60
var start = 0
var read_back = false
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
	var world = Node2D.new()
	root.add_child(world)
	# The sky in two tones, as the battle's backdrop camera draws it over its clear: "Sky" past every edge of
	# the screen and the lighter "Horizon" from row 140 down, blended sprites of one 16 x 16 picture.
	var sky = block(16, 16, Color(1, 1, 1))
	var upper = sprite(sky, Vector2(-232, -80), Vector2(100, 50), world)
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
	# Ten characters of six parts (body, head, two arms, two legs), each part turning every frame.
	var body = block(32, 64, Color(0.3, 0.4, 0.8))
	var head = disc(64, Color(0.4, 0.75, 0.35), Color(0.1, 0.2, 0.1))
	var limb = block(16, 64, Color(0.6, 0.3, 0.5))
	for i in range(10):
		var character = Node2D.new()
		character.position = Vector2(120 + i * 95, 120 + (i % 3) * 20)
		world.add_child(character)
		for p in [[body, Vector2(20, 60), Vector2(2, 1.8)], [head, Vector2(0, 0), Vector2(1.4, 1.4)],
				[limb, Vector2(8, 70), Vector2(1.6, 1.4)], [limb, Vector2(76, 70), Vector2(1.6, 1.4)],
				[limb, Vector2(24, 170), Vector2(1.8, 1.5)], [limb, Vector2(60, 170), Vector2(1.8, 1.5)]]:
			parts.append(sprite(p[0], p[1], p[2], character))
	# Ten shots.
	var shot = disc(32, Color(0.8, 0.3, 0.9), Color(0.4, 0.1, 0.5))
	for i in range(10):
		shots.append(sprite(shot, Vector2(100 + i * 100, 200 + (i % 4) * 30), Vector2(1.5, 1.5), world))
	# Twenty damage popups.
	for i in range(20):
		var label = Label.new()
		label.text = str(100 + i * 37)
		label.rect_position = Vector2(80 + i * 50, 100 + (i % 5) * 40)
		label.rect_scale = Vector2(2, 2)
		label.add_color_override("font_color", Color(1, 0.85, 0.2))
		world.add_child(label)
		popups.append(label)
	# The HUD: 31 controls.
	var hud = CanvasLayer.new()
	root.add_child(hud)
	var round_button = disc(128, Color(0.15, 0.2, 0.3, 0.7), Color(0.9, 0.95, 1, 0.9))
	var bar = block(8, 8, Color(0.85, 0.2, 0.2))
	var bar_back = block(8, 8, Color(0.1, 0.1, 0.15, 0.8))
	var count = 0
	for b in [[Vector2(120, 28), Vector2(30, 3.5)], [Vector2(120, 66), Vector2(30, 3.5)], [Vector2(320, 10), Vector2(60, 1.2)]]:
		var back = TextureRect.new()
		back.texture = bar_back
		back.expand = true
		back.rect_position = b[0]
		back.rect_size = Vector2(b[1].x * 8, b[1].y * 8)
		hud.add_child(back)
		var front = TextureRect.new()
		front.texture = bar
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
	# The stage dialogue's two panels over the stage and the controls, each with its line.
	var panel = block(8, 8, Color(0.25, 0.25, 0.4, 0.6))
	for d in [["Welcome to your first battle!", Vector2(330, 160)], ["Tap here to learn the controls.", Vector2(330, 318)]]:
		var back = TextureRect.new()
		back.texture = panel
		back.expand = true
		back.rect_position = d[1]
		back.rect_size = Vector2(480, 88)
		hud.add_child(back)
		var line = Label.new()
		line.text = d[0]
		line.rect_position = d[1] + Vector2(100, 34)
		line.rect_scale = Vector2(1.5, 1.5)
		hud.add_child(line)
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
		s.position.x = fmod(s.position.x + 12.0, 1136.0)
	for i in range(popups.size()):
		var p = popups[i]
		var age = fmod(time + i * 0.05, 1.0)
		p.rect_position.y = 100 + (i % 5) * 40 - age * 60
		p.modulate.a = 1.0 - age
	if read_back:
		var shot = root.get_texture().get_data()
		if shot.get_width() != 1136:
			print("peer: the frame was not read back")
	frames += 1
	if frames == warm:
		start = OS.get_ticks_usec()
	if frames >= warm + wanted:
		print("peer: mean frame time %d ns" % ((OS.get_ticks_usec() - start) * 1000 / wanted))
		var png = OS.get_environment("PEER_PNG")
		if png != "":
			var picture = root.get_texture().get_data()
			picture.flip_y()
			picture.save_png(png)
		quit()
	return false
