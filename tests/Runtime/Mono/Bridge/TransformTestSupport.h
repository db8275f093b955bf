// What the transform and cloning tests share on the script component fixture: named game objects in a
// hierarchy, the managed transform of a native one, near-equality of vectors and the text of what a
// managed call raised.
#pragma once

#include <string>

#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "ScriptFixtures.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Exception.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

using ManagedTransform = VornaEngine_Transform_t;
using V3 = VornaEngine_Vector3_t;
using Q = VornaEngine_Quaternion_t;

// Lets a test act on one side and check on the other: Named builds the native objects, Managed
// crosses from a native transform to its script wrapper, and Native comes back through the
// wrapper's instance id.
class TransformScriptTest : public ScriptComponentTest
{
protected:
    // A game object with a Transform, named, under `parent` (keeping its local pose) when given.
    GameObject& Named(const char* name, GameObject* parent = nullptr)
    {
        GameObject& gameObject = NewGameObject();
        gameObject.SetName(name);
        // The local pose is carried over as it is, so an object whose local position is zero, put
        // under an unrotated, unscaled parent at (1, 2, 3), ends up at (1, 2, 3) in the world.
        if (parent != nullptr)
            gameObject.GetTransform().SetParent(&parent->GetTransform(), kLocalPositionStays);
        return gameObject;
    }
    static ManagedTransform* Managed(Transform& transform)
    {
        // A transform that already has a wrapper gets that same one back, which is what lets tests
        // compare managed pointers, as in checking that get_parent returns the very root that was
        // set.
        return reinterpret_cast<ManagedTransform*>(GetOrCreateManagedWrapper(&transform));
    }
    static ManagedTransform* Managed(GameObject& gameObject) { return Managed(gameObject.GetTransform()); }
    static Transform* Native(ManagedTransform* transform)
    {
        // The cast is unchecked: it relies on the id belonging to a Transform, which holds for
        // wrappers obtained from Managed. Null passes through as null.
        return transform != nullptr ? static_cast<Transform*>(PPtrBase::Dereference(transform->instanceId)) : nullptr;
    }
};

inline std::string Text(zentu::vm::ManagedString* s)
{
    // A null string gets a visible text of its own, so a failed comparison tells it apart from an
    // empty one.
    return s != nullptr ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>");
}

// "<class>: <message>" of what the call raised; empty when it returned.
template <typename F>
std::string Raised(F f)
{
    // Only managed exceptions become text; any other C++ exception passes through to the test
    // framework. A child index out of range gives "VornaException: Transform child out of bounds",
    // and an exception without a message ends in "<null>". Tests that care only about the class
    // compare the start of the text.
    try
    {
        f();
    }
    catch (const zentu::vm::ZentuExceptionWrapper& wrapper)
    {
        return std::string(zentu::vm::ZentuExceptionGetClassName(wrapper.ex)) + ": " +
               Text(reinterpret_cast<zentu::vm::ZentuException*>(wrapper.ex)->message);
    }
    // Text built from an exception holds at least ": ", so an empty result can only mean that the
    // call returned.
    return "";
}

// The argument is evaluated once into v_, which matters because it is usually a managed call. The
// tolerance is absolute and applies to each component.
#define EXPECT_V3_NEAR(actual, ex, ey, ez)                                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        const auto v_ = (actual);                                                                                      \
        EXPECT_NEAR(v_.x, (ex), 1e-5f);                                                                                \
        EXPECT_NEAR(v_.y, (ey), 1e-5f);                                                                                \
        EXPECT_NEAR(v_.z, (ez), 1e-5f);                                                                                \
    } while (0)

// Signs count: q and -q are the same rotation but do not compare equal here, so the expected
// values need the sign the engine produces.
#define EXPECT_Q_NEAR(actual, ex, ey, ez, ew)                                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        const auto q_ = (actual);                                                                                      \
        EXPECT_NEAR(q_.x, (ex), 1e-5f);                                                                                \
        EXPECT_NEAR(q_.y, (ey), 1e-5f);                                                                                \
        EXPECT_NEAR(q_.z, (ez), 1e-5f);                                                                                \
        EXPECT_NEAR(q_.w, (ew), 1e-5f);                                                                                \
    } while (0)
