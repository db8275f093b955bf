// The scripting manager's class maps over a small native class registry and the fixture's engine
// library (Object, Component, Transform, Behaviour, MonoBehaviour, ScriptableObject, RenderTexture).
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "libzentu/vm/Api.h"
#include "tests/Runtime/Mono/runtime/StartedRuntime.h"
#include "tests/support/LogCapture.h"

namespace
{

// Builds a nine-entry native class registry for each test and checks the class mapping in both
// directions: native id to managed class, and managed class back to native id. SetUp fills the
// manager's common classes, registers and initializes the native classes, and only then rebuilds
// the map, so the rebuild works on the finished hierarchy.
class ScriptingManagerTest : public StartedScriptingRuntime
{
protected:
    void SetUp() override
    {
        StartedScriptingRuntime::SetUp();
        // The capture lasts until SetUp returns, so it covers the lookup, the registration and the
        // rebuild.
        LogCapture quiet;
        LookupCommonScriptingClasses(m_Manager.GetCommonClasses());
        InitializeObjectRegistries();
        struct Native
        {
            int id;
            int base;
            const char* name;
        };
        // NativeOnly and Projector have no managed class.
        const Native natives[] = {{0, 0, "Object"},         {2, 0, "Component"},   {4, 2, "Transform"},
                                  {8, 2, "Behaviour"},      {20, 8, "Camera"},     {119, 8, "Projector"},
                                  {114, 8, "MonoBehaviour"}, {84, 0, "RenderTexture"}, {200, 4, "NativeOnly"}};
        // Rows are registered in table order, and each base id stands in an earlier row, except
        // for Object, which names itself as its base.
        for (const Native& n : natives)
            RegisterClass(n.id, n.base, n.name, 16, nullptr, true);
        InitializeClasses();
        m_Manager.RebuildClassIDToScriptingClass();
    }
    void TearDown() override
    {
        CleanupClasses();
        CleanupObjectRegistries();
    }
    static ScriptingClassRecord Engine(const char* name) { return ScriptingFindClass("", "VornaEngine", name); }

    ScriptingManager m_Manager{VORNA_MEMLABEL(BaseObject), kCreateObjectDefault};
};

TEST_F(ScriptingManagerTest, NativeClassesMapToTheirOwnOrNearestAncestorsManagedClass)
{
    struct Case
    {
        int id;
        const char* managed;
    };
    // Id 119 falls back to its base 8 and gives Behaviour; id 200 falls back to its base 4 and
    // gives Transform.
    const Case cases[] = {{0, "Object"},          {2, "Component"},   {4, "Transform"},     {20, "Camera"},     {119, "Behaviour"},
                          {114, "MonoBehaviour"}, {200, "Transform"}, {84, "RenderTexture"}};
    for (const Case& c : cases)
        EXPECT_EQ(m_Manager.GetScriptingClassForClassID(c.id), Engine(c.managed)) << c.id;
    // Id 236 is not in the table, so it has no ancestor to fall back on and the result is null.
    EXPECT_EQ(m_Manager.GetScriptingClassForClassID(236), nullptr);
    EXPECT_EQ(m_Manager.ClassIDForExactScriptingClass(Engine("Transform")), 4);
    EXPECT_EQ(m_Manager.ClassIDForExactScriptingClass(Engine("Behaviour")), 8);
    // The exact lookup has no fallback: no native row is called ScriptableObject, so it gives -1,
    // while ClassIDForScriptingClass gives 114 for the same class.
    EXPECT_EQ(m_Manager.ClassIDForExactScriptingClass(Engine("ScriptableObject")), -1);
}

TEST_F(ScriptingManagerTest, ManagedClassesMapToTheNativeClassTheyStandFor)
{
    EXPECT_EQ(ClassIDForScriptingClass(ScriptingFindClass("", "Scripts", "Mover")), 114);
    EXPECT_EQ(ClassIDForScriptingClass(Engine("ScriptableObject")), 114);
    EXPECT_EQ(ClassIDForScriptingClass(Engine("Transform")), 4);
    EXPECT_EQ(ClassIDForScriptingClass(ScriptingFindClass("", "Scripts", "Camera")), 114) << "not the native Camera";
    // String stands for no native class, and it gets the same -1 as a null class.
    EXPECT_EQ(ClassIDForScriptingClass(ScriptingFindClass("", "System", "String")), -1);
    EXPECT_EQ(ClassIDForScriptingClass(nullptr), -1);
}

} // namespace
