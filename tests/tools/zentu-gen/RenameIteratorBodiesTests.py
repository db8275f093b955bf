#!/usr/bin/env python3
"""The iterator rename tool on a small body list and sources written against the old positional names."""

import os
import subprocess
import sys
import tempfile
import unittest

TOOL = sys.argv.pop(1) if len(sys.argv) > 1 else "tools/zentu-gen/rename-iterator-bodies.py"

# Hero's iterators in declaration order: Walk, Attack (two overloads), Step3 to Step11, Run as the thirteenth;
# its nested Pet's one; two classes whose Kind a macro pastes.
BODIES = "\n".join(
    ["Game_Hero_ctor Game.Hero::.ctor",
     "Game_Hero_U3CWalkU3Ec_Iterator_MoveNext Game.Hero/<Walk>c__Iterator::MoveNext",
     "Game_Hero_U3CAttackU3Ec_Iterator_Single_MoveNext Game.Hero/<Attack>c__Iterator_Single::MoveNext",
     "Game_Hero_U3CAttackU3Ec_Iterator_MoveNext Game.Hero/<Attack>c__Iterator::MoveNext"] +
    [f"Game_Hero_U3CStep{n}U3Ec_Iterator_MoveNext Game.Hero/<Step{n}>c__Iterator::MoveNext" for n in range(3, 12)] +
    ["Game_Hero_U3CRunU3Ec_Iterator_MoveNext Game.Hero/<Run>c__Iterator::MoveNext",
     "Game_Hero_Pet_U3CWalkU3Ec_Iterator_MoveNext Game.Hero/Pet/<Walk>c__Iterator::MoveNext",
     "Game_Type1_U3CKindU3Ec_Iterator_MoveNext Game.Type1/<Kind>c__Iterator::MoveNext",
     "Game_Type2_U3CKindU3Ec_Iterator_MoveNext Game.Type2/<Kind>c__Iterator::MoveNext"]) + "\n"

OLD = """\
bool Game_Hero_U3CWalkU3Ec_Iterator0_MoveNext(Game_Hero_U3CWalkU3Ec_Iterator0_t* it, const ZentuMethod*);
bool Game_Hero_U3CAttackU3Ec_Iterator1_MoveNext(Game_Hero_U3CAttackU3Ec_Iterator1_t* it, const ZentuMethod*);
auto* a = New_Game_Hero_U3CAttackU3Ec_Iterator2(); int t = kType_Game_Hero_U3CAttackU3Ec_Iterator2;
bool Game_Hero_U3CRunU3Ec_Iterator12_MoveNext(Game_Hero_U3CRunU3Ec_Iterator12_t* it, const ZentuMethod*);
Game_Hero_Pet_U3CWalkU3Ec_Iterator0_t* pet; Other_Game_Hero_U3CWalkU3Ec_Iterator0_t* other;
#define KIND(n) bool Game_Type##n##_U3CKindU3Ec_Iterator0_MoveNext(Game_Type##n##_U3CKindU3Ec_Iterator0_t*)
int unknown = kType_Game_Hero_U3CAttackU3Ec_Iterator21;
"""
NEW = """\
bool Game_Hero_U3CWalkU3Ec_Iterator_MoveNext(Game_Hero_U3CWalkU3Ec_Iterator_t* it, const ZentuMethod*);
bool Game_Hero_U3CAttackU3Ec_Iterator_Single_MoveNext(Game_Hero_U3CAttackU3Ec_Iterator_Single_t* it, const ZentuMethod*);
auto* a = New_Game_Hero_U3CAttackU3Ec_Iterator(); int t = kType_Game_Hero_U3CAttackU3Ec_Iterator;
bool Game_Hero_U3CRunU3Ec_Iterator_MoveNext(Game_Hero_U3CRunU3Ec_Iterator_t* it, const ZentuMethod*);
Game_Hero_Pet_U3CWalkU3Ec_Iterator_t* pet; Other_Game_Hero_U3CWalkU3Ec_Iterator0_t* other;
#define KIND(n) bool Game_Type##n##_U3CKindU3Ec_Iterator_MoveNext(Game_Type##n##_U3CKindU3Ec_Iterator_t*)
int unknown = kType_Game_Hero_U3CAttackU3Ec_Iterator21;
"""


class RenameIteratorBodies(unittest.TestCase):
    def run_tool(self, folder, *extra):
        return subprocess.run([sys.executable, TOOL, "--bodies", os.path.join(folder, "Bodies.gen.txt"),
                               os.path.join(folder, "src"), *extra], capture_output=True, text=True)

    def make_tree(self, folder, text, bodies_text=BODIES):
        with open(os.path.join(folder, "Bodies.gen.txt"), "w", encoding="utf-8") as bodies:
            bodies.write(bodies_text)
        os.makedirs(os.path.join(folder, "src"))
        path = os.path.join(folder, "src", "HeroBodies.cpp")
        with open(path, "w", encoding="utf-8") as source:
            source.write(text)
        return path

    def test_old_names_become_the_generators_and_a_second_run_changes_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            path = self.make_tree(folder, OLD)
            checked = self.run_tool(folder, "--check")
            self.assertEqual(checked.returncode, 1, checked.stdout + checked.stderr)
            with open(path, encoding="utf-8") as source:
                self.assertEqual(source.read(), OLD, "--check writes nothing")
            first = self.run_tool(folder)
            self.assertEqual(first.returncode, 0, first.stdout + first.stderr)
            with open(path, encoding="utf-8") as source:
                self.assertEqual(source.read(), NEW)
            again = self.run_tool(folder, "--check")
            self.assertEqual(again.returncode, 0, again.stdout + again.stderr)
            self.assertIn("0 name(s) found", again.stdout)

    def test_a_pasted_tail_the_classes_rename_differently_is_left_and_reported(self):
        with tempfile.TemporaryDirectory() as folder:
            # Boss's second iterator, Attack, is not overloaded; Hero's second is Attack(float): one old tail,
            # "_U3CAttackU3Ec_Iterator1", two new ones.
            text = "#define K(n) Game_Type##n##_U3CAttackU3Ec_Iterator1_t\n"
            path = self.make_tree(folder, text, BODIES +
                                  "Game_Boss_U3CWalkU3Ec_Iterator_MoveNext Game.Boss/<Walk>c__Iterator::MoveNext\n"
                                  "Game_Boss_U3CAttackU3Ec_Iterator_MoveNext Game.Boss/<Attack>c__Iterator::MoveNext\n")
            result = self.run_tool(folder)
            with open(path, encoding="utf-8") as source:
                self.assertEqual(source.read(), text)
            self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
            self.assertIn("HeroBodies.cpp: a pasted name ends in _U3CAttackU3Ec_Iterator1", result.stderr)

    def test_a_missing_body_list_is_named(self):
        with tempfile.TemporaryDirectory() as folder:
            result = subprocess.run([sys.executable, TOOL, "--bodies", os.path.join(folder, "none.txt"), folder],
                                    capture_output=True, text=True)
            self.assertEqual(result.returncode, 2)
            self.assertIn("none.txt: no such body list", result.stderr)


if __name__ == "__main__":
    unittest.main()
