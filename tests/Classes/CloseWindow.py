"""Closes an X window the way a window manager does: a WM_PROTOCOLS client message carrying
WM_DELETE_WINDOW, sent to the window's own client over the local socket of display <number>.

  CloseWindow.py <display number> <window id>
"""
import socket
import struct
import sys

number, window = int(sys.argv[1]), int(sys.argv[2])
connection = socket.socket(socket.AF_UNIX)
connection.connect("/tmp/.X11-unix/X%d" % number)


def receive(count):
    data = b""
    while len(data) < count:
        chunk = connection.recv(count - len(data))
        if not chunk:
            sys.exit("the X server closed the connection")
        data += chunk
    return data


# Set-up: little-endian, protocol 11.0, no authorization.
connection.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
head = receive(8)
receive(struct.unpack("<H", head[6:8])[0] * 4)
if head[0] != 1:
    sys.exit("the X server refused the connection")


def reply():
    while True:
        message = receive(32)
        if message[0] == 0:
            sys.exit("X error %d" % message[1])
        if message[0] == 1:
            extra = struct.unpack("<I", message[4:8])[0] * 4
            return message + receive(extra)
        # An event: not asked for, skipped.


def intern(name):
    text = name.encode()
    pad = (4 - len(text) % 4) % 4
    connection.sendall(struct.pack("<BBHHxx", 16, 0, 2 + (len(text) + pad) // 4, len(text)) + text + b"\0" * pad)
    return struct.unpack("<I", reply()[8:12])[0]


protocols, delete = intern("WM_PROTOCOLS"), intern("WM_DELETE_WINDOW")
# SendEvent with an empty event mask goes to the window's creator: ClientMessage (33), format 32.
event = struct.pack("<BBHII5I", 33, 32, 0, window, protocols, delete, 0, 0, 0, 0)
connection.sendall(struct.pack("<BBHII", 25, 0, 11, window, 0) + event)
# GetInputFocus: its reply comes after any error of the send.
connection.sendall(struct.pack("<BxH", 43, 1))
reply()
connection.close()
