// The user-authorization dialog on its default services with the scripting bridge: the dialog game object
// made with the script component of the engine script library's dialog class, found again and destroyed;
// without that script, a game object without the component.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GameObjects/ComponentRequirements.h"
#include "Runtime/Misc/UserAuthorization.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

namespace
{

// Asks for the dialog straight through GetUserAuthorizationDialog, with no GUI pass: a test sets
// requested in the shared authorization state, makes the call, then follows the state's dialog id
// to the object that was made. The returned behaviour and that object are checked separately,
// because the object can exist without the behaviour. The state outlives a test, so TearDown
// destroys a dialog still named there before it overwrites the id that leads to it.
class UserAuthorizationDialogTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        InitializeComponentRequirements();
    }
    void TearDown() override
    {
        UserAuthorizationState& state = GetAuthorizationState();
        if (Object* dialog = PPtrBase::Dereference(state.dialog))
            DestroyObjectImmediate(dialog, false);
        state = UserAuthorizationState{3, 0, nullptr, 0};
        CleanupComponentRequirements();
        ScriptComponentTest::TearDown();
    }
    // Counts the fixture's own objects too, so the number only means something as a difference
    // from an earlier count.
    static int LiveObjects() { return FindObjectsOfType(0, nullptr, false); }
};

std::vector<int> ClassIDsOf(GameObject& gameObject)
{
    std::vector<int> ids;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        ids.push_back(gameObject.GetComponentClassIDAtIndex(i));
    return ids;
}

TEST_F(UserAuthorizationDialogTest, DialogIsAHiddenGameObjectWithTheScriptBehaviour)
{
    MonoScript* script = Script("UserAuthorizationDialog");
    // The names have to be in place before RebuildCache, which looks the class up by them. The
    // script is also made before the count is taken, so it does not appear in the difference.
    script->m_Namespace = "VornaEngine";
    script->m_AssemblyName = "VornaEngine.dll";
    script->RebuildCache();
    ASSERT_NE(script->GetClass(), nullptr);
    const int before = LiveObjects();
    UserAuthorizationState& state = GetAuthorizationState();
    state.requested = 1;

    MonoBehaviour* behaviour = GetUserAuthorizationDialog();
    ASSERT_NE(state.dialog, 0);
    Object* object = PPtrBase::Dereference(state.dialog);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->IsDerivedFrom(GameObject::kClassID));
    GameObject& dialog = *static_cast<GameObject*>(object);
    EXPECT_STREQ(dialog.GetName(), "");
    EXPECT_EQ(dialog.GetHideFlags(), 1);
    EXPECT_EQ(ClassIDsOf(dialog), (std::vector<int>{4, 114}));
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour, dialog.QueryComponentExactClassID(114));
    EXPECT_EQ(behaviour->GetScriptClass(), script->GetClass());
    EXPECT_NE(behaviour->GetInstance(), nullptr);

    EXPECT_EQ(GetUserAuthorizationDialog(), behaviour) << "the same dialog serves every event";
    // Three more objects: the game object and its two components, 4 and 114. The second lookup
    // added none.
    EXPECT_EQ(LiveObjects(), before + 3);

    ReplyToUserAuthorizationRequest(true, false);
    EXPECT_EQ(GetUserAuthorizationDialog(), nullptr);
    EXPECT_EQ(PPtrBase::Dereference(state.dialog), nullptr) << "destroyed at once";
    EXPECT_EQ(LiveObjects(), before);
}

TEST_F(UserAuthorizationDialogTest, WithoutTheDialogScriptTheObjectHasNoBehaviour)
{
    LogCapture capture;
    GetAuthorizationState().requested = 2;
    // Null here means no behaviour, not no dialog: the state still names a game object, and
    // TearDown has to destroy it.
    EXPECT_EQ(GetUserAuthorizationDialog(), nullptr);
    Object* object = PPtrBase::Dereference(GetAuthorizationState().dialog);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(ClassIDsOf(*static_cast<GameObject*>(object)), (std::vector<int>{4}));
    EXPECT_TRUE(capture.Contains("Can't add component because class 'UserAuthorizationDialog' doesn't exist!"))
        << capture.Text();
}

} // namespace
