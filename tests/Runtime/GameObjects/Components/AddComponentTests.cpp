// Adding components: refusals before anything is created, requirements created first, by name and for
// scripts on the stand-in scripting services.
#include <gtest/gtest.h>

#include "ComponentFixtures.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "StandIns/ScriptingBridge/ScriptingBridgeStandInControl.h"
#include "tests/support/LogCapture.h"

namespace
{
using IDs = std::vector<int>;

class AddComponentTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (GameObject* gameObject : m_Made)
            DestroyObjectImmediate(gameObject, false);
        StandInResetScripting();
    }
    GameObject* Make(std::initializer_list<int> classIDs, bool active = true)
    {
        m_Made.push_back(MakeGameObject("Crate", classIDs, active));
        return m_Made.back();
    }
    std::vector<GameObject*> m_Made;
};

TEST_F(AddComponentTest, RequiredComponentsAreCreatedFirstAndTheRequestedOneReturned)
{
    GameObject* withTransform = Make({4});
    std::string error;
    Component* joint = AddComponent(*withTransform, 233, nullptr, &error);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetClassID(), 233);
    EXPECT_EQ(error, "");
    EXPECT_EQ(ComponentClassIDs(*withTransform), (IDs{4, 50, 233}));

    GameObject* bare = Make({});
    joint = AddComponent(*bare, 233, nullptr, &error);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(ComponentClassIDs(*bare), (IDs{4, 50, 233}));
    EXPECT_EQ(joint->GetGameObjectPtr(), bare);
}

struct RefusalCase
{
    const char* what;
    std::initializer_list<int> existing;
    int added;
    const char* message;
};

TEST_F(AddComponentTest, EveryRefusalLeavesTheGameObjectUnchanged)
{
    const RefusalCase cases[] = {
        {"conflict with an existing component",
         {4, 212},
         102,
         "Can't add component 'MeshRenderer' to Crate because it conflicts with the existing 'SpriteRenderer' "
         "derived component!"},
        {"second of a kind",
         {4, 54},
         54,
         "Can't add component 'Rigidbody' to Crate because such a component is already added to the game object!"},
        {"transform under a rect transform",
         {224},
         4,
         "Can't add component 'Transform' to Crate because such a component is already added to the game object!"},
        {"abstract requirement",
         {4},
         169,
         "Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the game "
         "object 'Crate' first."},
        {"abstract class",
         {4},
         56,
         "Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived "
         "from 'Collider' instead."},
        {"not a component", {4}, 1, "Can't add component because 'GameObject' is not derived from Component."},
        {"conflict with the 3D side",
         {4, 65},
         233,
         "Can't add component 'HingeJoint2D' to Crate because it conflicts with the existing 'BoxCollider' "
         "derived component!"},
    };
    for (const RefusalCase& c : cases)
    {
        GameObject* gameObject = Make(c.existing);
        const IDs before = ComponentClassIDs(*gameObject);
        const int objects = LiveObjectCount();
        std::string error;
        EXPECT_EQ(AddComponent(*gameObject, c.added, nullptr, &error), nullptr) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
        EXPECT_EQ(ComponentClassIDs(*gameObject), before) << c.what;
        EXPECT_EQ(LiveObjectCount(), objects) << c.what;
        // Without an error text the refusal is silent.
        LogCapture capture;
        EXPECT_EQ(AddComponent(*gameObject, c.added, nullptr, nullptr), nullptr) << c.what;
        EXPECT_EQ(capture.Text(), "") << c.what;
    }
}

TEST_F(AddComponentTest, PlannedRequirementsAreCheckedAgainstEachOther)
{
    // TextMesh needs a MeshRenderer; a planned Rigidbody2D conflicts with nothing here, so use a script
    // that asks for Rigidbody2D and BoxCollider: the collider conflicts with the planned body.
    ScriptingClassPtr script = StandInCreateScriptClass("Mover", "");
    StandInScriptClassRecord(script).hasRequiredComponents = true;
    StandInScriptClassRecord(script).requiredComponents = {MonoManagerGetClassForClassID(50),
                                                           MonoManagerGetClassForClassID(65)};
    StandInCreateScript("Mover", script);
    GameObject* gameObject = Make({4});
    std::string error;
    EXPECT_EQ(AddComponent(*gameObject, 114, script, &error), nullptr);
    EXPECT_EQ(error, "Can't add component 'BoxCollider' to Crate because it conflicts with the 'Rigidbody2D' "
                     "derived component!");
    EXPECT_EQ(ComponentClassIDs(*gameObject), (IDs{4}));
}

TEST_F(AddComponentTest, SeveralOfAKindOnlyForMultipleAllowedClasses)
{
    GameObject* colliders = Make({4, 65});
    std::string error;
    EXPECT_NE(AddComponent(*colliders, 65, nullptr, &error), nullptr);
    EXPECT_EQ(ComponentClassIDs(*colliders), (IDs{4, 65, 65}));

    GameObject* joints = Make({4});
    EXPECT_NE(AddComponent(*joints, 233, nullptr, &error), nullptr);
    EXPECT_NE(AddComponent(*joints, 233, nullptr, &error), nullptr); // the body is there already
    EXPECT_EQ(ComponentClassIDs(*joints), (IDs{4, 50, 233, 233}));
    EXPECT_EQ(error, "");
}

TEST_F(AddComponentTest, RectTransformReplacesTheTransform)
{
    GameObject* gameObject = Make({4, 54});
    Transform* old = gameObject->GetTransformPtr();
    const int32_t oldID = old->GetInstanceID();
    std::string error;
    Component* rect = AddComponent(*gameObject, 224, nullptr, &error);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(ComponentClassIDs(*gameObject), (IDs{224, 54}));
    EXPECT_EQ(FindObjectByInstanceID(oldID), nullptr);
    EXPECT_EQ(error, "");
}

TEST_F(AddComponentTest, ScriptStatusRefusals)
{
    struct StatusCase
    {
        int status;
        bool editor;
        const char* message;
    };
    const StatusCase cases[] = {
        {-3, true,
         "Can't add script behaviour Walker. The scripts file name does not match the name of the class defined in the "
         "script!"},
        {-2, true,
         "Can't add script behaviour Walker because it is an editor script. To attach a script it needs to be outside "
         "the 'Editor' folder."},
        {-5, false, "Can't add script behaviour Walker. The script can't be an interface!"},
        {-4, false, "Can't add script behaviour Walker. The script class can't be abstract!"},
        {-1, false,
         "Script Walker has not finished compilation yet. Please wait until compilation of the script has finished and "
         "try again."},
        {-6, false, "Can't add script behaviour Walker. Generic MonoBehaviours are not supported!"},
        {1, false, "Can't add script behaviour Walker. The script needs to derive from MonoBehaviour!"},
        {-2, false, "Can't add script behaviour Walker. The script needs to derive from MonoBehaviour!"},
    };
    GameObject* gameObject = Make({4});
    for (const StatusCase& c : cases)
    {
        ScriptingClassPtr klass = StandInCreateScriptClass("Walker", "");
        MonoScript* script = StandInCreateScript("Walker", klass, c.status);
        StandInScriptRecord(script).isEditorScript = c.editor;
        std::string error;
        EXPECT_EQ(AddComponent(*gameObject, 114, klass, &error), nullptr) << c.status;
        EXPECT_EQ(error, c.message) << c.status;
        StandInResetScripting();
    }
    EXPECT_EQ(ComponentClassIDs(*gameObject), (IDs{4}));
}

TEST_F(AddComponentTest, ScriptRequirementsAndDisallowedDuplicates)
{
    ScriptingClassPtr base = StandInCreateScriptClass("Controller", "Game");
    StandInScriptClassRecord(base).disallowMultiple = true;
    ScriptingClassPtr player = StandInCreateScriptClass("PlayerController", "Game", base);
    StandInScriptClassRecord(player).hasRequiredComponents = true;
    ScriptingClassPtr helper = StandInCreateScriptClass("Helper", "Game");
    ScriptingClassPtr unknown = StandInCreateScriptClass("NoScriptForMe", "Game");
    StandInScriptClassRecord(player).requiredComponents = {nullptr, MonoManagerGetClassForClassID(50), helper, unknown};
    StandInCreateScript("PlayerController", player);
    StandInCreateScript("Helper", helper);
    StandInCreateScript("Controller", base);

    GameObject* gameObject = Make({4});
    std::string error;
    Component* added = AddComponent(*gameObject, 114, player, &error);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(error, "");
    EXPECT_EQ(ComponentClassIDs(*gameObject), (IDs{4, 50, 114, 114}));
    EXPECT_EQ(MonoBehaviourGetScriptClass(*gameObject->GetComponentPtrAtIndex(2)), helper);
    EXPECT_EQ(MonoBehaviourGetScriptClass(*added), player);

    // The existing PlayerController derives from the disallowing Controller.
    EXPECT_EQ(AddComponent(*gameObject, 114, base, &error), nullptr);
    EXPECT_EQ(error, "Can't add 'Controller' to Crate because a 'PlayerController' is already added to the game "
                     "object!\nA GameObject can only contain one 'Controller' component");
    EXPECT_EQ(AddComponent(*gameObject, 114, player, &error), nullptr);
    EXPECT_EQ(error, "Can't add 'PlayerController' to Crate because a 'PlayerController' is already added to the "
                     "game object!\nA GameObject can only contain one 'Controller' component");
    EXPECT_EQ(ComponentClassIDs(*gameObject), (IDs{4, 50, 114, 114}));
}

TEST_F(AddComponentTest, ScriptRequiringABodyThatConflictsFailsBeforeAnythingIsCreated)
{
    ScriptingClassPtr klass = StandInCreateScriptClass("Flyer", "");
    StandInScriptClassRecord(klass).hasRequiredComponents = true;
    StandInScriptClassRecord(klass).requiredComponents = {MonoManagerGetClassForClassID(50)};
    StandInCreateScript("Flyer", klass);
    GameObject* gameObject = Make({4, 65});
    const int objects = LiveObjectCount();
    std::string error;
    EXPECT_EQ(AddComponent(*gameObject, 114, klass, &error), nullptr);
    EXPECT_EQ(error, "Can't add component 'Rigidbody2D' to Crate because it conflicts with the existing "
                     "'BoxCollider' derived component!");
    EXPECT_EQ(LiveObjectCount(), objects);
}

TEST_F(AddComponentTest, BindingThatDestroysTheComponentGivesNull)
{
    ScriptingClassPtr klass = StandInCreateScriptClass("SelfDestruct", "");
    StandInScriptClassRecord(klass).onBind = [](Component& behaviour) { DestroyObjectImmediate(&behaviour, false); };
    StandInCreateScript("SelfDestruct", klass);
    GameObject* gameObject = Make({4});
    LogCapture capture;
    std::string error;
    EXPECT_EQ(AddComponent(*gameObject, 114, klass, &error), nullptr);
    EXPECT_EQ(error, "");
    EXPECT_EQ(ComponentClassIDs(*gameObject), (IDs{4}));
}

TEST_F(AddComponentTest, ByNameDropsThePrefixAndFallsBackToScripts)
{
    GameObject* gameObject = Make({4});
    std::string error;
    Component* body = AddComponentByName(*gameObject, "VornaEngine.Rigidbody2D", &error);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetClassID(), 50);
    EXPECT_EQ(AddComponentByName(*gameObject, "Nothing", &error), nullptr);
    EXPECT_EQ(error, "Can't add component because class 'Nothing' doesn't exist!");
    EXPECT_EQ(AddComponentByName(*gameObject, "AssetBundle", &error), nullptr);
    EXPECT_EQ(error, "Can't add component because 'AssetBundle' is not derived from Component.");

    ScriptingClassPtr klass = StandInCreateScriptClass("Spinner", "");
    StandInCreateScript("Spinner", klass);
    Component* spinner = AddComponentByName(*gameObject, "Spinner", &error);
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(MonoBehaviourGetScriptClass(*spinner), klass);
}

TEST_F(AddComponentTest, CreateGameObjectWithComponentsLogsEachFailureAndGoesOn)
{
    LogCapture capture;
    GameObject& gameObject = CreateGameObjectWithComponents("Rig", {"Transform", "Missing", "Rigidbody", ""});
    m_Made.push_back(&gameObject);
    EXPECT_STREQ(gameObject.GetName(), "Rig");
    EXPECT_TRUE(gameObject.IsActive());
    EXPECT_EQ(ComponentClassIDs(gameObject), (IDs{4, 54}));
    EXPECT_EQ(capture.Count("Can't add component because class 'Missing' doesn't exist!"), 1);

    GameObject& hidden = CreateGameObjectWithHideFlags("Hidden", false, 1, {"Transform"});
    m_Made.push_back(&hidden);
    EXPECT_FALSE(hidden.IsActive());
    EXPECT_EQ(hidden.GetHideFlags(), 1);
    EXPECT_EQ(hidden.GetComponentPtrAtIndex(0)->GetHideFlags(), 1);

    GameObject& constructed = CreateGameObjectWithTransform(nullptr);
    m_Made.push_back(&constructed);
    EXPECT_STREQ(constructed.GetName(), "New Game Object");
    EXPECT_EQ(ComponentClassIDs(constructed), (IDs{4}));
}
}
