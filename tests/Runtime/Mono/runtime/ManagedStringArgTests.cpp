// Managed string arguments of internal calls: null, empty, ASCII and non-ASCII strings made by the runtime.
#include <gtest/gtest.h>

#include "Runtime/Mono/ManagedStringArg.h"
#include "libzentu/vm/Api.h"
#include "tests/Runtime/Mono/runtime/StartedRuntime.h"

using namespace zentu::vm;

namespace
{
class ManagedStringArgTest : public StartedScriptingRuntime
{
};

ManagedStringArg Arg(const char* text)
{
    return ManagedStringArg{reinterpret_cast<ManagedObject*>(ZentuApiStringNew(text))};
}
} // namespace

TEST_F(ManagedStringArgTest, NullEmptyAndTextConvertToUTF8)
{
    const ManagedStringArg null{};
    EXPECT_TRUE(null.IsNull());
    EXPECT_EQ(null.ToUTF8(), "");
    EXPECT_EQ(null.ToUTF8Copy2(), "");

    const ManagedStringArg empty = Arg("");
    EXPECT_FALSE(empty.IsNull());
    EXPECT_EQ(empty.ToUTF8(), "");

    const ManagedStringArg abc = Arg("abc");
    EXPECT_FALSE(abc.IsNull());
    EXPECT_EQ(abc.ToUTF8(), std::string("abc"));
    EXPECT_EQ(abc.ToUTF8().size(), 3u);
    // Two- and three-byte characters come back as the bytes they were made from.
    EXPECT_EQ(Arg("\xC3\xA4\xE2\x82\xAC").ToUTF8Copy2(), "\xC3\xA4\xE2\x82\xAC");
}
