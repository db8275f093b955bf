// The fixture of the engine script API's tests: the runtime started once on the player's program, and
// the helpers the tests share (bit patterns, the engine's types, what a call raised).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "VornaEngine.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Exception.h"
#include "tests/support/ManagedExceptions.h"
#include "tests/support/TestFolders.h"

class EngineScriptTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static bool started = false;
        if (started)
            return;
        static const char* const argv[] = {""};
        ASSERT_TRUE(StartScriptingRuntime(VORNA_ENGINE_PROGRAM_DATA_DIR, VORNA_ENGINE_PROGRAM_DATA_DIR, 1, argv));
        // The engine assembly's image, through which natives find the script API's classes by name.
        ScriptingLoadAssemblies({"VornaEngine.dll"});
        started = true;
    }
};

using V2 = VornaEngine_Vector2_t;
using V3 = VornaEngine_Vector3_t;
using V4 = VornaEngine_Vector4_t;
using Q = VornaEngine_Quaternion_t;
using M4 = VornaEngine_Matrix4x4_t;

inline uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
inline Vector3f Native(V3 v) { return Vector3f(v.x, v.y, v.z); }
inline Quaternionf Native(Q q) { return Quaternionf(q.x, q.y, q.z, q.w); }

inline std::string Text(zentu::vm::ManagedString* s)
{
    return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>");
}

// "<class>: <message>" of what the call raised; empty when it returned.
template <typename F>
std::string Raised(F f)
{
    return test_support::RaisedBy(f);
}

// Bit-for-bit equality of vectors, with the components in the failure message.
#define EXPECT_SAME_BITS3(managed, native)                                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        const auto m_ = (managed);                                                                                     \
        const auto n_ = (native);                                                                                      \
        EXPECT_EQ(Bits(m_.x), Bits(n_.x)) << m_.x << " vs " << n_.x;                                                   \
        EXPECT_EQ(Bits(m_.y), Bits(n_.y)) << m_.y << " vs " << n_.y;                                                   \
        EXPECT_EQ(Bits(m_.z), Bits(n_.z)) << m_.z << " vs " << n_.z;                                                   \
    } while (0)
