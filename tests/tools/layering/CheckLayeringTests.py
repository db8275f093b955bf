#!/usr/bin/env python3
"""The layering checker on small hand-made trees: a clean tree passes, and each planted fault (an upward
include, an undeclared include, an upward or sideways dependency, an upward include of a header-only target,
a forbidden use, a file of no target) is reported with its exact text. Usage: CheckLayeringTests.py <path of check-layering.py>"""

import importlib.util
import os
import sys
import tempfile
import unittest

CHECKER = None

# The stack of the small trees: app above mid above low; mid and side on one line; a `never:` rule.
STACK = """# Tree
## Module stack
```text
app
mid  side      # one line: they do not use each other
low
never: app -> low/private
```
"""

# Each module: its folder, its files and contents, its declared dependencies (public, private).
BASE_FILES = {
    "low/Low.h": "#pragma once\n",
    "low/Low.cpp": '#include "low/Low.h"\n',
    "low/private/Secret.cpp": "int secret;\n",
    "mid/Mid.h": '#pragma once\n#include "low/Low.h"\n',
    "mid/Mid.cpp": '#include "mid/Mid.h"\n',
    "side/Side.cpp": "int side;\n",
    "app/App.cpp": '#include "mid/Mid.h"\n#include "low/Low.h"\n',
    "svc/Service.h": "#pragma once\n",
}


def manifest_text(root, targets):
    lines = []
    for name, (folder, kind, sources, links, usage) in targets.items():
        lines.append(f"target\t{name}\t{kind}\t{os.path.join(root, folder)}")
        lines.append("\t".join(["sources", name] + sources))
        lines.append("\t".join(["link-libraries", name] + links))
        lines.append("\t".join(["interface-link-libraries", name] + usage))
        lines.append("\t".join(["include-directories", name, root]))
    return "\n".join(lines) + "\n"


def base_targets():
    return {
        "Low": ("low", "STATIC_LIBRARY", ["Low.cpp"], [], []),
        "Secret": ("low/private", "STATIC_LIBRARY", ["Secret.cpp"], [], []),
        "Mid": ("mid", "STATIC_LIBRARY", ["Mid.cpp"], ["Low"], ["Low"]),
        "Side": ("side", "STATIC_LIBRARY", ["Side.cpp"], [], []),
        # App reaches Low through Mid's public dependency.
        "App": ("app", "EXECUTABLE", ["App.cpp"], ["Mid"], []),
    }


class LayeringChecks(unittest.TestCase):
    def run_checker(self, files=None, targets=None, aliases=None, unconfigured=()):
        with tempfile.TemporaryDirectory() as root:
            root = os.path.realpath(root)
            for path, text in dict(BASE_FILES, **(files or {})).items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            with open(os.path.join(root, "STACK.md"), "w", encoding="utf-8") as out:
                out.write(STACK)
            manifest = os.path.join(root, "targets.txt")
            with open(manifest, "w", encoding="utf-8") as out:
                out.write(manifest_text(root, targets or base_targets()))
                for alias, aliased in (aliases or {}).items():
                    out.write(f"alias\t{alias}\t{aliased}\n")
                for folder in unconfigured:
                    out.write(f"unconfigured\t{os.path.join(root, folder)}\n")
            read_targets, read_aliases = CHECKER.read_manifest(manifest)
            stack, forbidden = CHECKER.parse_stack(os.path.join(root, "STACK.md"))
            checker = CHECKER.Checker(root, os.path.join(root, "build"), read_targets, read_aliases, stack, forbidden,
                                      folders=("low", "mid", "side", "app", "svc", "lost"),
                                      unconfigured=CHECKER.read_unconfigured(manifest))
            # svc/ is no module of these trees unless a case declares one.
            return [error for error in checker.run() if not error.startswith("svc/Service.h")]

    def test_clean_tree_passes(self):
        self.assertEqual(self.run_checker(), [])

    def test_planted_faults_are_reported_exactly(self):
        upward = base_targets()
        upward["Low"] = ("low", "STATIC_LIBRARY", ["Low.cpp"], ["Mid"], ["Mid"])
        private_only = base_targets()
        private_only["Mid"] = ("mid", "STATIC_LIBRARY", ["Mid.cpp"], ["Low"], ["$<LINK_ONLY:Low>"])
        sideways = base_targets()
        sideways["Mid"] = ("mid", "STATIC_LIBRARY", ["Mid.cpp"], ["Low", "Side"], ["Low"])
        forbidden = base_targets()
        forbidden["App"] = ("app", "EXECUTABLE", ["App.cpp"], ["Mid", "Secret"], [])
        cases = [
            ("an upward include", {"low/Low.h": '#pragma once\n#include "mid/Mid.h"\n'}, None,
             ["low/Low.h:2: includes mid/Mid.h (Mid), which Low does not depend on"]),
            ("an include of a module not declared", {"mid/Mid.cpp": '#include "mid/Mid.h"\n#include "side/Side.h"\n',
                                                     "side/Side.h": "#pragma once\n"}, None,
             ["mid/Mid.cpp:2: includes side/Side.h (Side), which Mid does not depend on"]),
            ("a private dependency does not reach the user", None, private_only,
             ["app/App.cpp:2: includes low/Low.h (Low), which App does not depend on"]),
            ("an upward dependency", None, upward,
             ["Low (low) depends on Mid (mid), which the module stack puts above it"]),
            ("a dependency beside", None, sideways,
             ["Mid (mid) depends on Side (side), which the module stack puts beside it"]),
            ("a forbidden use", None, forbidden,
             ["App (app) depends on Secret (low/private): app never uses low/private"]),
            ("a file of no target", {"lost/Lost.cpp": "int lost;\n"}, None, ["lost/Lost.cpp: belongs to no target"]),
        ]
        for what, files, targets, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.run_checker(files, targets), expected)

    def test_an_unconfigured_folder_is_skipped_and_only_it(self):
        # An opt-in program's folder with no target in this configuration: its files are not checked, while
        # a file of no target beside it still is.
        files = {"lost/optin/Probe.cpp": '#include "Generated.gen.h"\n#include "mid/Mid.h"\n',
                 "lost/Lost.cpp": "int lost;\n"}
        self.assertEqual(self.run_checker(files, unconfigured=("lost/optin",)), ["lost/Lost.cpp: belongs to no target"])
        self.assertEqual(sorted(self.run_checker(files)),
                         ["lost/Lost.cpp: belongs to no target", "lost/optin/Probe.cpp: belongs to no target"])

    def test_a_module_outside_the_stack_is_reported(self):
        targets = base_targets()
        targets["Svc"] = ("svc", "STATIC_LIBRARY", ["Service.cpp"], [], [])
        errors = self.run_checker({"svc/Service.cpp": "int service;\n"}, targets)
        self.assertEqual(errors, ["Svc (svc) is not in the module stack"])

    def test_a_header_only_target_has_the_level_of_its_folder(self):
        # A service's table in mid's folder (its provider's), as a header-only target that Low links and
        # includes: an upward include, reported as the upward dependency it needs.
        files = {"mid/Service.h": "#pragma once\n", "low/Low.cpp": '#include "low/Low.h"\n#include "mid/Service.h"\n'}
        targets = base_targets()
        targets["Service"] = ("mid", "INTERFACE_LIBRARY", ["Service.h"], [], [])
        targets["Low"] = ("low", "STATIC_LIBRARY", ["Low.cpp"], ["Service"], ["Service"])
        self.assertEqual(self.run_checker(files, targets),
                         ["Low (low) depends on Service (mid), which the module stack puts above it"])
        # The same header without the target is an undeclared include of Mid.
        targets["Low"] = base_targets()["Low"]
        self.assertEqual(self.run_checker(files, targets),
                         ["low/Low.cpp:2: includes mid/Service.h (Service), which Low does not depend on"])
        # On the calling side, with the provider including it from below, the same table passes.
        files = {"low/Service.h": "#pragma once\n", "low/Low.cpp": '#include "low/Low.h"\n#include "low/Service.h"\n',
                 "mid/Mid.cpp": '#include "mid/Mid.h"\n#include "low/Service.h"\n'}
        targets = base_targets()
        targets["Service"] = ("low", "INTERFACE_LIBRARY", ["Service.h"], [], [])
        targets["Low"] = ("low", "STATIC_LIBRARY", ["Low.cpp"], ["Service"], ["Service"])
        targets["Mid"] = ("mid", "STATIC_LIBRARY", ["Mid.cpp"], ["Low", "Service"], ["Low"])
        self.assertEqual(self.run_checker(files, targets), [])
        # A header-only target is held to the stack as any module: it may not depend on one above it.
        targets["Service"] = ("low", "INTERFACE_LIBRARY", ["Service.h"], [], ["Mid"])
        self.assertEqual(self.run_checker(files, targets),
                         ["Service (low) depends on Mid (mid), which the module stack puts above it"])

    def test_a_header_only_target_outside_the_stack_is_reported(self):
        targets = base_targets()
        targets["Svc"] = ("svc", "INTERFACE_LIBRARY", ["Service.h"], [], [])
        self.assertEqual(self.run_checker(targets=targets), ["Svc (svc) is not in the module stack"])

    def test_never_lines_hold_for_includes_and_service_targets(self):
        # A service header in low/private, through its own header-only target: usable from mid, but app never
        # uses low/private, neither by including the header nor by linking its target.
        files = {"low/private/Hook.h": "#pragma once\n",
                 "mid/Mid.cpp": '#include "mid/Mid.h"\n#include "low/private/Hook.h"\n'}
        targets = base_targets()
        targets["Hook"] = ("low/private", "INTERFACE_LIBRARY", ["Hook.h"], [], [])
        targets["Mid"] = ("mid", "STATIC_LIBRARY", ["Mid.cpp"], ["Low", "Hook"], ["Low"])
        self.assertEqual(self.run_checker(files, targets), [])
        files["app/App.cpp"] = '#include "mid/Mid.h"\n#include "low/private/Hook.h"\n'
        targets["App"] = ("app", "EXECUTABLE", ["App.cpp"], ["Mid", "Hook"], [])
        self.assertEqual(sorted(self.run_checker(files, targets)),
                         ["App (app) depends on Hook (low/private): app never uses low/private",
                          "app/App.cpp:2: includes low/private/Hook.h: app never uses low/private"])

    def test_executables_keep_to_never_lines_and_their_includes_only(self):
        targets = base_targets()
        # An executable in low/ may link App above it, but not reach a header it does not link.
        targets["Tool"] = ("low", "EXECUTABLE", ["Tool.cpp"], ["App"], [])
        files = {"low/Tool.cpp": '#include "app/App.h"\n#include "side/Side.h"\n', "app/App.h": "#pragma once\n",
                 "side/Side.h": "#pragma once\n"}
        self.assertEqual(self.run_checker(files, targets),
                         ["low/Tool.cpp:2: includes side/Side.h (Side), which Tool does not depend on"])

    def test_alias_resolves_to_its_target(self):
        targets = base_targets()
        targets["App"] = ("app", "EXECUTABLE", ["App.cpp"], ["MidAlias"], [])
        self.assertEqual(self.run_checker(targets=targets, aliases={"MidAlias": "Mid"}), [])


def main():
    global CHECKER
    module_spec = importlib.util.spec_from_file_location("check_layering", sys.argv.pop(1))
    CHECKER = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(CHECKER)
    unittest.main()


if __name__ == "__main__":
    main()
