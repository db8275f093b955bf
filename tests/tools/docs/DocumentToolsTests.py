#!/usr/bin/env python3
"""The document tools on small trees: not-built.py finds the pending members and the linked stand-ins
(and nothing that only looks like them), and its --check fails on a stale README; check-doc-paths.py
reports the references that name nothing and passes the ones that do, the patterns and the build outputs;
check-doc-functions.py finds the functions a page names and reports the ones the code lacks;
check-layout-modules.py reports the module folders the layout leaves out and the folders it names wrongly."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

NOT_BUILT, DOC_PATHS, DOC_FUNCTIONS, LAYOUT_MODULES = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(textwrap.dedent(text))


def run(*args):
    result = subprocess.run([sys.executable] + list(args), capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


class NotBuiltTests(unittest.TestCase):
    def make_tree(self, root):
        write(root, "scripts/game/Hero.decl", """\
            // pending public void NotInAComment();
            namespace Game.Heroes {
                public class Hero : Base {
                    public System.Exception pending;
                    pending public void Strike(int pending);
                    public void Move(PendingRequest pending);
                    public string Text = "pending public void InAString();";
                    public class Inner {
                        pending public int Level { get; }
                    }
                    public void Done() ;
                }
                public class Other { pending static void Later(); }
            }
            """)
        write(root, "tests/tools/zentu-gen/Fixture.decl", "namespace T { class F { pending void Fixture(); } }\n")
        write(root, "StandIns/Clock/CMakeLists.txt", """\
            vorna_stand_in(NAME VornaClockStandIn SOURCES ClockStandIn.cpp INSTALL InstallClockStandIn)
            """)
        write(root, "StandIns/Unused/CMakeLists.txt", """\
            vorna_stand_in(NAME VornaUnusedStandIn SOURCES U.cpp
                           INSTALL InstallUnusedStandIn)  # vorna_link_stand_ins(x VornaUnusedStandIn)
            """)
        write(root, "Classes/CMakeLists.txt", "vorna_link_stand_ins(VornaPlayer VornaClockStandIn)\n")
        write(root, "tests/Runtime/CMakeLists.txt", """\
            set(CLOCKS VornaClockStandIn)
            vorna_test(NAME VornaTimeTests SOURCES A.cpp DEPS VornaTime
                       STANDINS ${CLOCKS} TIMEOUT 60)
            vorna_test(NAME VornaOtherTests SOURCES B.cpp STANDINS VornaMissingStandIn)
            """)
        write(root, "README.md", "# T\n\n## What is not there yet\n\nhand-written\n\n## More\n\nend\n")

    def test_lists_pending_members_and_linked_stand_ins(self):
        with tempfile.TemporaryDirectory() as root:
            self.make_tree(root)
            code, out = run(NOT_BUILT, "--root", root)
            self.assertEqual(code, 0, out)
            self.assertIn("- `Game.Heroes.Hero.Strike` (scripts/game/Hero.decl)", out)
            self.assertIn("- `Game.Heroes.Hero.Inner.Level` (scripts/game/Hero.decl)", out)
            self.assertIn("- `Game.Heroes.Other.Later` (scripts/game/Hero.decl)", out)
            for wrong in ("NotInAComment", "InAString", "Move", "Done", "Fixture", "Hero.pending"):
                self.assertNotIn(wrong, out)
            self.assertIn("- `VornaClockStandIn` (StandIns/Clock): VornaPlayer, VornaTimeTests", out)
            self.assertIn("- `VornaUnusedStandIn` (StandIns/Unused): linked by nothing", out)
            self.assertIn("- `VornaMissingStandIn`: linked as a stand-in but no `vorna_stand_in` defines it", out)

    def test_lists_comments_and_documents_that_say_a_piece_is_not_built(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "Runtime/Nav/Agent.cpp", """\
                // The agent. Not built: fitting sizes to a renderer.
                const char* text = "not built yet in a message";
                int a; /* a stand-in for the crowd */
                // Draws when the name is not built in, and bytes not yet read; see docs/stand-ins.md.
                """)
            write(root, "Runtime/Nav/CMakeLists.txt", """\
                # Not yet: carving.
                message(STATUS "the benchmark is not built")
                """)
            write(root, "Runtime/Nav/README.md", "# Nav\n\nThe lit floor is brighter, not yet traced.\n"
                                                "It was not built with the right options.\n")
            write(root, "tests/Runtime/Nav/Fixture.cpp", "// A stand-in of the tests.\n")
            write(root, "docs/stand-ins.md", "Stand-ins of services not built yet.\n")
            write(root, "README.md", "# T\n\n## What is not there yet\n\nend\n")
            code, out = run(NOT_BUILT, "--root", root)
            self.assertEqual(code, 0, out)
            self.assertIn("- Runtime/Nav/Agent.cpp:1: The agent. Not built: fitting sizes to a renderer.", out)
            self.assertIn("- Runtime/Nav/Agent.cpp:3: a stand-in for the crowd\n", out)
            self.assertIn("- Runtime/Nav/CMakeLists.txt:1: Not yet: carving.", out)
            self.assertIn("- Runtime/Nav/README.md:3: The lit floor is brighter, not yet traced.", out)
            for wrong in ("in a message", "not built in", "benchmark", "right options", "Fixture", "Stand-ins of"):
                self.assertNotIn(wrong, out)
            # Said nowhere: the list says none.
            for path in ("Runtime/Nav/Agent.cpp", "Runtime/Nav/CMakeLists.txt", "Runtime/Nav/README.md"):
                os.remove(os.path.join(root, path))
            code, out = run(NOT_BUILT, "--root", root)
            self.assertIn("Comments and documents that say a piece is not built (each says why it cannot be here):\n\n- none", out)

    def test_check_fails_until_written_and_after_the_code_changes(self):
        with tempfile.TemporaryDirectory() as root:
            self.make_tree(root)
            readme = os.path.join(root, "README.md")
            code, out = run(NOT_BUILT, "--root", root, "--check", readme)
            self.assertEqual(code, 1, out)
            self.assertEqual(run(NOT_BUILT, "--root", root, "--write", readme)[0], 0)
            code, out = run(NOT_BUILT, "--root", root, "--check", readme)
            self.assertEqual(code, 0, out)
            with open(readme, encoding="utf-8") as f:
                text = f.read()
            self.assertIn("Game.Heroes.Hero.Strike", text)
            self.assertTrue(text.rstrip().endswith("## More\n\nend"), text)
            self.assertIn("hand-written", text)  # the section's own prose stays
            # A member's body lands: the word goes, and the README's list is stale.
            path = os.path.join(root, "scripts/game/Hero.decl")
            with open(path, encoding="utf-8") as f:
                decl = f.read()
            with open(path, "w", encoding="utf-8") as f:
                f.write(decl.replace("pending public void Strike", "public void Strike"))
            code, out = run(NOT_BUILT, "--root", root, "--check", readme)
            self.assertEqual(code, 1, out)
            self.assertEqual(run(NOT_BUILT, "--root", root, "--write", readme)[0], 0)
            with open(readme, encoding="utf-8") as f:
                text = f.read()
            self.assertNotIn("Strike", text)
            self.assertEqual(text.count("not-built: begin"), 1)


class DocPathsTests(unittest.TestCase):
    def make_tree(self, root):
        write(root, "Runtime/Core/Log.h", "")
        write(root, "Runtime/Core/Log.cpp", "")
        write(root, "tests/Runtime/Core/CMakeLists.txt", "")
        write(root, "Runtime/Core/README.md", """\
            # Core
            | `Log.h/.cpp` | the log; see Runtime/Core/Log.h and Runtime/Core/Log, and `../README.md`. |
            Patterns: Runtime/<Module>/README.md, `*StandInControl.h`, Runtime/Core/*.h and `<gc.h>`.
            Outputs: build/Runtime/Core/libVornaCore.a, `Methods.gen.cpp`; `Table.cpp` goes into the build folder.
            Prose with a slash: and/or, 3/4, https://example.org/Runtime/Nothing.
            """)

    def stale(self, root):
        code, out = run(DOC_PATHS, "--root", root)
        return code, sorted(line.split("names nothing: ")[1] for line in out.splitlines() if "names nothing" in line)

    def test_existing_references_and_patterns_pass(self):
        with tempfile.TemporaryDirectory() as root:
            self.make_tree(root)
            code, stale = self.stale(root)
            self.assertEqual((code, stale), (0, []))

    def test_stale_references_are_reported(self):
        with tempfile.TemporaryDirectory() as root:
            self.make_tree(root)
            write(root, "docs/guide.md", """\
                The log is Runtime/Core/Logger.h, its folder Runtime/Cor/ and its pair `Log.h/.hpp`;
                the tests `LogTests.cpp`, tests/Runtime/Core/*Tests.cpp, and Runtime/Core/Log.h.
                """)
            code, stale = self.stale(root)
            self.assertEqual(code, 1)
            self.assertEqual(stale, ["Log.hpp", "LogTests.cpp", "Runtime/Cor", "Runtime/Core/Logger.h",
                                     "tests/Runtime/Core/*Tests.cpp"])


class DocFunctionsTests(unittest.TestCase):
    def test_named_functions_are_found_and_missing_ones_reported(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "Runtime/Player/PlayerLoop.cpp", """\
                #define UI_NOTIFY(target, name) Send(target, #name)
                struct Loop { void Run(); };
                void Loop::Run() { PlayerRender (); }
                class Camera { public: void Render() { DoRenderLoop(*this); } };
                """)
            write(root, "tests/Fake.cpp", "void OnlyInATest() {}\n")
            write(root, "docs/flows.md", """\
                1. `Loop::Run` calls `PlayerRender()`, `Camera::Render` and `DoRenderLoop`; `UI_NOTIFY` sends.
                2. Not names: `VORNA_HOME`, `"OnClick"`, `PlayerLoop.cpp`, `Loop`.
                3. Missing: `Loop::Stop`, `Camera::Cull`, `RenderCameras()`, `Game_UICamera_Update`, `OnlyInATest()`.
                """)
            code, out = run(DOC_FUNCTIONS, "--root", root, "docs/flows.md")
            self.assertEqual(code, 1, out)
            missing = sorted(line.split(": ")[-1] for line in out.splitlines() if "no such function" in line)
            self.assertEqual(missing, ["Camera::Cull", "Game_UICamera_Update", "Loop::Stop", "OnlyInATest",
                                       "RenderCameras"])
            self.assertTrue(all(":3:" in line for line in out.splitlines() if "no such function" in line), out)


class LayoutModulesTests(unittest.TestCase):
    def test_every_module_folder_is_named_and_nothing_else(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "Runtime/Camera/CMakeLists.txt", "")
            write(root, "Runtime/Mono/README.md", "")
            write(root, "Runtime/Mono/Bridge/CMakeLists.txt", "")
            write(root, "Platform/GameKit/README.md", "")
            write(root, "Runtime/Empty/notes.txt", "")  # no CMakeLists, no README: no module
            write(root, "scripts/game/battle/README.md", "")  # a folder of one assembly: no module
            write(root, "docs/layout.md", "| `Runtime/Camera` | cameras |\n| `Runtime/Mono` | the runtime |\n"
                                          "See Runtime/Mono/Bridge/README.md.\n")
            code, out = run(LAYOUT_MODULES, "--root", root)
            self.assertEqual(code, 1, out)
            self.assertEqual(sorted(out.split()[-1] for out in out.splitlines()),
                             ["Platform/GameKit", "Runtime/Mono/Bridge"])
            with open(os.path.join(root, "docs/layout.md"), "a", encoding="utf-8") as f:
                f.write("| `Runtime/Mono/Bridge` | the bridge |\n| `Platform/GameKit` | games |\n"
                        "| `Runtime/Terrain` | terrains |\n")
            code, out = run(LAYOUT_MODULES, "--root", root)
            self.assertEqual((code, out.strip()), (1, "docs/layout.md: names Runtime/Terrain, which is no folder"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
