// Tag names from script code: known tags give their numbers, an unknown one raises the script exception.
#include <gtest/gtest.h>

#include "StandIns/ScriptingBridge/ScriptingBridgeStandInControl.h"
#include "Runtime/Managers/TagFromManagedString.h"
#include "Runtime/Managers/TagRegistry.h"

namespace
{
TEST(TagFromManagedString, KnownTagsAndTheExceptionForOthers)
{
    RegisterDefaultTagsAndLayers();
    RegisterTag(20000, "Enemy");
    StandInManagedString camera{"MainCamera"};
    StandInManagedString enemy{"Enemy"};
    StandInManagedString unknown{"Boss"};
    EXPECT_EQ(TagFromManagedString(&camera), 5);
    EXPECT_EQ(TagFromManagedString(&enemy), 20000);
    try
    {
        TagFromManagedString(&unknown);
        ADD_FAILURE() << "no exception";
    }
    catch (const StandInVornaException& exception)
    {
        EXPECT_STREQ(exception.what(), "Tag: Boss is not defined!");
    }
    RegisterDefaultTagsAndLayers();
}
}
