"""The symbol map writer on `readelf -sW` listings given as text, and on a small program it links.

  WriteSymbolMapTests.py <write-symbol-map.py>
"""
import os
import runpy
import shutil
import struct
import subprocess
import sys
import tempfile
import types
import unittest

# The writer's functions, loaded from its file without running its command line.
writer = types.SimpleNamespace(**runpy.run_path(sys.argv[1], run_name="write_symbol_map"))

LISTING = """
Symbol table '.symtab' contains 9 entries:
   Num:    Value          Size Type    Bind   Vis      Ndx Name
     0: 0000000000000000     0 NOTYPE  LOCAL  DEFAULT  UND
     1: 0000000000001200    64 FUNC    LOCAL  DEFAULT   16 helper
     2: 0000000000001100    32 FUNC    GLOBAL DEFAULT   16 first
     3: 0000000000001100    16 FUNC    GLOBAL DEFAULT   16 first_alias
     4: 0000000000001110    40 FUNC    LOCAL  DEFAULT   16 inside_first
     5: 0000000000001300 0x20000 FUNC  GLOBAL DEFAULT   16 large
     6: 0000000000004000    24 OBJECT  GLOBAL DEFAULT   24 table
     7: 0000000000000000    12 FUNC    GLOBAL DEFAULT  UND imported
     8: 0000000000001280     0 FUNC    LOCAL  DEFAULT   16 no_size
"""


class Ranges(unittest.TestCase):
    def test_functions_sorted_without_aliases_overlaps_data_or_imports(self):
        # first's alias is shorter (its longer length kept), inside_first overlaps first, the object, the
        # import and the sizeless entry are no code; the hexadecimal size reads as one.
        self.assertEqual(writer.function_ranges(LISTING), [(0x1100, 32), (0x1200, 64), (0x1300, 0x20000)])

    def test_bytes_hold_the_count_then_unaligned_ranges(self):
        data = writer.map_bytes([(0x1100, 32), (0x100000000, 7)])
        self.assertEqual(len(data), 4 + 2 * 12)
        self.assertEqual(struct.unpack_from("<i", data, 0), (2,))
        self.assertEqual(struct.unpack_from("<QI", data, 4), (0x1100, 32))
        self.assertEqual(struct.unpack_from("<QI", data, 16), (0x100000000, 7))


@unittest.skipUnless(shutil.which("cc") and shutil.which("readelf"), "no C compiler or readelf")
class LinkedProgram(unittest.TestCase):
    def test_every_function_of_a_program_gets_its_range_and_the_ends_ascend(self):
        folder = tempfile.mkdtemp()
        try:
            source = os.path.join(folder, "p.c")
            with open(source, "w") as f:
                f.write("int alpha(int x) { return x * 3 + 1; }\n"
                        "int beta(int x) { return alpha(x) - 2; }\n"
                        "int main(int argc, char** argv) { return beta(argc) == 99; }\n")
            program = os.path.join(folder, "p")
            subprocess.run(["cc", "-O1", "-o", program, source], check=True)
            out = os.path.join(folder, "SymbolMap-64")
            subprocess.run([sys.executable, sys.argv[1], program, out], check=True)
            data = open(out, "rb").read()
            count = struct.unpack_from("<i", data, 0)[0]
            self.assertEqual(len(data), 4 + 12 * count)
            ranges = [struct.unpack_from("<QI", data, 4 + 12 * i) for i in range(count)]
            ends = [start + length for start, length in ranges]
            self.assertEqual(ends, sorted(ends))
            for (start, length), (next_start, _) in zip(ranges, ranges[1:]):
                self.assertLessEqual(start + length, next_start)
            listing = subprocess.run(["readelf", "-sW", program], check=True, capture_output=True, text=True).stdout
            for name in ("alpha", "beta", "main"):
                line = next(l for l in listing.splitlines() if l.split()[-1:] == [name])
                start, size = int(line.split()[1], 16), int(line.split()[2])
                self.assertIn((start, size), ranges, name)
        finally:
            shutil.rmtree(folder)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
