// A script makes ScriptableObject instances: by class name, by type, by type argument and with `new`
// (which warns, then binds the instance); the engine's refusals for names it cannot make.
#include "tests/Runtime/Mono/Bridge/AssetScriptFixture.h"
#include "tests/support/LiveObjects.h"

namespace
{

class ScriptableObjectScriptTest : public AssetScriptTest
{
protected:
    // The made instance's native object: a script component without a game object.
    MonoBehaviour* NativeOf(void* managed)
    {
        Object* object = PPtrBase::Dereference(IDOf(managed));
        EXPECT_NE(object, nullptr);
        if (object == nullptr)
            return nullptr;
        EXPECT_EQ(object->GetClassID(), MonoBehaviour::kClassID);
        m_Made.push_back(object);
        return static_cast<MonoBehaviour*>(object);
    }
    void TearDown() override
    {
        for (Object* made : m_Made)
            if (IsLiveObject(made))
                DeleteObject(made);
        AssetScriptTest::TearDown();
    }
    std::vector<Object*> m_Made;
};

TEST_F(ScriptableObjectScriptTest, CreateInstanceByNameTypeAndTypeArgument)
{
    Script("Profile");
    VornaEngine_ScriptableObject_t* byName = Call_Scripts_AssetLoader_Create_String(Str("Profile"));
    VornaEngine_ScriptableObject_t* byType = Call_Scripts_AssetLoader_Create_System_Type(ScriptType("Profile"));
    VornaEngine_ScriptableObject_t* byArgument = Call_Scripts_AssetLoader_CreateProfile();
    std::vector<int32_t> ids;
    for (VornaEngine_ScriptableObject_t* made : {byName, byType, byArgument})
    {
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(ClassOf(made), "Profile");
        MonoBehaviour* native = NativeOf(made);
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(native->GetGameObjectPtr(), nullptr);
        EXPECT_EQ(native->GetCachedScriptingObject(), reinterpret_cast<ScriptingObjectPtr>(made));
        ids.push_back(IDOf(made));
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    // Each was awoken and enabled as it was made.
    EXPECT_EQ(ScriptCallRecord(), (Calls{"Profile.Awake", "Profile.OnEnable", "Profile.Awake", "Profile.OnEnable",
                                         "Profile.Awake", "Profile.OnEnable"}));
}

TEST_F(ScriptableObjectScriptTest, NamesThatCannotBeMadeGiveNullWithTheEngineMessage)
{
    Script("LifeCycle");
    LogCapture log;
    EXPECT_EQ(Call_Scripts_AssetLoader_Create_String(Str("Nobody")), nullptr);
    EXPECT_EQ(log.Count("Instance of Nobody couldn't be created because there is no script with that name."), 1)
        << log.Text();
    EXPECT_EQ(Call_Scripts_AssetLoader_Create_String(Str("LifeCycle")), nullptr);
    EXPECT_EQ(log.Count("Instance of LifeCycle couldn't be created. The the script class needs to derive from "
                        "ScriptableObject."),
              1)
        << log.Text();
    EXPECT_EQ(Call_Scripts_AssetLoader_Create_System_Type(nullptr), nullptr);
}

TEST_F(ScriptableObjectScriptTest, NewWarnsAndStillBindsTheInstance)
{
    Script("Recipe");
    LogCapture log;
    Scripts_Recipe_t* recipe = Call_Scripts_AssetLoader_CreateWithNew_Int32(2);
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(log.Count("Scripts.Recipe must be instantiated using the ScriptableObject.CreateInstance method "
                        "instead of new Recipe."),
              1)
        << log.Text();
    // The field initialiser ran before the engine's constructor, the script's code after it.
    EXPECT_EQ(recipe->m_Servings, 6);
    MonoBehaviour* native = NativeOf(recipe);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetCachedScriptingObject(), reinterpret_cast<ScriptingObjectPtr>(recipe));
    EXPECT_TRUE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(recipe));
    // Made by the engine, the constructor's engine call finds the instance bound and does nothing more.
    VornaEngine_ScriptableObject_t* made = Call_Scripts_AssetLoader_Create_String(Str("Recipe"));
    ASSERT_NE(made, nullptr);
    NativeOf(made);
    EXPECT_EQ(reinterpret_cast<Scripts_Recipe_t*>(made)->m_Servings, 4);
    EXPECT_EQ(log.Count("must be instantiated using the ScriptableObject.CreateInstance method"), 1);
}

} // namespace
