"""Another client's windows on display <number>, as a user's other programs are: one that covers part of the
game's window, and one that takes the keyboard focus away from it. Commands, one a line on standard input,
each answered on standard output once the server has done it ("ok" and the window id, or "error: ..."):

  watch-maps           from now on, the windows other clients map are noted
  focus-new-then-away  waits (60 s at most) for the first window noted and for that window to hold the input focus,
                       then gives the focus to the 1 x 1 window of focus-away (answers its window id). The window
                       takes the focus itself: where no window manager runs, SDL gives its window the focus once it
                       is mapped (a manager would). A focus given by this program before that would be taken back
                       by the game's own request, which may reach the server after this program's focus-away.
  focus WINDOW         the input focus given to that window (the game's, as a click would)
  focus-away           a 1 x 1 window at the screen's top left corner, mapped and given the input focus
                       (a later unmap of the cover does not give the focus back to the game)
  cover X Y W H R G B  a window of that screen rectangle and solid colour, mapped over everything
  uncover              the cover destroyed (the server exposes what it hid)
  quit                 every window destroyed, the connection closed (also at the end of the input)

  CoverWindow.py <display number>
"""
import socket
import struct
import sys
import time

connection = socket.socket(socket.AF_UNIX)
connection.connect("/tmp/.X11-unix/X%d" % int(sys.argv[1]))


def receive(count):
    data = b""
    while len(data) < count:
        chunk = connection.recv(count - len(data))
        if not chunk:
            sys.exit("CoverWindow: the X server closed the connection")
        data += chunk
    return data


# Set-up: little-endian, protocol 11.0, no authorization; the reply gives the id range and the first screen's root.
connection.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
head = receive(8)
setup = receive(struct.unpack("<H", head[6:8])[0] * 4)
if head[0] != 1:
    sys.exit("CoverWindow: the X server refused the connection")
id_base, id_mask = struct.unpack("<II", setup[4:12])
vendor_length = struct.unpack("<H", setup[16:18])[0]
format_count = setup[21]
screen_at = 32 + (vendor_length + 3) // 4 * 4 + 8 * format_count
root = struct.unpack("<I", setup[screen_at:screen_at + 4])[0]
next_id = 0


def new_id():
    global next_id
    next_id += 1
    return id_base | (next_id & id_mask)


# Windows of other clients mapped since `watch-maps` (MapNotify events of the root's children), in order.
mapped = []


def note_event(message):
    # MapNotify (19, the top bit set when another client sent it): event, window, override-redirect.
    if message[0] & 0x7F == 19:
        window = struct.unpack("<I", message[8:12])[0]
        if window not in (cover, holder):
            mapped.append(window)


def round_trip():
    """GetInputFocus: its reply comes after every request before it has been done (or failed)."""
    connection.sendall(struct.pack("<BxH", 43, 1))
    while True:
        message = receive(32)
        if message[0] == 0:
            return "error: X error %d of request %d" % (message[1], message[10])
        if message[0] == 1:
            receive(struct.unpack("<I", message[4:8])[0] * 4)
            return None
        note_event(message)


def focused():
    """GetInputFocus (43): the window holding the input focus."""
    connection.sendall(struct.pack("<BxH", 43, 1))
    while True:
        message = receive(32)
        if message[0] == 0:
            return None
        if message[0] == 1:
            receive(struct.unpack("<I", message[4:8])[0] * 4)
            return struct.unpack("<I", message[8:12])[0]
        note_event(message)


def await_focus(window, seconds):
    """Whether the window comes to hold the input focus within the bound (its FocusIn events wake the wait)."""
    # ChangeWindowAttributes (2) of the window: this client's event mask on it, FocusChange (0x200000), set
    # before the focus is read, so that a focus taken after the read sends its FocusIn here.
    connection.sendall(struct.pack("<BxHIII", 2, 4, window, 0x800, 0x200000))
    deadline = time.monotonic() + seconds
    while focused() != window:
        left = deadline - time.monotonic()
        if left <= 0:
            return False
        connection.settimeout(left)
        try:
            note_event(receive(32))
        except socket.timeout:
            return False
        finally:
            connection.settimeout(None)
    return True


def await_map(seconds):
    """The first window another client maps after `watch-maps`, or None when none is mapped in time."""
    connection.settimeout(seconds)
    try:
        while not mapped:
            message = receive(32)
            if message[0] == 0:
                return None
            note_event(message)
    except socket.timeout:
        return None
    finally:
        connection.settimeout(None)
    return mapped[0]


def create(x, y, width, height, pixel):
    window = new_id()
    # CreateWindow (1), InputOutput, the parent's visual; values: background pixel (0x2), override-redirect (0x200).
    values = struct.pack("<II", pixel, 1)
    connection.sendall(struct.pack("<BBHIIhhHHHHII", 1, 0, 8 + 2, window, root, x, y, width, height, 0, 1, 0,
                                   0x2 | 0x200) + values)
    # MapWindow (8).
    connection.sendall(struct.pack("<BxHI", 8, 2, window))
    return window


def destroy(window):
    connection.sendall(struct.pack("<BxHI", 4, 2, window))


cover = holder = None
for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    answer = None
    if words[0] == "watch-maps":
        # ChangeWindowAttributes (2) of the root: its event mask, SubstructureNotify (0x80000).
        connection.sendall(struct.pack("<BxHIII", 2, 4, root, 0x800, 0x80000))
        window = root
    elif words[0] == "focus-new-then-away":
        # The window mapped first since `watch-maps`, once it holds the focus, then straight away the focus to the
        # 1 x 1 window, as a user who opened a program and clicked elsewhere at once.
        window = await_map(60)
        if window is None:
            print("error: no window was mapped within 60 s", flush=True)
            continue
        if not await_focus(window, 60):
            print("error: the window mapped never took the input focus within 60 s", flush=True)
            continue
        if holder is None:
            holder = create(0, 0, 1, 1, 0)
        connection.sendall(struct.pack("<BBHII", 42, 2, 3, holder, 0))
    elif words[0] == "focus-away":
        if holder is None:
            holder = create(0, 0, 1, 1, 0)
        # SetInputFocus (42), reverting to the parent, the root (PointerRoot would follow the mouse into the game).
        round_trip()
        connection.sendall(struct.pack("<BBHII", 42, 2, 3, holder, 0))
        window = holder
    elif words[0] == "focus" and len(words) == 2:
        window = int(words[1], 0)
        connection.sendall(struct.pack("<BBHII", 42, 2, 3, window, 0))
    elif words[0] == "cover" and len(words) == 8:
        x, y, width, height, r, g, b = (int(v) for v in words[1:])
        if cover is not None:
            destroy(cover)
        cover = window = create(x, y, width, height, (r << 16) | (g << 8) | b)
    elif words[0] == "uncover" and cover is not None:
        destroy(cover)
        window, cover = cover, None
    elif words[0] == "quit":
        break
    else:
        answer = "error: not a command: %s" % line.strip()
    answer = answer or round_trip() or "ok %d" % window
    print(answer, flush=True)
for window in (cover, holder):
    if window is not None:
        destroy(window)
round_trip()
connection.close()
