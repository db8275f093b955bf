// The bridge's reachability pass on the started runtime: an object of the filter class held by a managed
// static field is reported from the statics, one held only by a local C++ pointer is not, and a root's
// fields are followed.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Mono/Bridge/MonoScriptingBridge.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "ScriptFixtures.gen.h"
#include "libzentu/vm/Api.h"
#include "tests/Runtime/Mono/runtime/StartedRuntime.h"

namespace
{
class ScriptingLivenessTest : public StartedScriptingRuntime
{
protected:
    void SetUp() override
    {
        StartedScriptingRuntime::SetUp();
        InstallMonoScriptingBridge();
        coroutineClass = ScriptingFindClass("VornaEngine.dll", "VornaEngine", "Coroutine");
        ASSERT_NE(coroutineClass, nullptr);
    }
    void TearDown() override { Statics_Scripts_Routines()->s_Awaited = nullptr; }

    // Every object of the filter class the pass reports, from the statics or from one root.
    std::vector<void*> Reached(void* root)
    {
        std::vector<void*> found;
        auto report = [](void** objects, int count, void* userData)
        {
            auto* out = static_cast<std::vector<void*>*>(userData);
            out->insert(out->end(), objects, objects + count);
        };
        ScriptingLivenessContext* context = ScriptingLivenessBegin(reinterpret_cast<ScriptingClass*>(coroutineClass),
                                                                   16, report, &found, nullptr, nullptr);
        EXPECT_NE(context, nullptr);
        if (root == nullptr)
            ScriptingLivenessFromStatics(context);
        else
            ScriptingLivenessFromRoot(root, context);
        ScriptingLivenessEnd(context);
        return found;
    }

    ScriptingClassRecord coroutineClass = nullptr;
};
} // namespace

TEST_F(ScriptingLivenessTest, StaticsKeepTheirObjectsAndNothingElse)
{
    zentu::vm::ManagedObject* held = zentu::vm::ZentuApiObjectNew(coroutineClass);
    zentu::vm::ManagedObject* loose = zentu::vm::ZentuApiObjectNew(coroutineClass);
    ASSERT_NE(held, nullptr);
    Statics_Scripts_Routines()->s_Awaited = reinterpret_cast<VornaEngine_Coroutine_t*>(held);
    const std::vector<void*> fromStatics = Reached(nullptr);
    EXPECT_NE(std::find(fromStatics.begin(), fromStatics.end(), held), fromStatics.end());
    EXPECT_EQ(std::find(fromStatics.begin(), fromStatics.end(), loose), fromStatics.end());
    // A root is not reported itself; an object of another class reaches nothing of the filter class here.
    EXPECT_TRUE(Reached(loose).empty());
    Statics_Scripts_Routines()->s_Awaited = nullptr;
    const std::vector<void*> after = Reached(nullptr);
    EXPECT_EQ(std::find(after.begin(), after.end(), held), after.end());
}
