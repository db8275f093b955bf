// The script asset: its stored form (hand-written bytes), its type tree, and the class and method cache it
// holds after loading, on the fixture program's script classes.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Mono/Bridge/MonoScript.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/Runtime/Mono/runtime/StartedRuntime.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"

namespace
{

// Checks a script asset at three stages: the bytes it writes and reads, the type tree generated
// for it, and the class cache it takes from the manager when it awakes. Tests create scripts with
// NewScript, which only fills in names, so no class is looked up until an awake call runs. Each
// test deletes its own scripts, and the cache tests rely on the moment of that deletion.
class MonoScriptTest : public StartedScriptingRuntime
{
protected:
    void SetUp() override
    {
        StartedScriptingRuntime::SetUp();
        // Lives until SetUp returns, so what the lookup on the next line logs is captured here.
        LogCapture quiet;
        LookupCommonScriptingClasses(m_Manager.GetCommonClasses());
        // CreateObjectOfClass makes objects by class ID, so both classes must be registered before
        // the first NewScript.
        ClassRegistryBuilder().Engine({RegisterClass_NamedObject, RegisterClass_MonoScript}).Build();
    }
    void TearDown() override { ClassRegistryBuilder::Teardown(); }
    // The caller owns the result and ends it with DeleteObject. The assembly name is the same for
    // every script; a test that needs another one overwrites it.
    static MonoScript* NewScript(const char* nameSpace, const char* name)
    {
        auto* script = static_cast<MonoScript*>(
            CreateObjectOfClass(MonoScript::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        script->m_Namespace = nameSpace;
        script->m_ClassName = name;
        script->m_AssemblyName = "ScriptFixtures.dll";
        return script;
    }
    // A member of the fixture, so each test starts with its own manager and no cache is carried
    // over from an earlier test.
    ScriptingManager m_Manager{VORNA_MEMLABEL(BaseObject), kCreateObjectDefault};
};

// Name "m", order -5, hash 0x11223344, "Mover", "Scripts", "A", editor flag 1; the text is not stored.
const std::vector<uint8_t> kStoredScript = {
    1, 0, 0, 0, 'm', 0, 0, 0,   0xfb, 0xff, 0xff, 0xff, 0x44, 0x33, 0x22, 0x11, 5, 0, 0, 0,   'M', 'o', 'v', 'e', 'r',
    0, 0, 0, 7, 0,   0, 0, 'S', 'c',  'r',  'i',  'p',  't',  's',  0,    1,    0, 0, 0, 'A', 0,   0,   0,   1};

TEST_F(MonoScriptTest, StoresTheNamePartAndItsOwnFieldsButNotTheText)
{
    MonoScript* script = NewScript("Scripts", "Mover");
    script->SetName("m");
    // Set so that the byte comparison below would fail if the text were written too.
    script->SetScriptTextDefault("source");
    script->m_ExecutionOrder = -5;
    script->m_PropertiesHash = 0x11223344;
    script->m_AssemblyName = "A";
    script->m_IsEditorScript = true;
    // Compares the whole vector, so field order, padding and total length count as well as the
    // values.
    EXPECT_EQ(WriteObjectBytes(*script), kStoredScript);
    DeleteObject(script);
}

TEST_F(MonoScriptTest, ReadsTheStoredFieldsBack)
{
    // Starts with empty names, so the class name and namespace checked below can only come from
    // the bytes.
    MonoScript* script = NewScript("", "");
    ReadObjectBytes(*script, kStoredScript);
    EXPECT_STREQ(script->GetName(), "m");
    EXPECT_EQ(script->m_ExecutionOrder, -5);
    EXPECT_EQ(script->GetPropertiesHash(), 0x11223344u);
    EXPECT_EQ(script->GetScriptClassName(), "Mover");
    EXPECT_EQ(script->m_Namespace, "Scripts");
    EXPECT_EQ(script->m_AssemblyName, "A");
    EXPECT_TRUE(script->m_IsEditorScript);
    EXPECT_EQ(script->GetFullClassName(), "Scripts.Mover");
    DeleteObject(script);
}

TEST_F(MonoScriptTest, TypeTreeListsItsFieldsWithTheirFlags)
{
    MonoScript* script = NewScript("", "");
    TypeTree root;
    GenerateTypeTree(*script, root);
    EXPECT_EQ(root.m_Type, "MonoScript");
    EXPECT_EQ(root.m_Version, 4);
    struct Field
    {
        const char* name;
        const char* type;
        int flags;
    };
    // Listed in the order the tree must have, which is also the order of the values in
    // kStoredScript.
    const Field fields[] = {
        {"m_Name", "string", 0x4001},      {"m_ExecutionOrder", "int", 16},   {"m_PropertiesHash", "unsigned int", 16},
        {"m_ClassName", "string", 0x4010}, {"m_Namespace", "string", 0x4010}, {"m_AssemblyName", "string", 0x4010},
        {"m_IsEditorScript", "bool", 1}};
    // An ASSERT, because the loop below advances child once per expected field and would run past
    // the end of a shorter list.
    ASSERT_EQ(root.m_Children.size(), std::size(fields));
    auto child = root.m_Children.begin();
    for (const Field& field : fields)
    {
        EXPECT_EQ(child->m_Name, field.name);
        EXPECT_EQ(child->m_Type, field.type) << field.name;
        EXPECT_EQ(child->m_MetaFlag, field.flags) << field.name;
        ++child;
    }
    DeleteObject(script);
}

TEST_F(MonoScriptTest, LoadingFindsTheClassAndHoldsItsCache)
{
    MonoScript* script = NewScript("Scripts", "Settings");
    // Before loading the status is -1; a found class makes it 1 and a missing one -7.
    EXPECT_EQ(script->GetScriptStatus(), -1);
    EXPECT_EQ(script->GetClass(), nullptr);
    script->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(script->GetClass(), ScriptingFindClass("", "Scripts", "Settings"));
    EXPECT_EQ(script->GetScriptStatus(), 1);
    MonoScriptCache* cache = script->GetScriptCache();
    EXPECT_EQ(m_Manager.FindScriptCache(cache->GetKeyHash()), cache);

    // A second script of the class shares the cache; the registry lets it go with the last script.
    MonoScript* other = NewScript("Scripts", "Settings");
    // This call alone is enough to obtain the cache; AwakeAfterLoad is not needed first.
    other->AwakeOnLoadingThread();
    EXPECT_EQ(other->GetScriptCache(), cache);
    // Copied now because the cache is gone after the second delete, when the key is still needed
    // for the lookup.
    const int32_t key = cache->GetKeyHash();
    DeleteObject(script);
    EXPECT_EQ(m_Manager.FindScriptCache(key), cache);
    DeleteObject(other);
    EXPECT_EQ(m_Manager.FindScriptCache(key), nullptr);
}

TEST_F(MonoScriptTest, AMissingClassGivesStatusMinus7AndNoClass)
{
    MonoScript* script = NewScript("Scripts", "NoSuchScript");
    script->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(script->GetScriptStatus(), -7);
    EXPECT_EQ(script->GetClass(), nullptr);
    DeleteObject(script);
}

TEST_F(MonoScriptTest, ThreadedLoadLeavesTheCacheToTheLoadingThread)
{
    MonoScript* script = NewScript("Scripts", "Settings");
    // With this flag AwakeAfterLoad takes no cache, unlike kDidLoadFromDisk in the tests above;
    // the next awake call does it.
    script->AwakeAfterLoad(kDidLoadThreaded);
    EXPECT_EQ(script->GetScriptCache(), nullptr);
    script->AwakeOnLoadingThread();
    EXPECT_EQ(script->GetScriptStatus(), 1);
    DeleteObject(script);
}

TEST_F(MonoScriptTest, FullClassNameOmitsAnEmptyNamespace)
{
    MonoScript* script = NewScript("", "Mover");
    EXPECT_EQ(script->GetFullClassName(), "Mover");
    // The full name is put together on request, so a namespace changed afterwards shows at once.
    script->m_Namespace = "A.B";
    EXPECT_EQ(script->GetFullClassName(), "A.B.Mover");
    DeleteObject(script);
}

} // namespace
