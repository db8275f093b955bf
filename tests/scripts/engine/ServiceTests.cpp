// Random and LayerMask through the managed API: the seeded generator repeats its sequence with the
// hand-computed xorshift draws, the unseeded one's seed, the integer and float ranges, and the layer masks
// from names.
#include <cstdlib>

#include "EngineScriptFixture.h"
#include "Platform/Host/BootClock.h"
#include "Runtime/Managers/TagRegistry.h"
#include "Runtime/Mono/Bridge/ScriptRandom.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"
#include "tests/support/LogCapture.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_service_tests
{

namespace
{

// Seed 1: the state is (1, 1812433254, 1900727103, 3690981084); the first draws are 0xDBFFF5AA,
// 0x8BE31B0A and 0xACD72A7A (23-bit parts 8385962, 6494986 and 5712506).
TEST_F(EngineScriptTest, SeededRandomRepeatsItsSequence)
{
    ScriptRandomSetSeed(1);
    EXPECT_EQ(Call_VornaEngine_Random_Range_Int32_Int32(0, 10), 4);
    EXPECT_EQ(Call_VornaEngine_Random_Range_Int32_Int32(0, 10), 8);
    EXPECT_EQ(Call_VornaEngine_Random_Range_Int32_Int32(0, 10), 6);
    ScriptRandomSetSeed(1);
    EXPECT_EQ(Call_VornaEngine_Random_Range_Int32_Int32(10, 0), 6);
    EXPECT_EQ(Call_VornaEngine_Random_Range_Int32_Int32(10, 0), 2);
    EXPECT_EQ(Call_VornaEngine_Random_Range_Int32_Int32(10, 0), 4);
    ScriptRandomSetSeed(1);
    EXPECT_EQ(Call_VornaEngine_Random_get_value(), 0.99968469f);
    EXPECT_EQ(Call_VornaEngine_Random_get_value(), 0.77426279f);

    ScriptRandomSetSeed(77);
    float first[8];
    for (float& value : first)
        value = Call_VornaEngine_Random_Range_Single_Single(-3.0f, 5.0f);
    ScriptRandomSetSeed(77);
    for (float value : first)
        EXPECT_EQ(Call_VornaEngine_Random_Range_Single_Single(-3.0f, 5.0f), value);
}

// Unseeded, the generator takes its seed from the host's wall clock at its first draw, so a virtual clock
// gives every run the same numbers. In a fresh process of its own: this one's generator has drawn already.
TEST_F(EngineScriptTest, TheFirstDrawSeedsTheGeneratorFromTheHostsWallClock)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HostSetWallClockSource([] { return int64_t{1797760800}; });
            const int32_t first = Call_VornaEngine_Random_Range_Int32_Int32(0, 1000000);
            const bool seeded = Call_VornaEngine_Random_get_seed() == 1797760800;
            ScriptRandomSetSeed(1797760800);
            const bool same = Call_VornaEngine_Random_Range_Int32_Int32(0, 1000000) == first;
            HostSetWallClockSource(nullptr);
            std::_Exit(seeded && same ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(EngineScriptTest, RandomRanges)
{
    ScriptRandomSetSeed(5);
    const ScriptRandomState before = ScriptRandomGetState();
    EXPECT_EQ(Call_VornaEngine_Random_Range_Int32_Int32(5, 5), 5);
    const ScriptRandomState after = ScriptRandomGetState();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "an empty range draws nothing";
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_EQ(Call_VornaEngine_Random_Range_Int32_Int32(0, 1), 0);
        const int32_t down = Call_VornaEngine_Random_Range_Int32_Int32(10, 0);
        EXPECT_GE(down, 1);
        EXPECT_LE(down, 10);
        const float value = Call_VornaEngine_Random_get_value();
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
        const V3 inside = Call_VornaEngine_Random_get_insideUnitSphere();
        EXPECT_LE(inside.x * inside.x + inside.y * inside.y + inside.z * inside.z, 1.0001f);
    }
    // The widest range does not overflow.
    const int32_t wide = Call_VornaEngine_Random_Range_Int32_Int32(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST_F(EngineScriptTest, LayerMasksFromNames)
{
    RegisterDefaultTagsAndLayers();
    auto* stringClass = zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String);
    auto names = [&](std::initializer_list<const char*> texts)
    {
        zentu::vm::ManagedArray* array =
            zentu::vm::ZentuArrayNewFromElementClass(stringClass, static_cast<int32_t>(texts.size()));
        int32_t i = 0;
        for (const char* text : texts)
            *static_cast<zentu::vm::ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(
                array, sizeof(void*), i++)) = zentu::vm::ZentuStringNewFromCString(text);
        return array;
    };
    // Layer 0 counts like any other; a name that no layer has adds no bit.
    EXPECT_EQ(Call_VornaEngine_LayerMask_GetMask_StringArray(names({"Default"})), 1);
    EXPECT_EQ(Call_VornaEngine_LayerMask_GetMask_StringArray(names({"No Such Layer"})), 0);
    EXPECT_EQ(Call_VornaEngine_LayerMask_GetMask_StringArray(names({"Default", "No Such Layer", "UI"})), 1 | 32);
    EXPECT_EQ(Call_VornaEngine_LayerMask_GetMask_StringArray(names({})), 0);
    EXPECT_EQ(Call_VornaEngine_LayerMask_GetMask_StringArray(names({"Water", "UI", "TransparentFX"})), 16 | 32 | 2);
    EXPECT_EQ(
        Raised([] { Call_VornaEngine_LayerMask_GetMask_StringArray(nullptr); }).rfind("NullReferenceException", 0), 0u);
    EXPECT_EQ(Call_VornaEngine_LayerMask_NameToLayer_String(zentu::vm::ZentuStringNewFromCString("Water")), 4);
    EXPECT_EQ(Text(Call_VornaEngine_LayerMask_LayerToName_Int32(5)), "UI");
    LogCapture log;
    EXPECT_EQ(Text(Call_VornaEngine_LayerMask_LayerToName_Int32(40)), "");
    EXPECT_EQ(log.Count("Layer index out of bounds"), 1);

    const VornaEngine_LayerMask_t everything = Call_VornaEngine_LayerMask_op_Implicit_Int32(-1);
    EXPECT_EQ(static_cast<uint32_t>(everything.m_Mask), 0xFFFFFFFFu);
    EXPECT_EQ(Call_VornaEngine_LayerMask_op_Implicit_VornaEngine_LayerMask(everything), -1);
}

} // namespace

} // namespace engine_service_tests
