// Tag names from script code on the started runtime: known tags give their numbers, an unknown one raises
// the script exception VornaEngine.VornaException through the bridge's table.
#include <gtest/gtest.h>

#include "Runtime/Managers/TagFromManagedString.h"
#include "Runtime/Managers/TagRegistry.h"
#include "Runtime/Mono/Bridge/MonoScriptingBridge.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "tests/Runtime/Mono/runtime/StartedRuntime.h"

namespace
{

// Checks how tag names passed as script strings turn into tag numbers on a started runtime. The
// fixture brings up the runtime first, then the scripting bridge and the default tags, and the
// test adds its own tag 20000 on top.
class TagFromManagedStringTest : public StartedScriptingRuntime
{
protected:
    void SetUp() override
    {
        StartedScriptingRuntime::SetUp();
        InstallMonoScriptingBridge();
        RegisterDefaultTagsAndLayers();
    }
    void TearDown() override { RegisterDefaultTagsAndLayers(); }
};

TEST_F(TagFromManagedStringTest, KnownTagsAndTheExceptionForOthers)
{
    RegisterTag(20000, "Enemy");
    EXPECT_EQ(TagFromManagedString(zentu::vm::ZentuApiStringNew("MainCamera")), 5);
    EXPECT_EQ(TagFromManagedString(zentu::vm::ZentuApiStringNew("Enemy")), 20000);
    // Caught by hand rather than with EXPECT_THROW, because the class and message of the thrown
    // script object are checked too; ADD_FAILURE is reached only if the call returns.
    try
    {
        TagFromManagedString(zentu::vm::ZentuApiStringNew("Boss"));
        ADD_FAILURE() << "no exception";
    }
    catch (const zentu::vm::ZentuExceptionWrapper& thrown)
    {
        auto* exception = reinterpret_cast<zentu::vm::ZentuException*>(thrown.ex);
        EXPECT_STREQ(zentu::vm::ZentuApiClassGetName(zentu::vm::ZentuApiObjectGetClass(thrown.ex)), "VornaException");
        // The message is a script string, so it is converted to UTF-8 before comparing.
        EXPECT_EQ(ScriptingStringToUTF8(reinterpret_cast<ScriptingObjectPtr>(exception->message)),
                  "Tag: Boss is not defined!");
    }
}

} // namespace
