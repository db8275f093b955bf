// The yield instructions as the engine's scheduler reads them in place: each derives from
// YieldInstructionBase, WaitForSeconds keeps its seconds and Coroutine its record in the first field after
// the object header; a Coroutine object without a record finalizes without effect.
#include <cstring>

#include "EngineScriptFixture.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/GeneratedCode.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_yield_instruction_tests
{

using namespace zentu::vm;

namespace
{

TEST_F(EngineScriptTest, YieldInstructionsKeepTheirFieldAfterTheHeader)
{
    ManagedClass* base = ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_YieldInstructionBase);
    const int32_t kinds[] = {zentu::gen::kType_VornaEngine_WaitForSeconds,
                             zentu::gen::kType_VornaEngine_WaitForFixedUpdate,
                             zentu::gen::kType_VornaEngine_WaitForEndOfFrame, zentu::gen::kType_VornaEngine_Coroutine};
    for (int32_t kind : kinds)
        EXPECT_EQ(ZentuApiClassGetParent(ZentuTypeFromIndex(kind)), base)
            << ZentuApiClassGetName(ZentuTypeFromIndex(kind));

    VornaEngine_WaitForSeconds_t* wait = New_VornaEngine_WaitForSeconds_Single(0.25f);
    float seconds = 0.0f;
    std::memcpy(&seconds, reinterpret_cast<const char*>(wait) + sizeof(ManagedObject), sizeof seconds);
    EXPECT_EQ(seconds, 0.25f);
    ManagedClass* waitForSeconds = ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_WaitForSeconds);
    EXPECT_EQ(ZentuApiFieldGetOffset(ZentuApiClassGetFieldFromName(waitForSeconds, "seconds")), 16);
    void* fields = nullptr;
    int count = 0;
    while (ZentuApiClassGetFields(waitForSeconds, &fields) != nullptr)
        ++count;
    EXPECT_EQ(count, 1) << "the seconds are its only field";

    ManagedClass* coroutine = ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Coroutine);
    EXPECT_EQ(ZentuApiFieldGetOffset(ZentuApiClassGetFieldFromName(coroutine, "handle")), 16);
}

TEST_F(EngineScriptTest, ACoroutineWithoutARecordFinalizesWithoutEffect)
{
    auto* coroutine = reinterpret_cast<VornaEngine_Coroutine_t*>(
        ZentuApiObjectNew(ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Coroutine)));
    ZentuGcSuppressFinalizer(reinterpret_cast<ManagedObject*>(coroutine));
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Coroutine_Finalize(coroutine); }), "");
    EXPECT_EQ(coroutine->handle, 0);
}

} // namespace

} // namespace engine_yield_instruction_tests
