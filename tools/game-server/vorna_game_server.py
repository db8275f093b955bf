#!/usr/bin/env python3
"""The game's own web service for tests and local play.

Answers the web client's requests (registration, entry list, claim, settings, coupon, device report,
invite reward, notice with its picture, own record, top list and gallery, entry posts, reward codes with
their enciphered replies) on 127.0.0.1 only, checks their signatures, and can be told to hold a reply back
(time-out), drop the connection, or answer damaged JSON.

Started as `vorna_game_server.py --port 0`, it prints one line "listening <port>" and then one line per
request it answered:
    request {"method": ..., "path": ..., "target": ..., "body": ..., "query": ..., "form": ...,
             "signature": "ok"|"bad"|"none", "expected": <the signature the request should carry>}
Commands arrive on standard input, one per line, each answered with a line "ok" (or "error <why>"):
    fault <path> none|timeout|drop|damaged      what the next replies of that path do (until changed)
    reply <path> <json text>                    the body of that path's replies from now on
    clear <path>                                that path's fault and reply back to the service's own
    entries <json array>                        the player's entries (objects with the list's six keys)
    coupon <code> <reward code> <extra>         a coupon that grants that reward code
    invites <n>                                 how many invites the invite reply lists
    rank <player, URL-escaped> <rank>           the record the player's own-record request answers
    list <list key> <json text>                 the reply of the top-list and gallery request for that key
    rewardcode <code> <reward code>             a reward code the service redeems once
    quit                                        stops the server
The signing key is a setting (--key or the VORNA_SIGNING_KEY environment variable); it is never printed.
The server stops by itself after --lifetime seconds (default 600) so that a lost test leaves nothing running.
"""

import argparse
import base64
import hashlib
import hmac
import json
import os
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

# How long a held reply waits before the connection is closed anyway.
HOLD_SECONDS = 30.0

LOCK = threading.Lock()
STATE = {
    "faults": {},
    "replies": {},
    "entries": [],
    "coupons": {},
    "invites": 0,
    "claimed": set(),
    "registered": {},
    "ranks": {},
    "lists": {},
    "rewardcodes": {},
    "redeemed": set(),
    "serial": 0,
}
OUTPUT_LOCK = threading.Lock()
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
    with OUTPUT_LOCK:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


def sign(key, text):
    """Base64 of HMAC-SHA256 over the text's ASCII bytes (characters above 127 become '?')."""
    def ascii_bytes(s):
        return bytes(ord(c) if ord(c) < 128 else 0x3F for c in s)
    return base64.b64encode(hmac.new(ascii_bytes(key), ascii_bytes(text), hashlib.sha256).digest()).decode()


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


def first(values, name):
    v = values.get(name)
    return v[0] if v else ""


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "VornaGameServer/1"

    def log_message(self, fmt, *args):  # the request lines go to standard output in our own form
        pass

    def do_GET(self):
        self.handle_request(None)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace") if length > 0 else ""
        self.handle_request(body)

    def handle_request(self, body):
        parsed = urllib.parse.urlsplit(self.path)
        path = parsed.path
        query = urllib.parse.parse_qs(parsed.query, keep_blank_values=True)
        form = urllib.parse.parse_qs(body, keep_blank_values=True) if body is not None else {}
        key = self.server.signing_key
        self.expected = ""
        status, reply, signature = self.answer(path, query, form, key)
        with LOCK:
            fault = STATE["faults"].get(path, "none")
            custom = STATE["replies"].get(path)
        if custom is not None and status == 200:
            reply = custom
        emit("request " + json.dumps({
            "method": self.command, "path": path, "target": self.path, "body": body,
            "query": {k: v[0] for k, v in query.items()}, "form": {k: v[0] for k, v in form.items()},
            "signature": signature, "expected": self.expected, "fault": fault}, sort_keys=True))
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
        self.send_response(status)
        self.send_header("Content-Type", "image/png" if picture else "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)
        self.close_connection = True

    def answer(self, path, query, form, key):
        """(status, reply text, signature verdict) of one request."""
        if path == "/register":
            player = first(query, "player")
            ok = self.check(key, first(query, "sig"), first(query, "service") + player + first(query, "nonce"))
            if not ok:
                return 403, json.dumps({"error": "signature"}), "bad"
            with LOCK:
                code = STATE["registered"].setdefault(player, "C%04d" % (len(STATE["registered"]) + 1))
            return 200, json.dumps({"code": code, "number": str(len(code))}), "ok"
        if path == "/entries":
            code = first(query, "code")
            ok = self.check(key, first(query, "sig"), first(query, "service") + code + first(query, "nonce"))
            if not ok:
                return 403, json.dumps({"error": "signature"}), "bad"
            with LOCK:
                entries = [e for e in STATE["entries"] if e.get("id") not in STATE["claimed"]]
            return 200, json.dumps(entries), "ok"
        if path == "/claim":
            code, entry = first(form, "code"), first(form, "entry")
            ok = self.check(key, first(form, "sig"), first(form, "service") + code + entry + first(form, "nonce"))
            if not ok:
                return 200, json.dumps({"result": "signature"}), "bad"
            with LOCK:
                known = any(e.get("id") == entry for e in STATE["entries"])
                fresh = known and entry not in STATE["claimed"]
                if fresh:
                    STATE["claimed"].add(entry)
            return 200, json.dumps({"result": SUCCESS if fresh else "used"}), "ok"
        if path == "/config":
            return 200, json.dumps({
                "switch": "False", "show": "False",
                "ads": {"a": {"enabled": "True", "value": "10"}, "b": {"enabled": "True", "value": "75"}},
                "chance": {"enabled": "False", "value": "0"},
                "coupon": {"enabled": "False", "coupon": ""}}), "none"
        if path == "/coupon":
            code = first(form, "coupon")
            with LOCK:
                grant = STATE["coupons"].pop(code, None)
            if grant is None:
                result, reward, extra = "unknown", "", ""
            else:
                result, (reward, extra) = SUCCESS, grant
            signature = sign(key, first(form, "service") + result + code + reward + extra)
            self.expected = signature
            return 200, json.dumps({"result": result, "reward": reward, "extra": extra, "sig": signature}), "none"
        if path == "/device":
            return 200, "{}", "none"
        if path == "/invite":
            with LOCK:
                n = STATE["invites"]
            return 200, json.dumps({"invites": ["friend%d" % i for i in range(n)]}), "none"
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
            fields = ("owner", "name", "comment", "picture", "kind")
            missing = [f for f in fields if f not in form]
            try:
                base64.b64decode(first(form, "picture"), validate=True)
            except ValueError:
                missing.append("picture")
            if missing or not first(query, "service") or not first(query, "list"):
                return 400, json.dumps({"result": "refused"}), "none"
            return 200, json.dumps({"result": SUCCESS}), "none"
        if path == "/rewardcode":
            code = first(query, "code")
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
            record = "|".join([status, code, first(query, "player"), str(serial), reward if status == SUCCESS else ""])
            return 200, json.dumps({"payload": encipher(key, record)}), "none"
        return 404, json.dumps({"error": "unknown path"}), "none"

    def check(self, key, given, text):
        """Whether the request's signature is the one the key gives; the expected one goes to the log."""
        self.expected = sign(key, text)
        return hmac.compare_digest(given.encode(), self.expected.encode())


def commands(server):
    for line in sys.stdin:
        words = line.rstrip("\n").split(" ", 1)
        verb, rest = words[0], (words[1] if len(words) > 1 else "")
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
                elif verb == "entries":
                    entries = json.loads(rest)
                    if not isinstance(entries, list):
                        raise ValueError("entries is not an array")
                    STATE["entries"] = entries
                    STATE["claimed"] = set()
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


def main():
    parser = argparse.ArgumentParser(description="The game's own web service, on 127.0.0.1 only.")
    parser.add_argument("--port", type=int, default=8640, help="port to listen on (0: any free port)")
    parser.add_argument("--key", default=None, help="signing key (else VORNA_SIGNING_KEY, else the default)")
    parser.add_argument("--lifetime", type=float, default=600.0, help="seconds after which the server stops")
    args = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.signing_key = args.key or os.environ.get("VORNA_SIGNING_KEY") or DEFAULT_KEY
    emit("listening %d" % server.server_address[1])
    threading.Thread(target=commands, args=(server,), daemon=True).start()
    timer = threading.Timer(args.lifetime, lambda: (STOP.set(), server.shutdown()))
    timer.daemon = True
    timer.start()
    server.serve_forever(poll_interval=0.1)
    STOP.set()
    timer.cancel()


if __name__ == "__main__":
    main()
