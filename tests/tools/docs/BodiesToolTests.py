#!/usr/bin/env python3
"""bodies.py on a small tree: it lists the empty, constant-only and log-only function bodies with their lines and
whether a comment explains them, and leaves alone statements, lambdas, constructors' member initialisers, bodies
that do work, text inside comments and strings, and tests/ folders."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

BODIES = sys.argv[1]

SOURCE = """\
    // A file of samples.
    #include "x.h"
    void Nothing() {}
    int Zero() const { return 0; }
    const char* Name() { return "name"; }
    void OnlyLogs(int v) { ErrorString("bad"); }
    bool LogsThenFails() { LogMessage(text, 0); return false; }
    // Says why it is empty.
    void Explained() {}
    void Inside() { /* nothing to free */ }
    int Works(int a) { return a + 1; }
    int Forwards() { return Other(); }
    void Branches(int a) { if (a) {} while (a) {} }
    Widget::Widget() : m_Size(0), m_Items{} {}
    auto lambda = [](int) {};
    const char* kText = "void InAString() {}";
    /* void InAComment() {} */
    int after;
    struct S { virtual void Hook() override {} };
    """


class BodiesTests(unittest.TestCase):
    def run_tool(self, *args):
        result = subprocess.run([sys.executable, BODIES] + list(args), capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout.splitlines()

    def test_lists_hollow_bodies_with_lines_and_comments(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "Runtime", "Core"))
            os.makedirs(os.path.join(root, "Runtime", "tests"))
            with open(os.path.join(root, "Runtime", "Core", "Samples.cpp"), "w") as f:
                f.write(textwrap.dedent(SOURCE))
            with open(os.path.join(root, "Runtime", "tests", "T.cpp"), "w") as f:
                f.write("void InATest() {}\n")
            path = os.path.join("Runtime", "Core", "Samples.cpp")
            self.assertEqual(self.run_tool("--root", root, "Runtime"), [
                f"{path}:3: empty - Nothing",
                f"{path}:4: constant - Zero",
                f"{path}:5: constant - Name",
                f"{path}:6: log - OnlyLogs",
                f"{path}:7: log - LogsThenFails",
                f"{path}:9: empty commented Explained",
                f"{path}:10: empty commented Inside",
                f"{path}:19: empty - Hook",
            ])
            self.assertEqual(self.run_tool("--root", root, "--uncommented", "--summary", "Runtime")[-1],
                             "empty 4, constant 2, log 2, commented 2, uncommented 6, Runtime 8")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
