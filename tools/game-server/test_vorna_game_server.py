#!/usr/bin/env python3
"""The game's own web service against hand-made requests on 127.0.0.1: the signatures over an unambiguous
encoding (worked out here independently, byte by byte), nonces kept for their window, the requests that
grant refused unsigned, bounded request lines, and a reader of its output that never reads.

Run by ctest (tools/game-server/CMakeLists.txt); every wait is bounded."""

import base64
import hashlib
import hmac
import http.client
import json
import os
import socket
import subprocess
import sys
import threading
import time
import unittest
import urllib.error
import urllib.parse
import urllib.request

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "vorna_game_server.py")
KEY = "Brenzil-Vorna-Web-Service-5813-K"


def signature(fields, key=KEY):
    """Each field as its UTF-8 byte count, ':', its bytes; HMAC-SHA256 under the key's UTF-8 bytes; Base64."""
    message = b""
    for field in fields:
        data = field.encode("utf-8")
        message += str(len(data)).encode() + b":" + data
    return base64.b64encode(hmac.new(key.encode("utf-8"), message, hashlib.sha256).digest()).decode()


class Server:
    def __init__(self, read_output=True, extra=()):
        self.process = subprocess.Popen([sys.executable, SERVER, "--port", "0", "--lifetime", "120"] + list(extra),
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        line = self.process.stdout.readline()
        assert line.startswith("listening "), line
        self.base = "http://127.0.0.1:%d" % int(line.split()[1])
        self.read_output = read_output

    def command(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        while True:
            answer = self.process.stdout.readline()
            if not answer.startswith("request ") and not answer.startswith("dropped "):
                return answer.strip()

    def request_line(self):
        """The next request line the server printed."""
        while True:
            line = self.process.stdout.readline()
            if line.startswith("request "):
                return json.loads(line[8:])
            if not line:
                raise AssertionError("the server's output ended")

    def get(self, target, data=None):
        """(status, reply text) of one request, waiting at most 10 s."""
        try:
            with urllib.request.urlopen(self.base + target, data=data, timeout=10) as reply:
                return reply.status, reply.read().decode()
        except urllib.error.HTTPError as error:
            return error.code, error.read().decode()

    def close(self):
        try:
            self.process.stdin.close()
        except OSError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(timeout=10)
        self.process.stdout.close()


def registration(service, player, nonce="1234", stamp=None, signed=None):
    """The registration target with its signature (over `signed` when given, else over what it sends)."""
    stamp = str(int(time.time())) if stamp is None else stamp
    values = [service, player, "ios", "vorna-client-4.7"]
    sig = signature(["register"] + (signed or values) + [nonce, stamp])
    return "/register?" + urllib.parse.urlencode({"service": service, "player": player, "platform": "ios",
                                                  "client": "vorna-client-4.7", "nonce": nonce, "sig": sig, "ts": stamp})


class GameServerTest(unittest.TestCase):
    def setUp(self):
        self.server = Server()

    def tearDown(self):
        self.server.close()

    def test_a_registration_verifies_once(self):
        target = registration("vorna-en", "G:1 é")
        status, reply = self.server.get(target)
        self.assertEqual(status, 200)
        self.assertEqual(json.loads(reply)["code"], "C0001")
        self.assertEqual(self.server.request_line()["signature"], "ok")
        # The same request again is a replay.
        status, reply = self.server.get(target)
        self.assertEqual(status, 403)
        self.assertEqual(self.server.request_line()["signature"], "replayed")

    def test_moving_a_field_boundary_breaks_the_signature(self):
        # Signed as ("vorna-enP", "1"), sent as ("vorna-en", "P1"): the joined texts are equal, the
        # encodings are not.
        target = registration("vorna-en", "P1", signed=["vorna-enP", "1", "ios", "vorna-client-4.7"])
        self.assertEqual(self.server.get(target)[0], 403)
        self.assertEqual(self.server.request_line()["signature"], "bad")

    def test_characters_above_127_keep_their_identity(self):
        # Signed for "G?" (what an ASCII encoder makes of "Gé"), sent as "Gé".
        target = registration("vorna-en", "G\u00e9", signed=["vorna-en", "G?", "ios", "vorna-client-4.7"])
        self.assertEqual(self.server.get(target)[0], 403)
        self.assertEqual(self.server.request_line()["signature"], "bad")

    def test_a_request_outside_the_window_is_refused(self):
        old = str(int(time.time()) - 3600)
        self.assertEqual(self.server.get(registration("vorna-en", "P", stamp=old))[0], 403)
        self.assertEqual(self.server.request_line()["signature"], "expired")

    def test_a_wrong_signature_is_not_answered_with_the_right_one(self):
        target = registration("vorna-en", "P", signed=["other", "P", "ios", "vorna-client-4.7"])
        self.assertEqual(self.server.get(target)[0], 403)
        self.assertEqual(self.server.request_line()["expected"], "")

    def coupon_form(self, code, nonce="2345", signed=True):
        stamp = str(int(time.time()))
        fields = {"service": "vorna-en", "coupon": code, "player": "P", "platform": "ios", "lang": "en",
                  "nonce": nonce, "ts": stamp}
        if signed:
            fields["sig"] = signature(["coupon", "vorna-en", code, "P", "ios", "en", nonce, stamp])
        return urllib.parse.urlencode(fields).encode()

    def test_coupons_need_a_signature_and_the_reply_signs_the_nonce(self):
        self.assertEqual(self.server.command("coupon SPRING gem_5 x"), "ok")
        status, _ = self.server.get("/coupon", self.coupon_form("SPRING", signed=False))
        self.assertEqual(status, 403)
        status, reply = self.server.get("/coupon", self.coupon_form("SPRING", nonce="3456"))
        self.assertEqual(status, 200)
        reply = json.loads(reply)
        self.assertEqual((reply["result"], reply["reward"]), ("ok", "gem_5"))
        self.assertEqual(reply["sig"], signature(["coupon-reply", "vorna-en", "ok", "SPRING", "gem_5", "x", "3456"]))

    def test_claim_replies_sign_the_nonce(self):
        self.assertEqual(self.server.command('entries [{"id":"e1","reward":"gold_5"}]'), "ok")
        stamp = str(int(time.time()))
        form = {"service": "vorna-en", "code": "C1", "entry": "e1", "player": "P", "nonce": "4567", "ts": stamp,
                "sig": signature(["claim", "vorna-en", "C1", "e1", "P", "4567", stamp])}
        status, reply = self.server.get("/claim", urllib.parse.urlencode(form).encode())
        self.assertEqual(status, 200)
        self.assertEqual(json.loads(reply),
                         {"result": "ok", "sig": signature(["claim-reply", "vorna-en", "C1", "e1", "4567", "ok"])})
        # Replayed: no second success.
        status, reply = self.server.get("/claim", urllib.parse.urlencode(form).encode())
        self.assertEqual(json.loads(reply)["result"], "replayed")

    def test_a_claim_whose_reply_was_lost_is_answered_again_for_its_code_only(self):
        self.assertEqual(self.server.command('entries [{"id":"e1","reward":"gold_5"},{"id":"e2","reward":"gem_1"}]'), "ok")
        self.assertEqual(self.server.command("fault /claim drop"), "ok")

        def claim(code, entry, nonce):
            stamp = str(int(time.time()))
            form = {"service": "vorna-en", "code": code, "entry": entry, "player": "P", "nonce": nonce, "ts": stamp,
                    "sig": signature(["claim", "vorna-en", code, entry, "P", nonce, stamp])}
            try:
                return self.server.get("/claim", urllib.parse.urlencode(form).encode())
            except (urllib.error.URLError, ConnectionError, http.client.HTTPException) as lost:
                return None, str(lost)

        self.assertIsNone(claim("C1", "e1", "100")[0], "the reply is dropped")
        self.assertEqual(self.server.command("clear /claim"), "ok")
        # The claimed entry leaves the list, yet its claimant, asking again, is answered "ok" (signed anew).
        status, reply = claim("C1", "e1", "101")
        self.assertEqual((status, json.loads(reply)),
                         (200, {"result": "ok", "sig": signature(["claim-reply", "vorna-en", "C1", "e1", "101", "ok"])}))
        self.assertEqual(json.loads(claim("C2", "e1", "102")[1])["result"], "used", "another code")
        self.assertEqual(json.loads(claim("C1", "e9", "103")[1])["result"], "used", "an entry never listed")
        self.assertEqual(json.loads(claim("C2", "e2", "104")[1])["result"], "ok")
        self.assertEqual(json.loads(claim("C1", "e2", "105")[1])["result"], "used", "claimed by the other code")

    def test_posts_need_a_signature(self):
        form = {"owner": "o", "name": "n", "comment": "c", "picture": "AAEC", "kind": "photo"}
        status, _ = self.server.get("/post?service=vorna-en&list=en-photos", urllib.parse.urlencode(form).encode())
        self.assertEqual(status, 403)
        stamp = str(int(time.time()))
        form.update({"nonce": "5678", "ts": stamp,
                     "sig": signature(["post", "vorna-en", "en-photos", "o", "n", "c", "AAEC", "photo", "5678", stamp])})
        status, _ = self.server.get("/post?service=vorna-en&list=en-photos", urllib.parse.urlencode(form).encode())
        self.assertEqual(status, 200)

    def offer_wall(self, path, player, values, nonce):
        """A signed offer-wall balance (GET) or claim (POST) request: (status, reply)."""
        stamp = str(int(time.time()))
        fields = {"player": player}
        fields.update(values)
        fields.update({"nonce": nonce, "ts": stamp,
                       "sig": signature([path.replace("/", "-").strip("-")] + [player] + list(values.values()) +
                                        [nonce, stamp])})
        if path == "/offerwall/balance":
            status, reply = self.server.get(path + "?" + urllib.parse.urlencode(fields))
        else:
            status, reply = self.server.get(path, urllib.parse.urlencode(fields).encode())
        return status, json.loads(reply)

    def test_an_offer_wall_award_is_claimed_once_with_a_signed_reply(self):
        self.assertEqual(self.server.command("offerwall P%201 25"), "ok")
        self.assertEqual(self.server.command("offerwall other 7"), "ok")
        status, reply = self.offer_wall("/offerwall/balance", "P 1", {}, "6001")
        self.assertEqual(status, 200)
        self.assertEqual((reply["balance"], reply["awards"]), ("25", ["award-1"]))
        self.assertEqual(reply["sig"], signature(["offerwall-balance-reply", "P 1", "gems", "25", "award-1", "6001"]))
        status, reply = self.offer_wall("/offerwall/claim", "P 1", {"award": "award-1"}, "6002")
        self.assertEqual((status, reply["status"], reply["amount"]), (200, "ok", "25"))
        self.assertEqual(reply["sig"], signature(["offerwall-claim-reply", "P 1", "award-1", "gems", "25", "ok", "6002"]))
        # Its player claiming it again (the first reply lost on the way) is answered again, signed over the new
        # nonce: the game pays each award once. Anyone else is told it is used.
        status, reply = self.offer_wall("/offerwall/claim", "P 1", {"award": "award-1"}, "6003")
        self.assertEqual((reply["status"], reply["amount"]), ("ok", "25"))
        self.assertEqual(reply["sig"], signature(["offerwall-claim-reply", "P 1", "award-1", "gems", "25", "ok", "6003"]))
        status, reply = self.offer_wall("/offerwall/claim", "other", {"award": "award-1"}, "6006")
        self.assertEqual((reply["status"], reply["amount"]), ("used", "0"))
        # Another player's award is not this player's to claim, before or after that player claims it.
        status, reply = self.offer_wall("/offerwall/claim", "P 1", {"award": "award-2"}, "6004")
        self.assertEqual((reply["status"], reply["amount"]), ("unknown", "0"))
        status, reply = self.offer_wall("/offerwall/claim", "other", {"award": "award-2"}, "6007")
        self.assertEqual((reply["status"], reply["amount"]), ("ok", "7"))
        status, reply = self.offer_wall("/offerwall/claim", "P 1", {"award": "award-2"}, "6008")
        self.assertEqual((reply["status"], reply["amount"]), ("used", "0"))
        status, reply = self.offer_wall("/offerwall/balance", "P 1", {}, "6005")
        self.assertEqual((reply["balance"], reply["awards"]), ("0", []))

    def test_offer_wall_claims_need_a_signature(self):
        self.assertEqual(self.server.command("offerwall P 5"), "ok")
        form = {"player": "P", "award": "award-1", "nonce": "7001", "ts": str(int(time.time())), "sig": "AAAA"}
        status, reply = self.server.get("/offerwall/claim", urllib.parse.urlencode(form).encode())
        self.assertEqual((status, json.loads(reply)["status"]), (403, "bad"))
        status, reply = self.offer_wall("/offerwall/claim", "P", {"award": "award-1"}, "7002")
        self.assertEqual(reply["status"], "ok")

    def test_offer_wall_placements_answer_their_content(self):
        status, reply = self.server.get("/offerwall/content?placement=menu_offers&player=P")
        self.assertEqual((status, json.loads(reply)["available"]), (200, True))
        self.assertEqual(self.server.command("placement menu_offers none 0"), "ok")
        status, reply = self.server.get("/offerwall/content?placement=menu_offers&player=P")
        self.assertEqual(json.loads(reply)["available"], False)
        self.assertEqual(self.server.get("/offerwall/content?placement=nowhere&player=P")[0], 404)
        self.assertTrue(self.server.command("placement menu_offers films 0").startswith("error"))

    def test_a_delay_holds_back_that_paths_replies_until_cleared(self):
        self.assertEqual(self.server.command("delay /register 2"), "ok")
        self.assertTrue(self.server.command("delay /register 99").startswith("error"))
        started = time.monotonic()
        self.assertEqual(self.server.get(registration("vorna-en", "P", nonce="1111"))[0], 200)
        self.assertGreaterEqual(time.monotonic() - started, 2.0)
        self.assertEqual(self.server.command("clear /register"), "ok")
        started = time.monotonic()
        self.assertEqual(self.server.get(registration("vorna-en", "P", nonce="2222"))[0], 200)
        self.assertLess(time.monotonic() - started, 2.0)

    def test_a_reset_forgets_what_came_before(self):
        # A replayed registration, a fault and a redeemed code before the reset; after it the same
        # registration verifies again, the path answers as the service does and the code is unknown.
        target = registration("vorna-en", "P", nonce="3333")
        self.assertEqual(self.server.get(target)[0], 200)
        self.assertEqual(self.server.get(target)[0], 403)
        self.assertEqual(self.server.command("fault /list timeout"), "ok")
        self.assertEqual(self.server.command("rewardcode SPRING gem_5"), "ok")
        self.assertEqual(self.server.command("reset"), "ok")
        status, reply = self.server.get(target)
        self.assertEqual(status, 200)
        self.assertEqual(json.loads(reply)["code"], "C0001", "the players' serials start again")
        status, _ = self.server.get("/list?service=vorna-en&key=top-en&format=json")
        self.assertEqual(status, 200, "the fault is gone")

    def test_request_lines_are_bounded(self):
        body = urllib.parse.urlencode({"owner": "o", "picture": "A" * 1000000}).encode()
        self.server.get("/post?service=vorna-en&list=en-photos", body)
        line = self.server.request_line()
        self.assertEqual(line["bytes"], len(body))
        self.assertLess(len(json.dumps(line)), 4096)

    def test_a_form_or_query_of_more_fields_than_any_request_is_refused_unlogged(self):
        # Thousands of tiny fields would make a request line of megabytes, each value cut to its bound.
        many = "&".join("k%d=" % i for i in range(5000))
        for target, body in [("/claim", many.encode()), ("/config?service=vorna-en&" + many, None)]:
            status, reply = self.server.get(target, body)
            self.assertEqual((status, json.loads(reply)), (400, {"result": "too many fields", "limit": 64}), target[:20])
        # Sixty-four fields are taken in: the next line logged is that request's, and it stays short.
        form = {"f%d" % i: "v" for i in range(61)}
        form.update({"code": "C1", "entry": "e1", "service": "vorna-en"})
        status, reply = self.server.get("/claim", urllib.parse.urlencode(form).encode())
        self.assertEqual((status, json.loads(reply)["result"]), (200, "bad"))
        line = self.server.request_line()
        self.assertEqual((line["path"], len(line["form"])), ("/claim", 64))
        self.assertLess(len(json.dumps(line)), 8192)

    def test_a_length_of_other_than_ascii_digits_is_a_readable_400(self):
        port = int(self.server.base.rsplit(":", 1)[1])
        # Latin-1 superscripts are digits to Python's str.isdigit, yet no number int() reads.
        for length in [b"\xb2", b"\xb9", b"1\xb3", b"-1", b"+2"]:
            reply, error = raw_exchange(port, b"POST /claim HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
                                        + length + b"\r\n\r\nab")
            self.assertIsNone(error, length)
            head, _, body = reply.partition(b"\r\n\r\n")
            self.assertTrue(head.startswith(b"HTTP/1.1 400"), (length, head[:80]))
            self.assertEqual(json.loads(body), {"result": "bad length"}, length)
        status, reply = self.server.get("/claim", b"code=C1&entry=e1")
        self.assertEqual((status, json.loads(reply)["result"]), (200, "bad"))

    def test_a_body_of_no_single_length_is_refused_not_read_as_empty(self):
        port = int(self.server.base.rsplit(":", 1)[1])
        for head, status, result in [
                (b"Transfer-Encoding: chunked\r\n", b"411", "length required"),
                (b"Content-Length: 3\r\nContent-Length: 16\r\n", b"400", "bad length")]:
            reply, error = raw_exchange(port, b"POST /claim HTTP/1.1\r\nHost: 127.0.0.1\r\n" + head + b"\r\n",
                                        b"10\r\ncode=C1&entry=e1\r\n0\r\n\r\n")
            self.assertIsNone(error, head)
            reply_head, _, body = reply.partition(b"\r\n\r\n")
            self.assertTrue(reply_head.startswith(b"HTTP/1.1 " + status), (head, reply_head[:80]))
            self.assertEqual(json.loads(body), {"result": result}, head)
        # The same length twice is one length.
        reply, _ = raw_exchange(port, b"POST /claim HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 16\r\n"
                                b"Content-Length: 16\r\n\r\ncode=C1&entry=e1")
        self.assertEqual(json.loads(reply.partition(b"\r\n\r\n")[2])["result"], "bad")


class SlowReaderTest(unittest.TestCase):
    def test_a_reader_that_never_reads_holds_up_no_request(self):
        server = Server()
        try:
            # Far more request lines than a pipe holds (64 KiB), none of them read while they are made.
            long_target = "/config?service=vorna-en&pad=" + "x" * 200
            for i in range(600):
                status, _ = server.get(long_target + str(i))
                self.assertEqual(status, 200)
        finally:
            server.close()


def thread_count(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("Threads:"):
                return int(line.split()[1])
    raise AssertionError("no thread count")


def resident_bytes(pid):
    """The process's resident memory, from /proc."""
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    raise AssertionError("no resident size")


def read_on_the_side(server):
    """Reads the server's output on a thread of its own, so that no request waits on a full pipe."""
    reader = threading.Thread(target=lambda: [None for _ in iter(server.process.stdout.readline, "")], daemon=True)
    reader.start()
    return reader


def stop_read_on_the_side(server, reader):
    server.process.stdin.close()
    try:
        server.process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        server.process.kill()
        server.process.wait(timeout=10)
    reader.join(timeout=10)
    server.process.stdout.close()


def raw_exchange(port, head, body=b"", source="127.0.0.1", timeout=20):
    """Sends a request's head and body from `source` and reads the whole reply (until the server closes);
    (reply bytes, the error that ended it or None)."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as connection:
        connection.settimeout(timeout)
        connection.bind((source, 0))
        connection.connect(("127.0.0.1", port))
        reply, error = b"", None
        try:
            connection.sendall(head)
            connection.sendall(body)
        except OSError as sent:
            error = sent
        try:
            while True:
                chunk = connection.recv(65536)
                if not chunk:
                    break
                reply += chunk
        except OSError as read:
            error = error or read
        return reply, error


class HostileClientsTest(unittest.TestCase):
    """Connections that stall half-way through their request, and many clients at once."""

    def test_stalled_requests_are_closed_after_the_idle_time_out(self):
        server = Server(extra=["--idle-timeout", "1"])
        try:
            port = int(server.base.rsplit(":", 1)[1])
            baseline = thread_count(server.process.pid)
            stalled = []
            for _ in range(200):
                connection = socket.create_connection(("127.0.0.1", port), timeout=10)
                connection.sendall(b"GET /config?service=vorna-en HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Half: ")
                stalled.append(connection)
            # Another client is answered while they stall.
            status, _ = server.get("/config?service=vorna-en")
            self.assertEqual(status, 200)
            # Each stalled connection is closed by the server: 1 s of silence, with 5 s of slack for a loaded
            # machine, never held for good.
            deadline = time.time() + 6.0
            for connection in stalled:
                connection.settimeout(max(0.1, deadline - time.time()))
                try:
                    self.assertEqual(connection.recv(4096), b"", "the server closed the stalled connection")
                except ConnectionResetError:
                    pass
                connection.close()
            # Its threads go with them: at most a handful above what it ran before the stalls.
            while time.time() < deadline and thread_count(server.process.pid) > baseline + 2:
                time.sleep(0.05)
            self.assertLessEqual(thread_count(server.process.pid), baseline + 2)
            status, _ = server.get("/config?service=vorna-en")
            self.assertEqual(status, 200)
        finally:
            server.close()

    def test_a_slow_drip_on_every_slot_leaves_a_good_client_answered(self):
        # 520 connections, more than the 512 slots, each sending its headers a byte every 2 s (under the
        # 10 s idle time-out); the request deadline is 5 s here, 30 s by default.
        server = Server(read_output=False, extra=["--request-deadline", "5"])
        reader = read_on_the_side(server)
        port = int(server.base.rsplit(":", 1)[1])
        drips, stop = [], threading.Event()
        try:
            baseline = resident_bytes(server.process.pid)
            for _ in range(520):
                connection = socket.create_connection(("127.0.0.1", port), timeout=10)
                connection.sendall(b"GET /config?service=vorna-en HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Drip: ")
                drips.append(connection)
            closed = set()

            def drip():
                while not stop.wait(2.0):
                    for index, connection in enumerate(drips):
                        if index not in closed:
                            try:
                                connection.send(b"a")
                            except OSError:
                                closed.add(index)

            dripper = threading.Thread(target=drip, daemon=True)
            dripper.start()
            # A good client, from an address of its own and from the drips' own, is answered each time (the
            # slot of the connection that has been taking its request in longest is given to it).
            for source in ["127.0.0.2", "127.0.0.1"] * 4:
                reply, error = raw_exchange(port, b"GET /config?service=vorna-en HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
                                            source=source, timeout=10)
                self.assertIsNone(error)
                self.assertTrue(reply.startswith(b"HTTP/1.1 200 OK"), reply[:100])
            # Every drip is closed by the server within its deadline (5 s, with 10 s of slack for a loaded
            # machine), however steadily it trickles.
            deadline = time.time() + 15.0
            for index, connection in enumerate(drips):
                connection.settimeout(max(0.1, deadline - time.time()))
                try:
                    self.assertEqual(connection.recv(4096), b"", "the server closed the drip")
                except ConnectionResetError:
                    pass
                closed.add(index)
            # The drips' threads and their memory held within a bound: 64 MiB over what it ran on before.
            self.assertLess(resident_bytes(server.process.pid), baseline + 64 * 1024 * 1024)
        finally:
            stop.set()
            for connection in drips:
                connection.close()
            stop_read_on_the_side(server, reader)

    def test_large_bodies_held_short_leave_a_good_client_answered_and_memory_bounded(self):
        # 200 connections each declaring an 8 MiB body and sending all but its last 64 bytes, then holding.
        server = Server(read_output=False)
        reader = read_on_the_side(server)
        port = int(server.base.rsplit(":", 1)[1])
        size = 8 * 1024 * 1024
        held, lock, ready = [], threading.Lock(), threading.Semaphore(0)
        try:
            self.assertEqual(server.get("/config?service=vorna-en")[0], 200)
            baseline = resident_bytes(server.process.pid)

            def hold():
                connection = socket.create_connection(("127.0.0.1", port), timeout=20)
                with lock:
                    held.append(connection)
                try:
                    connection.sendall(b"POST /post HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: %d\r\n\r\n" % size)
                    piece = b"x" * (1024 * 1024)
                    left = size - 64
                    while left > 0:
                        connection.sendall(piece[:left])
                        left -= min(left, len(piece))
                except OSError:
                    pass  # refused and closed: it holds nothing
                ready.release()

            holders = [threading.Thread(target=hold, daemon=True) for _ in range(200)]
            for holder in holders:
                holder.start()
            for _ in holders:
                self.assertTrue(ready.acquire(timeout=60), "every holder sent its body")
            # While they hold: a good client is answered, and the service holds at most 32 MiB of large
            # bodies at once (the rest were answered 503 before a byte of theirs was kept), so its memory stays
            # within 160 MiB of what it ran on (the bodies, their pieces and the threads).
            status, text = server.get("/config?service=vorna-en")
            self.assertEqual(status, 200)
            status, text = server.get("/post", data=b"title=a")
            self.assertEqual(json.loads(text)["result"], "bad")
            holding = resident_bytes(server.process.pid)
            self.assertLess(holding, baseline + 160 * 1024 * 1024)
            refused = 0
            for connection in held:
                connection.settimeout(0.0)
                try:
                    refused += connection.recv(64).startswith(b"HTTP/1.1 503")
                except (BlockingIOError, OSError):
                    pass
            self.assertGreaterEqual(refused, 190)
            for connection in held:
                connection.close()
            # Once they are gone, what they took is given back: within 48 MiB of what it ran on before.
            deadline = time.time() + 10.0
            while time.time() < deadline and resident_bytes(server.process.pid) >= baseline + 48 * 1024 * 1024:
                time.sleep(0.05)
            self.assertLess(resident_bytes(server.process.pid), baseline + 48 * 1024 * 1024)
            self.assertEqual(server.get("/config?service=vorna-en")[0], 200)
        finally:
            for connection in held:
                connection.close()
            stop_read_on_the_side(server, reader)

    def test_a_body_over_the_limit_gets_a_readable_413(self):
        port = int(self.server_port())
        size = 8 * 1024 * 1024 + 1
        reply, error = raw_exchange(port, b"POST /post HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: %d\r\n\r\n" % size,
                                    b"t" * size)
        self.assertIsNone(error)
        head, _, body = reply.partition(b"\r\n\r\n")
        self.assertTrue(head.startswith(b"HTTP/1.1 413"), head)
        self.assertEqual(json.loads(body), {"result": "too large", "limit": 8 * 1024 * 1024})
        # At the limit it is read and answered (unsigned: refused by the post's own check).
        reply, error = raw_exchange(port, b"POST /post HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: %d\r\n\r\n"
                                    % (size - 1), b"t" * (size - 1))
        self.assertIsNone(error)
        self.assertEqual(json.loads(reply.partition(b"\r\n\r\n")[2])["result"], "bad")

    def test_headers_past_their_bound_get_a_readable_431(self):
        port = int(self.server_port())
        # 100 headers of 8 KiB each (800 KiB): the service reads 64 KiB of them.
        head = b"GET /config?service=vorna-en HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        head += b"".join(b"X-Pad-%d: %s\r\n" % (i, b"p" * 8192) for i in range(100)) + b"\r\n"
        reply, error = raw_exchange(port, head)
        self.assertIsNone(error)
        status, _, body = reply.partition(b"\r\n\r\n")
        self.assertTrue(status.startswith(b"HTTP/1.1 431"), status[:100])
        self.assertEqual(json.loads(body), {"result": "headers too large", "limit": 65536})
        # Within the bound: served.
        reply, error = raw_exchange(port, b"GET /config?service=vorna-en HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: "
                                    + b"p" * 60000 + b"\r\n\r\n")
        self.assertIsNone(error)
        self.assertTrue(reply.startswith(b"HTTP/1.1 200 OK"), reply[:100])

    def test_only_origin_form_targets_are_served(self):
        port = int(self.server_port())
        for target in [b"//claim", b"http://127.0.0.1/claim", b"//config?service=vorna-en",
                       b"http://127.0.0.1/config?service=vorna-en", b"*", b"config?service=vorna-en"]:
            reply, error = raw_exchange(port, b"GET " + target + b" HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
            self.assertIsNone(error)
            head, _, body = reply.partition(b"\r\n\r\n")
            self.assertTrue(head.startswith(b"HTTP/1.1 400"), (target, head))
            self.assertEqual(json.loads(body), {"result": "bad target"})
        reply, _ = raw_exchange(port, b"GET /config?service=vorna-en HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
        self.assertTrue(reply.startswith(b"HTTP/1.1 200 OK"))

    def server_port(self):
        if not hasattr(self, "server"):
            self.server = Server()
            self.addCleanup(self.server.close)
        return self.server.base.rsplit(":", 1)[1]

    def test_a_hundred_clients_at_once_are_all_answered(self):
        server = Server(read_output=False)
        # Its request lines are read on the side, so none waits on a full pipe.
        reader = threading.Thread(target=lambda: [None for _ in iter(server.process.stdout.readline, "")],
                                  daemon=True)
        reader.start()
        port = int(server.base.rsplit(":", 1)[1])
        # The listen queue holds them all (the kernel's figure for the listening socket), so none waits for
        # a retried connection request or is reset.
        listing = subprocess.run(["ss", "-ltnH", "sport = :%d" % port], capture_output=True, text=True,
                                 timeout=10).stdout.split()
        self.assertGreaterEqual(int(listing[2]), 100, listing)
        results = []
        ready = threading.Barrier(100)

        def client():
            try:
                ready.wait(timeout=10)
                with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
                    connection.sendall(b"GET /config?service=vorna-en HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
                    reply = b""
                    while True:
                        chunk = connection.recv(65536)
                        if not chunk:
                            break
                        reply += chunk
                results.append(reply.split(b"\r\n", 1)[0])
            except OSError as error:
                results.append(repr(error).encode())

        try:
            clients = [threading.Thread(target=client) for _ in range(100)]
            for c in clients:
                c.start()
            for c in clients:
                c.join(timeout=30)
            self.assertEqual(len(results), 100)
            self.assertEqual([r for r in results if r != b"HTTP/1.1 200 OK"], [])
        finally:
            server.process.stdin.close()
            server.process.wait(timeout=10)
            reader.join(timeout=10)
            server.process.stdout.close()


if __name__ == "__main__":
    unittest.main()
