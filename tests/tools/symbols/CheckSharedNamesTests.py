#!/usr/bin/env python3
"""The shared-name checker on small hand-made trees with symbol lists given as text: a clean tree passes, and
each planted fault (one struct defined by two modules, one function with strong definitions in two libraries)
is reported with its exact text. Usage: CheckSharedNamesTests.py <path of check-shared-names.py>"""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = None

# Two modules, each a folder and a library.
TARGETS = {"VornaLow": "Runtime/Low", "VornaHigh": "Runtime/High"}

BASE_FILES = {
    "Runtime/Low/Vertex.h": "#pragma once\nstruct Vertex\n{\n    float x;\n    Vertex() : x(0) {}\n};\n",
    "Runtime/Low/Low.cpp": '#include "Runtime/Low/Vertex.h"\nvoid Fill(Vertex* v) { v->x = 1; }\n',
    # A struct of the same name kept file-local, a class nested in another class, a forward declaration and a
    # name only in a comment or a string: none is a second definition.
    "Runtime/High/High.cpp": (
        "#include \"Runtime/Low/Vertex.h\"\n"
        "struct Vertex;\n"
        "namespace\n{\nstruct Vertex\n{\n    int other;\n};\n} // namespace\n"
        "class Mesh\n{\npublic:\n    struct Vertex\n    {\n        double y;\n    };\n    void Build();\n};\n"
        "// struct Vertex { in a comment\n"
        'const char* kText = "struct Vertex {";\n'
        "void Mesh::Build() {}\n"),
}

BASE_SYMBOLS = [
    "VornaLow\t0000000000000000 T Fill(Vertex*)",
    "VornaLow\t0000000000000000 W Vertex::Vertex()",
    "VornaHigh\t0000000000000000 W Vertex::Vertex()",
    "VornaHigh\t0000000000000000 T Mesh::Build()",
    "VornaHigh\t0000000000000000 t (anonymous namespace)::Helper(Vertex const&)",
]


class SharedNameChecks(unittest.TestCase):
    def run_checker(self, files, symbols):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w", encoding="utf-8") as out:
                    out.write(text)
            build = os.path.join(root, "build")
            os.makedirs(build)
            manifest = os.path.join(build, "targets.txt")
            with open(manifest, "w", encoding="utf-8") as out:
                for name, folder in TARGETS.items():
                    out.write("target\t%s\tSTATIC_LIBRARY\t%s\n" % (name, os.path.join(root, folder)))
            symbols_file = os.path.join(build, "symbols.txt")
            with open(symbols_file, "w", encoding="utf-8") as out:
                out.write("\n".join(symbols) + "\n")
            result = subprocess.run([sys.executable, CHECKER, "--root", root, "--manifest", manifest, "--build",
                                     build, "--symbols", symbols_file], capture_output=True, text=True)
            return result.returncode, result.stdout.splitlines()

    def test_a_clean_tree_passes(self):
        self.assertEqual(self.run_checker(BASE_FILES, BASE_SYMBOLS), (0, []))

    def test_a_struct_defined_by_two_modules_is_reported(self):
        files = dict(BASE_FILES)
        files["Runtime/High/Layout.h"] = "#pragma once\n\nstruct Vertex\n{\n    float position[3];\n};\n"
        self.assertEqual(self.run_checker(files, BASE_SYMBOLS),
                         (1, ["Vertex: defined in Runtime/High/Layout.h:3 (VornaHigh) and "
                              "Runtime/Low/Vertex.h:2 (VornaLow)"]))

    def test_a_template_or_namespaced_struct_is_named_with_its_namespace(self):
        files = dict(BASE_FILES)
        files["Runtime/Low/Pool.h"] = "namespace pool\n{\ntemplate <class T>\nstruct Block\n{\n    T* items;\n};\n}\n"
        files["Runtime/High/Pool.h"] = "namespace pool {\ntemplate <typename T> struct Block : Base<T>\n{\n};\n}\n"
        symbols = BASE_SYMBOLS + ["VornaLow\t0000000000000000 W pool::Block<int>::Grow()"]
        self.assertEqual(self.run_checker(files, symbols),
                         (1, ["pool::Block: defined in Runtime/High/Pool.h:2 (VornaHigh) and "
                              "Runtime/Low/Pool.h:4 (VornaLow)"]))

    def test_a_name_no_library_uses_is_left_alone(self):
        files = dict(BASE_FILES)
        files["Runtime/Low/Unused.h"] = "struct Unused\n{\n};\n"
        files["Runtime/High/Unused.h"] = "struct Unused\n{\n};\n"
        self.assertEqual(self.run_checker(files, BASE_SYMBOLS), (0, []))

    def test_one_function_with_strong_definitions_in_two_libraries_is_reported(self):
        symbols = BASE_SYMBOLS + ["VornaLow\t0000000000000000 T CustomBlock::Apply(int)",
                                  "VornaHigh\t0000000000000000 T CustomBlock::Apply(int)"]
        self.assertEqual(self.run_checker(BASE_FILES, symbols),
                         (1, ["CustomBlock::Apply(int): defined in VornaHigh and VornaLow"]))


if __name__ == "__main__":
    CHECKER = sys.argv.pop(1)
    unittest.main()
