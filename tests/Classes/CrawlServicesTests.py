#!/usr/bin/env python3
"""The crawl's kept game services (Crawl.Services): a service taken again is reset to how it started, one that
no longer runs is replaced, runs side by side take services of their own, and every service ends with the pool."""
import os
import shutil
import sys
import tempfile
import threading
import unittest
import urllib.request

# The source tree is not written to (no compiled copy of the crawl beside it).
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import Crawl  # noqa: E402


def fetch(address, path):
    with urllib.request.urlopen(address + path, timeout=30) as reply:
        return reply.read()


class CrawlServicesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="crawl-services-")
        self.services = Crawl.Services(self.folder)

    def tearDown(self):
        self.services.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_a_service_taken_again_forgets_what_its_last_run_set(self):
        service = self.services.take()
        plain = fetch(service.address, "/picture.png")
        self.assertTrue(service.command("reply /picture.png changed-by-a-run"))
        self.assertEqual(fetch(service.address, "/picture.png"), b"changed-by-a-run")
        self.services.give(service)
        again = self.services.take()
        self.assertIs(again, service)
        self.assertEqual(fetch(again.address, "/picture.png"), plain)

    def test_a_service_that_ended_is_replaced(self):
        service = self.services.take()
        service.process.kill()
        service.process.wait(timeout=30)
        self.services.give(service)
        other = self.services.take()
        self.assertIsNot(other, service)
        self.assertIsNone(other.process.poll())
        self.assertTrue(fetch(other.address, "/picture.png"))

    def test_runs_side_by_side_take_services_of_their_own(self):
        taken, ready = [], threading.Barrier(3, timeout=60)

        def run():
            service = self.services.take()
            taken.append(service)
            # Each run holds its service until all three hold one.
            ready.wait()
            self.services.give(service)

        threads = [threading.Thread(target=run) for _ in range(3)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(timeout=90)
        self.assertEqual(len({id(s) for s in taken}), 3)
        self.assertEqual(len({s.address for s in taken}), 3)

    def test_closing_the_pool_ends_every_service(self):
        first, second = self.services.take(), self.services.take()
        self.services.give(first)
        self.services.close()
        self.assertIsNotNone(first.process.poll())
        self.assertIsNotNone(second.process.poll())


if __name__ == "__main__":
    unittest.main()
