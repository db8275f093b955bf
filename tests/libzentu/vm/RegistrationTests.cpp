// The registration tables reach the runtime through a start-up callback added before main.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/StartupCallbacks.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/MetadataCache.h"
#include "tests/libzentu/fixtures/FixtureProbes.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

// The generated structs derive from the object header, as the runtime lays them out.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

// Taken by a static initialiser of this file, before main and before any test ran start-up.
const size_t s_CallbacksBeforeMain = zentu::utils::ZentuStartupCallbackCount();

} // namespace

// The count is checked before the runtime is started here, since the callback must have been added
// by static initialisation alone. The early reading may be 0 or 1, depending on which file was
// initialised first; by the time a test runs it must be exactly 1.
TEST(Registration, CallbackIsRegisteredBeforeMainAndHandsOverBothTables)
{
    // Static initialisation order across files is unspecified, so read the count again here too.
    EXPECT_LE(s_CallbacksBeforeMain, 1u);
    EXPECT_EQ(zentu::utils::ZentuStartupCallbackCount(), 1u);
    zentu::test::StartFixtureRuntime();
    // The addresses are compared: the runtime keeps pointers to the generated tables and does not
    // copy them, so a registered table has to outlive its use.
    EXPECT_EQ(ZentuMetadataGetCodeRegistration(), &kZentuCodeRegistration);
    EXPECT_EQ(ZentuMetadataGetMetadataRegistration(), &kZentuMetadataRegistration);
}

// The program's start-up hook runs once, from the generated callback, after the natives are registered.
TEST(Registration, StartupHookRunsOnceAfterTheNatives)
{
    zentu::test::StartFixtureRuntime();
    zentu::test::StartFixtureRuntime();
    EXPECT_EQ(zentu::test::gStartupHookRuns.load(), 1);
    EXPECT_TRUE(zentu::test::gStartupHookSawNatives.load());
}

// Compares table entries with the addresses, offsets and sizes the C++ compiler gives the
// generated code, so that the layout the runtime assumes and the layout the code uses cannot drift
// apart.
TEST(Registration, TablesCarryTheGeneratedCode)
{
    zentu::test::StartFixtureRuntime();
    const MetadataRegistration& m = kZentuMetadataRegistration;
    const CodeRegistration& c = kZentuCodeRegistration;
    const ZentuMethodDefinition* speak = ZentuMetadataGetMethodDefinition(kMethod_Fixture_Dog_Speak);
    // Asserted because the value indexes the pointer table on the next line, and a method without
    // code has -1.
    ASSERT_GE(speak->methodIndex, 0);
    EXPECT_EQ(c.methodPointers[speak->methodIndex], reinterpret_cast<ZentuMethodPointer>(&Fixture_Dog_Speak));
    // For a class the struct includes the object header, so offsetof already counts it. Static
    // fields live in a struct of their own and are counted from its start.
    EXPECT_EQ(m.fieldOffsets[kField_Fixture_Animal_m_Name], static_cast<int32_t>(offsetof(Fixture_Animal_t, m_Name)));
    EXPECT_EQ(m.fieldOffsets[kField_Fixture_Animal_s_Count],
              static_cast<int32_t>(offsetof(Fixture_Animal_StaticFields, s_Count)));
    // A value type's struct has no header, but the table gives offsets as in a boxed object, hence
    // the extra 16. A field 4 bytes into the struct would be listed as 20.
    EXPECT_EQ(m.fieldOffsets[kField_Fixture_Point_y], 16 + static_cast<int32_t>(offsetof(Fixture_Point_t, y)));
    EXPECT_EQ(m.typeDefinitionsSizes[kTypeDef_Fixture_Dog].instanceSize, sizeof(Fixture_Dog_t));
    EXPECT_EQ(m.typeDefinitionsSizes[kTypeDef_Fixture_Point].instanceSize, 16 + sizeof(Fixture_Point_t));
    EXPECT_EQ(m.typeDefinitionsSizes[kTypeDef_Fixture_Point].nativeSize, static_cast<int32_t>(sizeof(Fixture_Point_t)));
    // The 16-byte header plus the enum's 2-byte value.
    EXPECT_EQ(m.typeDefinitionsSizes[kTypeDef_Fixture_Colour].instanceSize, 18u);
    EXPECT_EQ(m.typeDefinitionsSizes[kTypeDef_Fixture_Animal].staticFieldsSize, sizeof(Fixture_Animal_StaticFields));
    // Entry 0 is empty in both tables: null in one, -1 in the other.
    EXPECT_EQ(c.customAttributeGenerators[0], nullptr);
    EXPECT_EQ(m.methodReferences[0], -1);
}

TEST(Registration, AbstractMethodHasNoCode)
{
    zentu::test::StartFixtureRuntime();
    const ZentuMethodDefinition* speak = ZentuMetadataGetMethodDefinition(kMethod_Fixture_Animal_Speak);
    EXPECT_EQ(speak->methodIndex, -1);
    // The index -1 is accepted and gives null, so callers need not test for it before asking.
    EXPECT_EQ(ZentuGetMethodPointer(speak->methodIndex), nullptr);
    EXPECT_EQ(ZentuMethodFromToken(kToken_Fixture_Animal_Speak)->methodPointer, nullptr);
}

// Address and definition index must match within the same entry. Code shared by generic instances
// is listed under the index of the open method: Box<object>.Get belongs to Box<T>.Get.
TEST(Registration, CodeAddressListHoldsMethodsAndGenericCode)
{
    zentu::test::StartFixtureRuntime();
    bool speak = false, shared = false;
    for (const ZentuCodeAddress& a : ZentuMetadataGetCodeAddresses())
    {
        speak |= a.pointer == reinterpret_cast<ZentuMethodPointer>(&Fixture_Dog_Speak) &&
                 a.methodDefinitionIndex == kMethod_Fixture_Dog_Speak;
        shared |= a.pointer == reinterpret_cast<ZentuMethodPointer>(&Fixture_Box_1_Object_Get) &&
                  a.methodDefinitionIndex == kMethod_Fixture_Box_1_Get;
    }
    EXPECT_TRUE(speak);
    EXPECT_TRUE(shared);
}

namespace
{

// In a child: the fixture's tables again, with the invoker table cut short below a generic entry's index.
[[noreturn]] void StartWithInvokerCount(uint32_t count)
{
    // A copy, so that the generated table stays whole, and static because the runtime keeps its
    // address.
    static CodeRegistration code = kZentuCodeRegistration;
    code.invokerPointersCount = count;
    // The parent has already started the runtime, so the child drops that state before it
    // registers the shortened table. The order then follows start-up: register, read the header,
    // set up the generic methods, and only then look one up.
    ZentuMetadataCacheResetForTests();
    ZentuMetadataCacheRegister(&code, &kZentuMetadataRegistration);
    std::string error;
    if (!ZentuReadMetadataHeader(&error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        // A separate code tells a failed set-up from a failed check, which exits with 1.
        std::exit(2);
    }
    ZentuInitStringLiteralsAndGenericMethods();
    const ZentuMethod* pick = ZentuMethodFromToken(kToken_Fixture_Util_Pick_T_T_SByte_String);
    // Only the invoker may be missing; the code pointer comes from another table and must still be
    // there.
    std::exit(pick->invoker == nullptr && pick->methodPointer != nullptr ? 0 : 1);
}

} // namespace

TEST(RegistrationDeath, AGenericEntryWithAnInvokerPastTheTableHasNoInvoker)
{
    zentu::test::StartFixtureRuntime();
    // Starts below every valid index, so methods without an invoker do not raise it.
    int32_t highestDefinitionInvoker = -1;
    for (int32_t m = 0; m < ZentuMetadataGetMethodCount(); ++m)
        highestDefinitionInvoker =
            std::max(highestDefinitionInvoker, ZentuMetadataGetMethodDefinition(m)->invokerIndex);
    int32_t pickInvoker = -1;
    const MetadataRegistration& m = kZentuMetadataRegistration;
    // A table entry names a method spec, and the spec names the definition, so two steps lead from
    // the entry to Pick.
    for (uint32_t i = 0; i < m.genericMethodTableCount; ++i)
        if (m.methodSpecs[m.genericMethodTable[i].methodSpecIndex].methodDefinitionIndex ==
            kMethod_Fixture_Util_Pick_T_T_SByte)
            pickInvoker = m.genericMethodTable[i].invokerIndex;
    // The cut must remove Pick's invoker and no definition's. If the highest definition index were
    // 40 and Pick's 43, a count of 41 would keep 0 to 40 and leave 43 outside.
    ASSERT_GT(pickInvoker, highestDefinitionInvoker)
        << "the fixture's generic entry must have an invoker of its own, past every method definition's";
    EXPECT_EXIT(StartWithInvokerCount(static_cast<uint32_t>(highestDefinitionInvoker + 1)),
                ::testing::ExitedWithCode(0), "");
}
