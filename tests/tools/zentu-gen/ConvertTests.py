#!/usr/bin/env python3
"""The rewrite to the short members (tools/zentu-gen/convert.py) on a small member table and body."""

import os
import subprocess
import sys
import tempfile
import unittest

TOOL = sys.argv.pop(1) if len(sys.argv) > 1 else "tools/zentu-gen/convert.py"

TABLE = """\
type Game_Hero_t Game::Hero
type VornaEngine_Object_t VornaEngine::Object
type VornaEngine_Transform_t VornaEngine::Transform
type VornaEngine_GameObject_t VornaEngine::GameObject
type Game_Boss_t Game::Boss
type System_String_t System::String
Call_VornaEngine_Transform_get_position position instance VornaEngine_Transform_t VornaEngine::Transform
Call_VornaEngine_Transform_set_position_VornaEngine_Vector3 set_position instance VornaEngine_Transform_t VornaEngine::Transform
CallVirtual_Game_Hero_TakeHit_Int32 TakeHit instance Game_Hero_t Game::Hero
Call_Game_Hero_Idle Idle instance Game_Hero_t Game::Hero
Call_VornaEngine_GameObject_Find_String Find static VornaEngine_GameObject_t VornaEngine::GameObject
Call_VornaEngine_Vector3_Normalize Normalize instance VornaEngine_Vector3_t
Call_Game_Plain_Run Run static Game_Plain_t
Call_VornaEngine_Object_get_name name instance VornaEngine_Object_t VornaEngine::Object
"""

TYPES = """\
struct System_Object_t : zentu::vm::ManagedObject {
};
struct VornaEngine_Object_t : System_Object_t {
    int32_t instanceId;
};
struct VornaEngine_GameObject_t : VornaEngine_Object_t {
};
struct Game_Hero_t : VornaEngine_Object_t {
    VornaEngine_GameObject_t* body;
};
"""

OLD = """\
struct Game_Hero_t;
void Game_Hero_Walk(Game_Hero_t* self, const ZentuMethod*)
{
    V3 p = Call_VornaEngine_Transform_get_position(TransformOf(self));
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(TransformOf(self), p);
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(
        zentu::gen::NotNull(self->target), Call_VornaEngine_Transform_get_position(TransformOf(self)));
    int left = CallVirtual_Game_Hero_TakeHit_Int32(zentu::gen::NotNull(self->rival), Damage(self));
    Call_Game_Hero_Idle(zentu::gen::NotNull(self->rival));
    Call_Game_Hero_Idle(flag ? self : other);
    Call_VornaEngine_Vector3_Normalize(&self->offset);
    GameObject* go = Call_VornaEngine_GameObject_Find_String(Text("Call_Game_Hero_Idle(x)"));
    Call_Game_Plain_Run();
    // Call_Game_Hero_Idle(self) in a comment stays.
    Call_Game_Hero_Overloaded_Int32(self, 1);
    auto* pointer = &Call_Game_Hero_Idle;
    Destroy(reinterpret_cast<VornaEngine_Object_t*>(self->body), 2.0f);
    Keep(reinterpret_cast<ManagedObject*>(self), reinterpret_cast<VornaEngine_Object_t*>(unknown));
    auto* o = reinterpret_cast<VornaEngine_Object_t*>(self);
    Destroy(reinterpret_cast<Game_Hero_t*>(o));
    Log(reinterpret_cast<VornaEngine_Object_t*>(self->body)->name());
    Log(reinterpret_cast<VornaEngine_Object_t*>(self->body)->Other());
}
"""

NEW = """\
struct Game_Hero_t;
void Game_Hero_Walk(Game::Hero* self, const ZentuMethod*)
{
    V3 p = TransformOf(self)->position();
    TransformOf(self)->set_position(p);
    zentu::gen::NotNull(self->target)->set_position(TransformOf(self)->position());
    int left = zentu::gen::NotNull(self->rival)->TakeHit(Damage(self));
    self->rival->Idle();
    (flag ? self : other)->Idle();
    self->offset.Normalize();
    GameObject* go = VornaEngine::GameObject::Find(Text("Call_Game_Hero_Idle(x)"));
    Game_Plain_t::Run();
    // Call_Game_Hero_Idle(self) in a comment stays.
    Call_Game_Hero_Overloaded_Int32(self, 1);
    auto* pointer = &Call_Game_Hero_Idle;
    Destroy(self->body, 2.0f);
    Keep(self, reinterpret_cast<VornaEngine::Object*>(unknown));
    auto* o = reinterpret_cast<VornaEngine::Object*>(self);
    Destroy(reinterpret_cast<Game::Hero*>(o));
    Log(self->body->name());
    Log(reinterpret_cast<VornaEngine::Object*>(self->body)->Other());
}
"""


# Two sequential walks (one with a block whose local stays inside it, one ending early) and two that keep
# their switch: a yield back to its own state, and a yield value that names the block's local.
ITER_OLD = """\

bool Game_A_U3CWU3Ec_Iterator_MoveNext(Game_A_U3CWU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Rig* rig = self->m_This;
    switch (self->m_State)
    {
    case 0:
    {
        const int local = rig->x;
        rig->y = local;
        return zentu::gen::Yield(self, 1, Wait(self->seconds));
    }
    case 1:
        if (rig->done)
            return zentu::gen::Finish(self);
        return zentu::gen::Yield(self, 2, nullptr);
    case 2:
        rig->y = 0;
        return zentu::gen::Yield(self, 3, nullptr);
    default:
        return zentu::gen::Finish(self);
    }
}

bool Game_A_U3CLoopU3Ec_Iterator_MoveNext(Game_A_U3CLoopU3Ec_Iterator_t* self, const ZentuMethod*)
{
    switch (self->m_State)
    {
    case 0:
        return zentu::gen::Yield(self, 1, nullptr);
    case 1:
        return zentu::gen::Yield(self, 1, nullptr);
    default:
        return zentu::gen::Finish(self);
    }
}

bool Game_A_U3CLocalU3Ec_Iterator_MoveNext(Game_A_U3CLocalU3Ec_Iterator_t* self, const ZentuMethod*)
{
    switch (self->m_State)
    {
    case 0:
    {
        ManagedObject* wait = Wait(1.0f);
        return zentu::gen::Yield(self, 1, wait);
    }
    case 1:
        return zentu::gen::Finish(self);
    default:
        return zentu::gen::Finish(self);
    }
}
"""

ITER_NEW = """\

bool Game_A_U3CWU3Ec_Iterator_MoveNext(Game_A_U3CWU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Rig* rig = self->m_This;
    ZENTU_ITERATOR(self);
    {
        const int local = rig->x;
        rig->y = local;
    }
    ZENTU_YIELD(Wait(self->seconds));
    if (rig->done)
        ZENTU_YIELD_BREAK();
    ZENTU_YIELD(nullptr);
    rig->y = 0;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
""" + ITER_OLD[ITER_OLD.index("\nbool Game_A_U3CLoopU3Ec"):]


CAST_OLD = """\
using Body = VornaEngine::GameObject;
void Game_Hero_Cast(Game::Hero* self, ManagedObject* any, char* bytes, const ZentuMethod*)
{
    Keep(reinterpret_cast<VornaEngine::Object*>(any));
    auto* object = reinterpret_cast<zentu::vm::ManagedObject*>(self);
    Keep(reinterpret_cast<const VornaEngine::Object*>(self));
    auto* body = reinterpret_cast<Body*>(any);
    auto* hero = reinterpret_cast<Hero*>(any);
    auto* v = reinterpret_cast<VornaEngine::Vector3*>(bytes);
    auto* raw = reinterpret_cast<char*>(v);
    auto n = reinterpret_cast<intptr_t>(self);
    auto* unknown = reinterpret_cast<Elsewhere*>(any);
    auto* text = reinterpret_cast<System::String*>(any);
    auto* boss = reinterpret_cast<Game::Boss*>(self);
    auto* found = IsInst_Game_Hero(reinterpret_cast<ManagedObject*>(Find(self)));
    auto* cast = Cast<Game::Hero>(reinterpret_cast<ManagedObject*>(Find(self)), 2);
}
"""

CAST_NEW = """\
using Body = VornaEngine::GameObject;
void Game_Hero_Cast(Game::Hero* self, ManagedObject* any, char* bytes, const ZentuMethod*)
{
    Keep(zentu::gen::Upcast<VornaEngine::Object>(any));
    auto* object = zentu::gen::Upcast<zentu::vm::ManagedObject>(self);
    Keep(zentu::gen::Upcast<const VornaEngine::Object>(self));
    auto* body = zentu::gen::Upcast<Body>(any);
    auto* hero = zentu::gen::Upcast<Hero>(any);
    auto* v = reinterpret_cast<VornaEngine::Vector3*>(bytes);
    auto* raw = reinterpret_cast<char*>(v);
    auto n = reinterpret_cast<intptr_t>(self);
    auto* unknown = reinterpret_cast<Elsewhere*>(any);
    auto* text = reinterpret_cast<System::String*>(any);
    auto* boss = reinterpret_cast<Game::Boss*>(self);
    auto* found = IsInst_Game_Hero(Find(self));
    auto* cast = Cast<Game::Hero>(zentu::gen::Upcast<ManagedObject>(Find(self)), 2);
}
"""


# A step that goes on into the next after a yield on one path (in an `if` or its block), a step that waits in
# its own state, a step whose yield and finish are two branches, a clang-format-wrapped signature; a yield under a loop stays a switch (its resume point would re-enter the loop).
ITER_MORE_OLD = """\

bool Game_A_U3CGoU3Ec_Iterator_MoveNext(
    Game_A_U3CGoU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Rig* rig = self->m_This;
    switch (self->m_State)
    {
    case 0:
        rig->x = 1;
        if (rig->slow)
            return zentu::gen::Yield(self, 1, Wait(1.0f));
        [[fallthrough]];
    case 1:
        if (Busy(rig))
            return zentu::gen::Yield(self, 1, nullptr);
        rig->x = 2;
        return zentu::gen::Finish(self);
    default:
        return zentu::gen::Finish(self);
    }
}

bool Game_A_U3CBranchU3Ec_Iterator_MoveNext(Game_A_U3CBranchU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Rig* rig = self->m_This;
    switch (self->m_State)
    {
    case 0:
        if (rig->delay > 0.0f)
        {
            rig->start = Now();
            return zentu::gen::Yield(self, 1, Wait(rig->delay));
        }
        [[fallthrough]];
    case 1:
        if (rig->far)
            return zentu::gen::Yield(self, 2, nullptr);
        rig->x = 3;
        return zentu::gen::Finish(self);
    case 2:
        rig->x = 4;
        return zentu::gen::Finish(self);
    default:
        return zentu::gen::Finish(self);
    }
}

bool Game_A_U3CCountU3Ec_Iterator_MoveNext(Game_A_U3CCountU3Ec_Iterator_t* self, const ZentuMethod*)
{
    switch (self->m_State)
    {
    case 0:
        if (self->n < 3)
        {
            self->n += 1;
            return zentu::gen::Yield(self, 0, nullptr);
        }
        return zentu::gen::Finish(self);
    default:
        return zentu::gen::Finish(self);
    }
}

bool Game_A_U3CUnderU3Ec_Iterator_MoveNext(Game_A_U3CUnderU3Ec_Iterator_t* self, const ZentuMethod*)
{
    switch (self->m_State)
    {
    case 0:
        for (int i = 0; i < 2; ++i)
            if (Busy(nullptr))
                return zentu::gen::Yield(self, 1, nullptr);
        [[fallthrough]];
    case 1:
        return zentu::gen::Finish(self);
    default:
        return zentu::gen::Finish(self);
    }
}
"""

ITER_MORE_NEW = """\

bool Game_A_U3CGoU3Ec_Iterator_MoveNext(
    Game_A_U3CGoU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Rig* rig = self->m_This;
    ZENTU_ITERATOR(self);
    rig->x = 1;
    if (rig->slow)
        ZENTU_YIELD(Wait(1.0f));
    while (Busy(rig))
        ZENTU_YIELD(nullptr);
    rig->x = 2;
    ZENTU_ITERATOR_END();
}

bool Game_A_U3CBranchU3Ec_Iterator_MoveNext(Game_A_U3CBranchU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Rig* rig = self->m_This;
    ZENTU_ITERATOR(self);
    if (rig->delay > 0.0f)
    {
        rig->start = Now();
        ZENTU_YIELD(Wait(rig->delay));
    }
    if (!(rig->far))
    {
        rig->x = 3;
        ZENTU_YIELD_BREAK();
    }
    ZENTU_YIELD(nullptr);
    rig->x = 4;
    ZENTU_ITERATOR_END();
}

bool Game_A_U3CCountU3Ec_Iterator_MoveNext(Game_A_U3CCountU3Ec_Iterator_t* self, const ZentuMethod*)
{
    ZENTU_ITERATOR(self);
    while (self->n < 3)
    {
        self->n += 1;
        ZENTU_YIELD(nullptr);
    }
    ZENTU_ITERATOR_END();
}
""" + ITER_MORE_OLD[ITER_MORE_OLD.index("\nbool Game_A_U3CUnderU3Ec"):]


class ConvertTest(unittest.TestCase):
    def run_tool(self, root, *args):
        return subprocess.run([sys.executable, TOOL, "--table", os.path.join(root, "Members.gen.txt"), *args],
                              capture_output=True, text=True)

    def test_rewrites_listed_helpers_and_nothing_else(self):
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "Members.gen.txt"), "w") as f:
                f.write(TABLE)
            with open(os.path.join(root, "A.Types.gen.h"), "w") as f:
                f.write(TYPES)
            body = os.path.join(root, "game", "HeroBodies.cpp")
            os.makedirs(os.path.dirname(body))
            with open(body, "w") as f:
                f.write(OLD)
            self.assertEqual(self.run_tool(root, "--check", os.path.join(root, "game")).returncode, 1)
            with open(body) as f:
                self.assertEqual(f.read(), OLD, "--check changes nothing")
            r = self.run_tool(root, os.path.join(root, "game"))
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(body) as f:
                self.assertEqual(f.read(), NEW)
            # Again: nothing left to do.
            r = self.run_tool(root, "--check", os.path.join(root, "game"))
            self.assertEqual(r.returncode, 0, r.stdout)

    def test_iterator_switches_of_sequential_steps_become_steps(self):
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "Members.gen.txt"), "w") as f:
                f.write(TABLE)
            body = os.path.join(root, "IterBodies.cpp")
            with open(body, "w") as f:
                f.write(ITER_OLD)
            r = self.run_tool(root, "--iterators", body)
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(body) as f:
                self.assertEqual(f.read(), ITER_NEW)
            with open(body, "w") as f:
                f.write(ITER_OLD)
            self.run_tool(root, body)
            with open(body) as f:
                self.assertEqual(f.read(), ITER_OLD, "without --iterators the switches stay")

    def test_steps_that_go_on_or_wait_in_their_own_state_become_steps(self):
        self.maxDiff = None
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "Members.gen.txt"), "w") as f:
                f.write(TABLE)
            body = os.path.join(root, "MoreBodies.cpp")
            with open(body, "w") as f:
                f.write(ITER_MORE_OLD)
            r = self.run_tool(root, "--iterators", body)
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(body) as f:
                self.assertEqual(f.read(), ITER_MORE_NEW)

    def test_casts_to_a_class_become_checked_upcasts_and_other_casts_stay(self):
        self.maxDiff = None
        # A class with classes below it, named by its managed name, its struct, a `using` of the file or its
        # unique short name, or the object header: Upcast, which compiles only on an upcast (the build lists
        # the downcasts). A class with none below it (a string, a sealed class: never a base), a value type's
        # struct, a raw type and an unknown name stay.
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "Members.gen.txt"), "w") as f:
                f.write(TABLE)
            with open(os.path.join(root, "A.Types.gen.h"), "w") as f:
                f.write(TYPES + "struct Game_Boss_t : Game_Hero_t {\n};\nstruct Game_Door_t : VornaEngine_GameObject_t {\n};\n"
                        "struct System_String_t : System_Object_t {\n};\nstruct VornaEngine_Vector3_t {\n    float x;\n};\n")
            body = os.path.join(root, "CastBodies.cpp")
            with open(body, "w") as f:
                f.write(CAST_OLD)
            self.run_tool(root, body)
            with open(body) as f:
                self.assertEqual(f.read(), CAST_OLD, "without --upcasts the casts stay")
            r = self.run_tool(root, "--upcasts", body)
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(body) as f:
                self.assertEqual(f.read(), CAST_NEW)
            r = self.run_tool(root, "--upcasts", "--check", body)
            self.assertEqual(r.returncode, 0, r.stdout)

    def test_a_missing_table_is_an_error(self):
        with tempfile.TemporaryDirectory() as root:
            r = self.run_tool(root, root)
            self.assertNotEqual(r.returncode, 0)
            self.assertIn("no member table", r.stderr)


if __name__ == "__main__":
    unittest.main()
