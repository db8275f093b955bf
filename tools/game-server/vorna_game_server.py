#!/usr/bin/env python3
"""The game's own web service for tests and local play.

Answers the web client's requests (registration, entry list, claim, settings, coupon, device report,
invite reward, notice with its picture, own record, top list and gallery, entry posts, reward codes with
their enciphered replies) on 127.0.0.1 only, checks their signatures, and can be told to hold a reply back
(time-out), drop the connection, or answer damaged JSON.

Every request that identifies the player or grants something is signed: the signature is Base64 of
HMAC-SHA256, under the key's UTF-8 bytes, over the request's fields in an unambiguous encoding (each field
as its UTF-8 byte count in decimal, ":", then its UTF-8 bytes; the first field names the request), with a
nonce and a time (Unix seconds) among them. A request whose time is more than WINDOW_SECONDS away from
this machine's clock is refused, and so is one whose nonce and time were seen already within that window
(a replay). Replies that grant (claim, coupon, invite, reward code) are signed the same way over the
request's nonce, so a reply answers only the request it was made for.

Started as `vorna_game_server.py --port 0`, it prints one line "listening <port>" and then one line per
request it answered, every text in it cut to LOG_VALUE_LIMIT characters:
    request {"method": ..., "path": ..., "target": ..., "body": ..., "bytes": <body length>, "query": ...,
             "form": ..., "signature": "ok"|"bad"|"replayed"|"expired"|"none",
             "expected": <the signature, only when the request carried it>}
Its output goes through a queue to a writer thread: a reader that falls behind loses request lines
(counted in a "dropped <n>" line), never holds up a request.
Commands arrive on standard input, one per line, each answered with a line "ok" (or "error <why>"):
    fault <path> none|timeout|drop|damaged      what the next replies of that path do (until changed)
    reply <path> <json text>                    the body of that path's replies from now on
    pad <path> <bytes>                          that path's replies led by spaces to that many bytes
    delay <path> <seconds>                      that path's replies sent that long after the request came
    clear <path>                                that path's fault, reply, padding and delay back to the service's own
    entries <json array>                        the player's entries (objects with the list's six keys)
    coupon <code> <reward code> <extra>         a coupon that grants that reward code
    invites <n>                                 how many invites the invite reply lists
    rank <player, URL-escaped> <rank>           the record the player's own-record request answers
    list <list key> <json text>                 the reply of the top-list and gallery request for that key
    rewardcode <code> <reward code>             a reward code the service redeems once
    offerwall <player, URL-escaped> <amount>    the player earns that much currency in the offer wall
    placement <name> none|offers|video <seconds>  an offer-wall placement's content (shown that long; 0: until closed)
    reset                                       every path, entry, player, code and award back to how the server
                                                started (the answer waits for the requests being taken in to be
                                                logged), so one server serves test after test
    quit                                        stops the server
The signing key is a setting (--key or the VORNA_SIGNING_KEY environment variable); it is never printed.
The server stops by itself after --lifetime seconds (default 600) so that a lost test leaves nothing running.
A connection that sends nothing for --idle-timeout seconds (default 10) is closed, and so is one whose request
(its line, headers and body) has not all arrived within --request-deadline seconds (default 30) of its being
taken in, however slowly it trickles; at most --max-connections (default 512) are served at once: past them a
new connection takes the slot of the connection that has been taking its request in the longest (closed), or
is closed at once when every one is being answered. The listen queue holds LISTEN_QUEUE connections not yet
taken in. Bodies above STREAMED_BODY_BYTES are read only while the bodies being read together stay within
--body-bytes-in-flight (default 32 MiB): one that does not fit is answered 503 before a byte of it is read;
one over MAX_BODY_BYTES is answered 413; both replies are JSON, and the body is read and thrown away (for a
bounded time) before the connection closes, so the client reads the reply instead of a reset. Only
origin-form targets ("/path?query") are served: "//path" and "http://host/path" are answered 400.
"""

import argparse
import base64
import ctypes
import hashlib
import hmac
import json
import os
import queue
import socket
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

# Texts the client and the server agree on (the client's are in scripts/game/webclient/WebClientTexts.h).
DEFAULT_KEY = "Brenzil-Vorna-Web-Service-5813-K"
SERVICE_ID = "vorna-en"
SUCCESS = "ok"
PLATFORM_IOS = "ios"
# The currency the offer wall pays in (the game's premium currency).
OFFER_WALL_CURRENCY = "gems"

# How long a held reply waits before the connection is closed anyway.
HOLD_SECONDS = 30.0
# How far a signed request's time may be from this machine's clock; its nonce is kept that long after.
WINDOW_SECONDS = 300.0
# The longest text of one value in a request line, and how many lines wait for a slow reader.
LOG_VALUE_LIMIT = 240
# The largest form body read (an entry post carries a picture).
MAX_BODY_BYTES = 8 * 1024 * 1024
# Bodies above this size are read only within the bytes in flight across connections (BODY_BYTES_IN_FLIGHT);
# smaller ones always are (MAX_CONNECTIONS of them hold at most 32 MiB). Bodies are read in pieces of
# BODY_PIECE_BYTES, so a body cut short holds what arrived, not what it declared.
STREAMED_BODY_BYTES = 64 * 1024
BODY_BYTES_IN_FLIGHT = 32 * 1024 * 1024
BODY_PIECE_BYTES = 64 * 1024
# The most fields a query or a form may hold (the client's requests have a dozen at most).
MAX_FIELDS = 64
# How long a refused body is read and thrown away before its connection closes (so its reply is read).
DISCARD_SECONDS = 5.0
# The request line and headers of one request: past them it is answered 431. With the bodies' bounds above,
# what the connections hold at once is bounded: MAX_CONNECTIONS x (this + STREAMED_BODY_BYTES) + the large
# bodies' BODY_BYTES_IN_FLIGHT.
HEADER_BYTES = 64 * 1024
# Connections waiting to be taken in (the listen queue), and how long and how many may be served at once.
LISTEN_QUEUE = 1024
IDLE_TIMEOUT_SECONDS = 10.0
REQUEST_DEADLINE_SECONDS = 30.0
MAX_CONNECTIONS = 512
OUTPUT_QUEUE_LINES = 2048
# How long a request waits for its line to be written, while fewer lines than this are waiting.
FLUSH_WAIT_SECONDS = 0.2
FLUSH_WAIT_LINES = 32

LOCK = threading.Lock()
def initial_state():
    """The service's state as it starts: no faults or replies of the tests' own, no players, entries or codes."""
    return {
        "faults": {},
        "replies": {},
        "padding": {},
        "delays": {},
        "nonces": {},
        "entries": [],
        "coupons": {},
        "invites": 0,
        # Entry id to the online code that claimed it.
        "claimed": {},
        "registered": {},
        "ranks": {},
        "lists": {},
        "rewardcodes": {},
        "redeemed": set(),
        "serial": 0,
        # The offer wall: its placements (name to kind and seconds shown), each player's awards not yet
        # claimed (award id to amount, in order) and the ids claimed already.
        "placements": {"menu_offers": {"kind": "offers", "seconds": 0}, "bonus_video": {"kind": "video", "seconds": 1}},
        "awards": {},
        # Award id to the player who claimed it and its amount.
        "awards_claimed": {},
        "award_serial": 0,
    }


STATE = initial_state()
# Requests being taken in (read, answered and logged): a reset waits for them, so that none of them lands
# in the state or the log after it.
TAKING_IN = [0]
OUTPUT = queue.Queue(maxsize=OUTPUT_QUEUE_LINES)
DROPPED = [0]
STOP = threading.Event()


def png(width, height, rgb):
    """A PNG of one colour, written with the standard library (8-bit RGB, no interlace)."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


# The notice's picture: 4 x 2 pixels of (200, 40, 10).
PICTURE = png(4, 2, (200, 40, 10))


def emit(line):
    """A line that must be written (the port, command answers): waits for room in the queue."""
    OUTPUT.put((line, None))


def emit_request(line):
    """A request line, written before its reply goes out when the reader keeps up (so a reader that has
    the reply finds the line too), waiting at most FLUSH_WAIT_SECONDS; dropped (and counted) when the
    reader is too far behind. A request is never held up for long by its line."""
    written = threading.Event()
    try:
        OUTPUT.put_nowait((line, written))
    except queue.Full:
        with LOCK:
            DROPPED[0] += 1
        return
    if OUTPUT.qsize() < FLUSH_WAIT_LINES:
        written.wait(FLUSH_WAIT_SECONDS)


def writer():
    while True:
        line, written = OUTPUT.get()
        with LOCK:
            dropped, DROPPED[0] = DROPPED[0], 0
        try:
            if dropped:
                sys.stdout.write("dropped %d\n" % dropped)
            sys.stdout.write(line + "\n")
            sys.stdout.flush()
        except (OSError, ValueError):
            return
        finally:
            if written is not None:
                written.set()
            OUTPUT.task_done()


def bounded(text):
    """The text cut to LOG_VALUE_LIMIT characters, with how much was left out."""
    if len(text) <= LOG_VALUE_LIMIT:
        return text
    return text[:LOG_VALUE_LIMIT] + "...(%d more)" % (len(text) - LOG_VALUE_LIMIT)


def encode_fields(fields):
    """Each field as its UTF-8 byte count, ":", then its UTF-8 bytes: no two lists give the same bytes."""
    out = bytearray()
    for field in fields:
        data = field.encode("utf-8", "replace")
        out += str(len(data)).encode("ascii") + b":" + data
    return bytes(out)


def sign(key, fields):
    """Base64 of HMAC-SHA256 under the key's UTF-8 bytes over the fields' encoding."""
    digest = hmac.new(key.encode("utf-8", "replace"), encode_fields(fields), hashlib.sha256).digest()
    return base64.b64encode(digest).decode()


def encipher(key, text):
    """Base64 of AES-256-CBC (zero initialisation vector, PKCS7) over the text's UTF-8 bytes, the key's
    UTF-8 bytes the key (32 of them), as the client's text cipher reads it; done by the openssl tool."""
    import subprocess
    key_bytes = key.encode("utf-8")
    if len(key_bytes) != 32:
        raise ValueError("the signing key does not make an AES-256 key")
    out = subprocess.run(["openssl", "enc", "-aes-256-cbc", "-nosalt", "-K", key_bytes.hex(), "-iv", "00" * 16],
                         input=text.encode("utf-8"), capture_output=True, check=True).stdout
    return base64.b64encode(out).decode()


def release_freed_memory():
    """Gives the C heap's free pages back to the system once the large bodies are gone (what the bodies
    left behind would otherwise stay counted in the process's memory)."""
    try:
        ctypes.CDLL("libc.so.6").malloc_trim(0)
    except (OSError, AttributeError):
        pass


class HeadReader:
    """The connection's reader, giving the request line and headers at most `limit` bytes: past them it ends
    the headers (and marks the request `over`); the body is read under its own bounds (`body`)."""

    def __init__(self, raw, limit):
        self.raw = raw
        self.left = limit
        self.over = False

    def readline(self, size=-1):
        if self.left is None:
            return self.raw.readline(size)
        if self.left <= 0:
            self.over = True
            return b"\r\n"
        line = self.raw.readline(self.left if size is None or size < 0 else min(size, self.left))
        self.left -= len(line)
        if self.left <= 0 and not line.endswith(b"\n"):
            self.over = True
            return b"\r\n"
        return line

    def body(self):
        self.left = None

    def __getattr__(self, name):
        return getattr(self.raw, name)


def json_reply(result, **more):
    return json.dumps(dict(result=result, **more), sort_keys=True)


def first(values, name):
    v = values.get(name)
    return v[0] if v else ""


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "VornaGameServer/1"

    def log_message(self, fmt, *args):  # the request lines go to standard output in our own form
        pass

    def setup(self):
        super().setup()
        self.rfile = HeadReader(self.rfile, HEADER_BYTES)

    def do_GET(self):
        self.taking_in(self.read_nothing_and_reply)

    def do_POST(self):
        self.taking_in(self.read_form_and_reply)

    def taking_in(self, work):
        """Counts the request as taken in until its line is logged (or it ends before that)."""
        with LOCK:
            TAKING_IN[0] += 1
        self.counted = True
        try:
            # The target as sent (the standard handler makes a leading "//" one "/" in self.path).
            words = self.requestline.split()
            target = words[1] if len(words) == 3 else ""
            if self.server.was_closed_early(self.connection):
                self.close_connection = True  # what it read is a request cut short, not one to answer
            elif self.rfile.over:
                self.server.request_read(self.connection)
                self.send_plain(431, json_reply("headers too large", limit=HEADER_BYTES))
                self.discard(MAX_BODY_BYTES)
            elif target.startswith("/") and not target.startswith("//"):
                work()
            else:
                # Only origin-form targets: "//claim" or "http://host/claim" would be read as a path elsewhere.
                self.server.request_read(self.connection)
                self.send_plain(400, json_reply("bad target"))
        finally:
            self.taken_in()

    def read_nothing_and_reply(self):
        self.server.request_read(self.connection)
        self.handle_request(None)

    def send_plain(self, status, text, headers=()):
        """A JSON reply of the service's own (not a request's answer), the connection closed after it."""
        data = text.encode("utf-8")
        try:
            self.send_response(status)
            self.send_header("Content-Type", "application/json; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
            for name, value in headers:
                self.send_header(name, value)
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(data)
            self.wfile.flush()
        except OSError:
            pass
        self.close_connection = True

    def refuse_body(self, status, text, length, headers=()):
        """Answers before the body is read, then reads and throws it away (`discard`)."""
        self.server.request_read(self.connection)
        self.send_plain(status, text, headers)
        self.discard(length)

    def discard(self, length):
        """Reads and throws away at most `length` more bytes for at most DISCARD_SECONDS, so that a client
        still sending (it sends its request whole before it reads) reads the reply, not a reset."""
        self.rfile.body()
        try:
            self.connection.shutdown(socket.SHUT_WR)
        except OSError:
            return
        deadline = time.monotonic() + DISCARD_SECONDS
        piece = bytearray(BODY_PIECE_BYTES)
        left = max(0, length) + BODY_PIECE_BYTES
        try:
            while left > 0:
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    break
                self.connection.settimeout(min(remaining, self.timeout or remaining))
                got = self.rfile.readinto(memoryview(piece)[: min(len(piece), left)])
                if not got:
                    break
                left -= got
        except (OSError, ValueError):
            pass

    def taken_in(self):
        if getattr(self, "counted", False):
            self.counted = False
            with LOCK:
                TAKING_IN[0] -= 1

    def read_form_and_reply(self):
        if self.headers.get("Transfer-Encoding") is not None:
            # Chunked bodies are not read here: one would otherwise be taken for an empty form.
            self.request_read_and_refuse(411, json_reply("length required"))
            return
        lengths = set(v.strip() for v in self.headers.get_all("Content-Length") or [])
        if len(lengths) > 1:  # two lengths that differ: which one ends the body is anyone's guess
            self.request_read_and_refuse(400, json_reply("bad length"))
            return
        text = self.headers.get("Content-Length") or "0"
        # ASCII digits only: the header is read as Latin-1, whose superscripts are digits int() refuses.
        length = int(text) if text.isascii() and text.isdigit() and len(text) < 19 else -1
        if length < 0:
            self.request_read_and_refuse(400, json_reply("bad length"))
            return
        if length > MAX_BODY_BYTES:
            self.refuse_body(413, json_reply("too large", limit=MAX_BODY_BYTES), length)
            return
        self.rfile.body()
        streamed = length > STREAMED_BODY_BYTES
        if streamed and not self.server.reserve_body(length):
            self.refuse_body(503, json_reply("busy"), length, [("Retry-After", "1")])
            return
        try:
            pieces = []
            left = length
            while left > 0:
                piece = self.rfile.read(min(left, BODY_PIECE_BYTES))
                if not piece:
                    break
                pieces.append(piece)
                left -= len(piece)
            if left > 0:  # the client went away before its whole body
                self.close_connection = True
                return
            body = b"".join(pieces)
            del pieces
            self.server.request_read(self.connection)
            body = body.decode("utf-8", "replace")
        except (OSError, ValueError):  # the body stalled past the idle time-out or the deadline, or the client left
            self.close_connection = True
            return
        finally:
            if streamed:
                self.server.release_body(length)
        self.handle_request(body)

    def request_read_and_refuse(self, status, text):
        self.server.request_read(self.connection)
        self.send_plain(status, text)

    def handle_request(self, body):
        parsed = urllib.parse.urlsplit(self.path)
        path = parsed.path
        try:
            query = urllib.parse.parse_qs(parsed.query, keep_blank_values=True, max_num_fields=MAX_FIELDS)
            form = (urllib.parse.parse_qs(body, keep_blank_values=True, max_num_fields=MAX_FIELDS)
                    if body is not None else {})
        except ValueError:
            # More fields than any request has: refused before they are held or logged, so the log's lines
            # and what a request holds stay bounded.
            self.send_plain(400, json_reply("too many fields", limit=MAX_FIELDS))
            return
        key = self.server.signing_key
        self.expected = ""
        status, reply, signature = self.answer(path, query, form, key)
        with LOCK:
            fault = STATE["faults"].get(path, "none")
            custom = STATE["replies"].get(path)
            padding = STATE["padding"].get(path, 0)
            delay = STATE["delays"].get(path, 0.0)
        if custom is not None and status == 200:
            reply = custom
        emit_request("request " + json.dumps({
            "method": self.command, "path": bounded(path), "target": bounded(self.path),
            "body": bounded(body) if body is not None else None, "bytes": len(body or ""),
            "query": {bounded(k): bounded(v[0]) for k, v in query.items()},
            "form": {bounded(k): bounded(v[0]) for k, v in form.items()},
            "signature": signature, "expected": self.expected, "fault": fault}, sort_keys=True))
        self.taken_in()
        if delay > 0:
            STOP.wait(delay)
        if fault == "drop":
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return
        if fault == "timeout":
            STOP.wait(HOLD_SECONDS)
            self.close_connection = True
            return
        picture = isinstance(reply, bytes)
        if fault == "damaged":
            reply = reply[: max(1, len(reply) // 2)] + (b"\x00}{" if picture else "\x00}{")
        data = reply if picture else reply.encode("utf-8")
        if padding > len(data):
            data = b" " * (padding - len(data)) + data
        self.send_response(status)
        self.send_header("Content-Type", "image/png" if picture else "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        try:
            self.wfile.write(data)
        except OSError:
            pass  # the client gave up on a long reply
        self.close_connection = True

    def verify(self, key, values, purpose, names, identity):
        """The verdict on a signed request: "ok", "bad" (no or a wrong signature), "expired" (its time is
        outside the window) or "replayed" (its nonce and time were seen within the window). The fields
        signed are the purpose, then the named values in order, then the nonce and the time."""
        nonce, stamp = first(values, "nonce"), first(values, "ts")
        fields = [purpose] + [first(values, name) for name in names] + [nonce, stamp]
        expected = sign(key, fields)
        if not hmac.compare_digest(first(values, "sig").encode(), expected.encode()):
            return "bad"
        self.expected = expected
        try:
            when = int(stamp)
        except ValueError:
            return "expired"
        now = time.time()
        if abs(now - when) > self.server.window:
            return "expired"
        seen = (purpose, identity, nonce, stamp)
        with LOCK:
            nonces = STATE["nonces"]
            for old in [k for k, until in nonces.items() if until < now]:
                del nonces[old]
            if seen in nonces:
                return "replayed"
            nonces[seen] = now + 2 * self.server.window
        return "ok"

    def answer(self, path, query, form, key):
        """(status, reply text, signature verdict) of one request."""
        service = first(query, "service") or first(form, "service")
        if path == "/register":
            player = first(query, "player")
            verdict = self.verify(key, query, "register", ("service", "player", "platform", "client"), player)
            if verdict != "ok":
                return 403, json.dumps({"error": verdict}), verdict
            with LOCK:
                code = STATE["registered"].setdefault(player, "C%04d" % (len(STATE["registered"]) + 1))
            return 200, json.dumps({"code": code, "number": str(len(code))}), "ok"
        if path == "/entries":
            code = first(query, "code")
            verdict = self.verify(key, query, "entries", ("service", "code"), code)
            if verdict != "ok":
                return 403, json.dumps({"error": verdict}), verdict
            with LOCK:
                entries = [e for e in STATE["entries"] if e.get("id") not in STATE["claimed"]]
            return 200, json.dumps(entries), "ok"
        if path == "/claim":
            code, entry = first(form, "code"), first(form, "entry")
            verdict = self.verify(key, form, "claim", ("service", "code", "entry", "player"), code)
            if verdict != "ok":
                return 200, json.dumps({"result": verdict}), verdict
            with LOCK:
                known = any(e.get("id") == entry for e in STATE["entries"])
                # The code that claimed the entry is answered "ok" again: a reply lost on the way (the
                # connection dropped, the body damaged) is asked for anew, and the client applies each
                # entry's reward once (its record of the rewards applied). Another code: "used".
                fresh = known and STATE["claimed"].setdefault(entry, code) == code
            result = SUCCESS if fresh else "used"
            reply_signature = sign(key, ["claim-reply", service, code, entry, first(form, "nonce"), result])
            return 200, json.dumps({"result": result, "sig": reply_signature}), "ok"
        if path == "/config":
            return 200, json.dumps({
                "switch": "False", "show": "False",
                "ads": {"a": {"enabled": "True", "value": "10"}, "b": {"enabled": "True", "value": "75"}},
                "chance": {"enabled": "False", "value": "0"},
                "coupon": {"enabled": "False", "coupon": ""}}), "none"
        if path == "/coupon":
            code = first(form, "coupon")
            verdict = self.verify(key, form, "coupon", ("service", "coupon", "player", "platform", "lang"),
                                  first(form, "player"))
            if verdict != "ok":
                return 403, json.dumps({"result": verdict}), verdict
            with LOCK:
                grant = STATE["coupons"].pop(code, None)
            if grant is None:
                result, reward, extra = "unknown", "", ""
            else:
                result, (reward, extra) = SUCCESS, grant
            reply_signature = sign(key, ["coupon-reply", service, result, code, reward, extra, first(form, "nonce")])
            self.expected = reply_signature
            return 200, json.dumps({"result": result, "reward": reward, "extra": extra, "sig": reply_signature}), "ok"
        if path == "/device":
            return 200, "{}", "none"
        if path == "/invite":
            player = first(query, "player")
            verdict = self.verify(key, query, "invite", ("service", "player", "platform"), player)
            if verdict != "ok":
                return 403, json.dumps({"error": verdict}), verdict
            # Each invite is rewarded once: the reply lists the invites not yet handed out.
            with LOCK:
                n, STATE["invites"] = STATE["invites"], 0
            reply_signature = sign(key, ["invite-reply", service, player, first(query, "nonce"), str(n)])
            return 200, json.dumps({"invites": ["friend%d" % i for i in range(n)], "sig": reply_signature}), "ok"
        if path == "/notice":
            base = "http://127.0.0.1:%d" % self.server.server_address[1]
            return 200, json.dumps({"picture": base + "/picture.png", "link": base + "/promo",
                                    "ios_app": "vornapromo://open", "other_app": "com.vorna.promo"}), "none"
        if path == "/picture.png":
            return 200, PICTURE, "none"
        if path == "/record":
            player = first(query, "player")
            with LOCK:
                rank = STATE["ranks"].get(player, "")
            if not rank:
                return 404, json.dumps({"error": "no record"}), "none"
            return 200, json.dumps({"rank": rank}), "none"
        if path == "/list":
            with LOCK:
                reply = STATE["lists"].get(first(query, "key"))
            return 200, reply if reply is not None else json.dumps({"list": [], "count": 0}), "none"
        if path == "/entry-picture.png":
            return 200, PICTURE, "none"
        if path == "/post":
            signed = dict(form)
            for name in ("service", "list"):
                signed[name] = query.get(name, [""])
            verdict = self.verify(key, signed, "post", ("service", "list", "owner", "name", "comment", "picture", "kind"),
                                  first(form, "owner"))
            if verdict != "ok":
                return 403, json.dumps({"result": verdict}), verdict
            fields = ("owner", "name", "comment", "picture", "kind")
            missing = [f for f in fields if f not in form]
            try:
                base64.b64decode(first(form, "picture"), validate=True)
            except ValueError:
                missing.append("picture")
            if missing or not first(query, "service") or not first(query, "list"):
                return 400, json.dumps({"result": "refused"}), "ok"
            return 200, json.dumps({"result": SUCCESS}), "ok"
        if path == "/rewardcode":
            code, player = first(query, "code"), first(query, "player")
            verdict = self.verify(key, query, "rewardcode", ("service", "code", "player", "name", "platform"), player)
            if verdict != "ok":
                return 403, json.dumps({"error": verdict}), verdict
            with LOCK:
                reward = STATE["rewardcodes"].get(code)
                if reward is None:
                    status = "invalid"
                elif code in STATE["redeemed"]:
                    status = "used"
                else:
                    status = SUCCESS
                    STATE["redeemed"].add(code)
                STATE["serial"] += 1
                serial = STATE["serial"]
            fields = [status, code, player, str(serial), reward if status == SUCCESS else ""]
            reply_signature = sign(key, ["rewardcode-reply", service] + fields + [first(query, "nonce")])
            return 200, json.dumps({"payload": encipher(key, "|".join(fields)), "sig": reply_signature}), "ok"
        if path.startswith("/offerwall/"):
            return self.answer_offer_wall(path, query, form, key)
        return 404, json.dumps({"error": "unknown path"}), "none"

    def answer_offer_wall(self, path, query, form, key):
        """The offer wall's service: connection, placement content, the balance and award claims. Balance
        and claim requests are signed; their replies are signed over the request's nonce, and each award is
        handed out by one claim only."""
        if path == "/offerwall/connect":
            if not first(query, "player"):
                return 400, json.dumps({"status": "no player"}), "none"
            return 200, json.dumps({"status": SUCCESS}), "none"
        if path == "/offerwall/content":
            with LOCK:
                placement = STATE["placements"].get(first(query, "placement"))
            if placement is None:
                return 404, json.dumps({"status": "unknown placement"}), "none"
            available = placement["kind"] != "none"
            return 200, json.dumps({"status": SUCCESS, "available": available, "kind": placement["kind"],
                                    "seconds": placement["seconds"]}), "none"
        if path == "/offerwall/balance":
            player = first(query, "player")
            verdict = self.verify(key, query, "offerwall-balance", ("player",), player)
            if verdict != "ok":
                return 403, json.dumps({"status": verdict}), verdict
            with LOCK:
                awards = dict(STATE["awards"].get(player, {}))
            balance = str(sum(awards.values()))
            ids = ",".join(awards)
            reply_signature = sign(key, ["offerwall-balance-reply", player, OFFER_WALL_CURRENCY, balance, ids,
                                         first(query, "nonce")])
            self.expected = reply_signature
            return 200, json.dumps({"status": SUCCESS, "currency": OFFER_WALL_CURRENCY, "balance": balance,
                                    "awards": list(awards), "sig": reply_signature}), "ok"
        if path == "/offerwall/claim":
            player, award = first(form, "player"), first(form, "award")
            verdict = self.verify(key, form, "offerwall-claim", ("player", "award"), player)
            if verdict != "ok":
                return 403, json.dumps({"status": verdict}), verdict
            with LOCK:
                pending = STATE["awards"].get(player, {})
                claimed = STATE["awards_claimed"].get(award)
                if award in pending:
                    status, amount = SUCCESS, pending.pop(award)
                    STATE["awards_claimed"][award] = (player, amount)
                elif claimed is not None and claimed[0] == player:
                    # Its player asks again (the first reply was lost): answered again; the game pays each award once.
                    status, amount = SUCCESS, claimed[1]
                else:
                    status, amount = ("used" if claimed is not None else "unknown"), 0
            reply_signature = sign(key, ["offerwall-claim-reply", player, award, OFFER_WALL_CURRENCY, str(amount), status,
                                         first(form, "nonce")])
            self.expected = reply_signature
            return 200, json.dumps({"status": status, "award": award, "currency": OFFER_WALL_CURRENCY,
                                    "amount": str(amount), "sig": reply_signature}), "ok"
        return 404, json.dumps({"error": "unknown path"}), "none"


def wait_for_requests_taken_in(seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        with LOCK:
            if TAKING_IN[0] <= 0:
                return
        time.sleep(0.005)


def commands(server):
    for line in sys.stdin:
        words = line.rstrip("\n").split(" ", 1)
        verb, rest = words[0], (words[1] if len(words) > 1 else "")
        if verb == "reset":
            wait_for_requests_taken_in(2.0)
        try:
            with LOCK:
                if verb == "fault":
                    path, mode = rest.split(" ", 1)
                    if mode not in ("none", "timeout", "drop", "damaged"):
                        raise ValueError("unknown fault " + mode)
                    STATE["faults"][path] = mode
                elif verb == "reply":
                    path, text = rest.split(" ", 1)
                    STATE["replies"][path] = text
                elif verb == "clear":
                    STATE["faults"].pop(rest, None)
                    STATE["replies"].pop(rest, None)
                    STATE["padding"].pop(rest, None)
                    STATE["delays"].pop(rest, None)
                elif verb == "pad":
                    path, size = rest.split(" ", 1)
                    STATE["padding"][path] = int(size)
                elif verb == "delay":
                    path, seconds = rest.split(" ", 1)
                    if not 0 <= float(seconds) <= HOLD_SECONDS:
                        raise ValueError("a delay outside 0 to %g seconds" % HOLD_SECONDS)
                    STATE["delays"][path] = float(seconds)
                elif verb == "entries":
                    entries = json.loads(rest)
                    if not isinstance(entries, list):
                        raise ValueError("entries is not an array")
                    STATE["entries"] = entries
                    STATE["claimed"] = {}
                elif verb == "coupon":
                    code, reward, extra = (rest.split(" ", 2) + ["", ""])[:3]
                    STATE["coupons"][code] = (reward, extra)
                elif verb == "invites":
                    STATE["invites"] = int(rest)
                elif verb == "rank":
                    player, rank = rest.split(" ", 1)
                    STATE["ranks"][urllib.parse.unquote(player)] = rank
                elif verb == "list":
                    list_key, text = rest.split(" ", 1)
                    STATE["lists"][list_key] = text
                elif verb == "rewardcode":
                    code, reward = rest.split(" ", 1)
                    STATE["rewardcodes"][code] = reward
                    STATE["redeemed"].discard(code)
                elif verb == "offerwall":
                    player, amount = rest.split(" ", 1)
                    if int(amount) < 0:
                        raise ValueError("a negative amount")
                    STATE["award_serial"] += 1
                    award = "award-%d" % STATE["award_serial"]
                    STATE["awards"].setdefault(urllib.parse.unquote(player), {})[award] = int(amount)
                elif verb == "placement":
                    name, kind, seconds = rest.split(" ", 2)
                    if kind not in ("none", "offers", "video"):
                        raise ValueError("unknown content kind " + kind)
                    STATE["placements"][name] = {"kind": kind, "seconds": float(seconds)}
                elif verb == "reset":
                    fresh = initial_state()
                    STATE.clear()
                    STATE.update(fresh)
                elif verb == "quit":
                    emit("ok")
                    break
                else:
                    raise ValueError("unknown command " + verb)
            emit("ok")
        except (ValueError, json.JSONDecodeError) as error:
            emit("error " + str(error))
    STOP.set()
    server.shutdown()


class Server(ThreadingHTTPServer):
    """The threaded HTTP server with a deep listen queue, a bound on the connections served at once, a
    deadline for each connection's request, and a bound on the large bodies' bytes read at once."""
    request_queue_size = LISTEN_QUEUE
    daemon_threads = True
    # A thread per connection, never kept waiting on the list of threads.
    block_on_close = False

    def __init__(self, address, handler, max_connections, request_deadline, body_bytes_in_flight):
        self.max_connections = max_connections
        self.request_deadline = request_deadline
        self.body_bytes_in_flight = body_bytes_in_flight
        self.serving = 0
        # Connections still taking their request in (socket to when it was taken in), oldest first, and how
        # many of those closed to make room have not yet ended.
        self.reading = {}
        self.closed_early = set()
        self.bodies = 0
        self.serving_lock = threading.Lock()
        super().__init__(address, handler)
        threading.Thread(target=self.close_late_requests, daemon=True).start()

    def process_request(self, request, client_address):
        victim = None
        with self.serving_lock:
            full = self.serving - len(self.closed_early) >= self.max_connections
            if full and self.reading:
                # The slot of the connection that has been taking its request in the longest: a trickle of
                # bytes under the idle time-out holds a slot only until a new client needs one.
                victim = next(iter(self.reading))
                del self.reading[victim]
                self.closed_early.add(victim)
                full = False
            if not full:
                self.serving += 1
                self.reading[request] = time.monotonic()
        if victim is not None:
            self.close_early(victim)
        if full:
            self.shutdown_request(request)
            return
        super().process_request(request, client_address)

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            with self.serving_lock:
                self.serving -= 1
                self.reading.pop(request, None)
                self.closed_early.discard(request)

    def request_read(self, request):
        """The connection's request has all arrived: no longer under the deadline or a slot to give up."""
        with self.serving_lock:
            self.reading.pop(request, None)

    def was_closed_early(self, request):
        with self.serving_lock:
            return request in self.closed_early

    @staticmethod
    def close_early(request):
        """Ends the connection's reads (its thread then ends and gives its slot back)."""
        try:
            request.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def close_late_requests(self):
        """Closes each connection whose request has not all arrived within the deadline."""
        while not STOP.wait(0.2):
            now = time.monotonic()
            late = []
            with self.serving_lock:
                for request, since in self.reading.items():
                    if now - since < self.request_deadline:
                        break  # the rest were taken in later
                    late.append(request)
                for request in late:
                    del self.reading[request]
                    self.closed_early.add(request)
            for request in late:
                self.close_early(request)

    def reserve_body(self, length):
        with self.serving_lock:
            if self.bodies + length > self.body_bytes_in_flight:
                return False
            self.bodies += length
            return True

    def release_body(self, length):
        with self.serving_lock:
            self.bodies -= length
            idle = self.bodies == 0
        if idle:
            release_freed_memory()


def main():
    parser = argparse.ArgumentParser(description="The game's own web service, on 127.0.0.1 only.")
    parser.add_argument("--port", type=int, default=8640, help="port to listen on (0: any free port)")
    parser.add_argument("--key", default=None, help="signing key (else VORNA_SIGNING_KEY, else the default)")
    parser.add_argument("--lifetime", type=float, default=600.0, help="seconds after which the server stops")
    parser.add_argument("--window", type=float, default=WINDOW_SECONDS,
                        help="seconds a signed request's time may be from this clock (its nonce is kept twice that)")
    parser.add_argument("--idle-timeout", type=float, default=IDLE_TIMEOUT_SECONDS,
                        help="seconds a connection may send nothing before it is closed")
    parser.add_argument("--max-connections", type=int, default=MAX_CONNECTIONS,
                        help="connections served at once (past them the longest still taking its request in is closed)")
    parser.add_argument("--request-deadline", type=float, default=REQUEST_DEADLINE_SECONDS,
                        help="seconds a connection's request line, headers and body may take to arrive")
    parser.add_argument("--body-bytes-in-flight", type=int, default=BODY_BYTES_IN_FLIGHT,
                        help="bytes of large bodies read at once across connections (past them: 503)")
    args = parser.parse_args()
    # Every read and write of a connection waits at most this long (the handler's socket time-out).
    Handler.timeout = args.idle_timeout
    server = Server(("127.0.0.1", args.port), Handler, max(1, args.max_connections), max(0.1, args.request_deadline),
                    max(MAX_BODY_BYTES, args.body_bytes_in_flight))
    server.signing_key = args.key or os.environ.get("VORNA_SIGNING_KEY") or DEFAULT_KEY
    server.window = args.window
    threading.Thread(target=writer, daemon=True).start()
    emit("listening %d" % server.server_address[1])
    threading.Thread(target=commands, args=(server,), daemon=True).start()
    timer = threading.Timer(args.lifetime, lambda: (STOP.set(), server.shutdown()))
    timer.daemon = True
    timer.start()
    server.serve_forever(poll_interval=0.1)
    STOP.set()
    timer.cancel()
    # The last lines (the answer to "quit") are written before the process ends, for at most two seconds.
    deadline = time.time() + 2.0
    while OUTPUT.unfinished_tasks and time.time() < deadline:
        time.sleep(0.01)


if __name__ == "__main__":
    main()
