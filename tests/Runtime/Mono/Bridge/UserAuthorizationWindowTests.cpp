// The user-authorization dialog as a GUI window: while a request is pending the GUI manager hands every
// event to the dialog alone; its window sits centred on the screen, and its three buttons answer deny,
// allow and remember, and allow; a screen too small for the window denies at once.
#include <string>
#include <vector>

#include "Runtime/GameObjects/ComponentRequirements.h"
#include "Runtime/Misc/UserAuthorization.h"
#include "VornaEngine.gen.h"
#include "tests/Runtime/Mono/Bridge/GUIScriptFixture.h"

namespace authorizationwindow
{
using guiscript::Mouse;

// Drives the dialog through whole GUI passes: a test writes requested in the shared authorization
// state, a repaint opens and lays out the window, and a click on a button's middle brings the
// answer back in requested and granted. Button positions are read from the GUI's layout cache, so
// a repaint has to come before a click on one of them. The screen size lives in two globals that a
// test assigns to resize the screen. TearDown restores those globals and the shared state, which
// would otherwise carry over into the next test.
constexpr int32_t kWindowID = 0x41555448;

int gScreenWidth = 640;
int gScreenHeight = 480;
// The lambdas read the size globals when called, so a new size takes effect without installing the
// table again.
const PlayerScriptServices kScreen = {
    [] { return 0; }, [] { return gScreenWidth; }, [] { return gScreenHeight; }, [] { return 160.0f; }, [](int) {},
};

class AuthorizationWindowTest : public guiscript::GUIScriptTest
{
protected:
    void SetUp() override
    {
        GUIScriptTest::SetUp();
        InstallPlayerScriptServicesTable(&kScreen);
        InitializeComponentRequirements();
        // The dialog's script and the skin's, as the built-in resources hold them.
        for (const char* name : {"UserAuthorizationDialog", "GUISkin"})
        {
            MonoScript* script = Script(name);
            script->m_Namespace = "VornaEngine";
            script->m_AssemblyName = "VornaEngine.dll";
            script->RebuildCache();
        }
        InstallUserAuthorizationDialogInGUI();
    }
    void TearDown() override
    {
        // The source is cleared before the dialog is destroyed, so the GUI no longer asks for a
        // dialog while it is being taken down.
        SetGUIAuthorizationDialogSource(nullptr);
        UserAuthorizationState& state = GetAuthorizationState();
        if (Object* dialog = PPtrBase::Dereference(state.dialog))
            DestroyObjectImmediate(dialog, false);
        state = UserAuthorizationState{3, 0, nullptr, 0};
        CleanupComponentRequirements();
        gScreenWidth = 640;
        gScreenHeight = 480;
        GUIScriptTest::TearDown();
    }

    // Looks up the managed dialog without creating one. The result is null when no dialog is
    // alive, when the id leads to something other than a game object, or when the script component
    // is absent. Fetch it again after a pass, since an answered request's dialog is destroyed.
    static VornaEngine_UserAuthorizationDialog_t* Dialog()
    {
        UserAuthorizationState& state = GetAuthorizationState();
        Object* object = PPtrBase::Dereference(state.dialog);
        if (object == nullptr || !object->IsDerivedFrom(GameObject::kClassID))
            return nullptr;
        auto* behaviour = static_cast<MonoBehaviour*>(static_cast<GameObject*>(object)->QueryComponentExactClassID(114));
        return behaviour != nullptr ? reinterpret_cast<VornaEngine_UserAuthorizationDialog_t*>(behaviour->GetInstance()) : nullptr;
    }

    // The screen rectangle of entry `index` of the window's button row (the third entry of its column).
    static VornaEngine_Rect_t ButtonRect(int index)
    {
        zentu::vm::ManagedObject* found = nullptr;
        Call_System_Collections_Generic_Dictionary_2_Int32_Object_TryGetValue_TKey_TValueRef(
            Statics_VornaEngine_GUILayoutUtility()->windowLayouts, kWindowID, &found);
        auto* cache = reinterpret_cast<VornaEngine_OwnerLayout_t*>(found);
        EXPECT_NE(cache, nullptr);
        // EXPECT_NE does not leave the function, and the fatal ASSERT form cannot be used in one
        // that returns a value, so the missing layout needs its own return.
        if (cache == nullptr)
            return {};
        auto entry = [](VornaEngine_LayoutGroup_t* group, int i)
        { return Call_System_Collections_Generic_List_1_VornaEngine_LayoutEntry_get_Item_Int32(group->entries, i); };
        auto* row = reinterpret_cast<VornaEngine_LayoutGroup_t*>(entry(cache->root, 2));
        VornaEngine_Rect_t r = entry(row, index)->rect;
        const VornaEngine_Rect_t window = Dialog()->windowRect;
        // Layout rectangles count from the window's corner while clicks are in screen coordinates.
        // With the window at (128, 163), an entry at (10, 100) becomes (138, 263).
        r.m_XMin += window.m_XMin;
        r.m_YMin += window.m_YMin;
        return r;
    }
    void ClickButton(int index)
    {
        const VornaEngine_Rect_t r = ButtonRect(index);
        Click(r.m_XMin + r.m_Width / 2, r.m_YMin + r.m_Height / 2);
    }
};

TEST_F(AuthorizationWindowTest, APendingRequestOpensTheWindowAndItsButtonsAnswer)
{
    UserAuthorizationState& state = GetAuthorizationState();
    state.granted = 0;
    // Deny (0), then allow and remember (2), then allow (4): the granted rights after each.
    struct Case
    {
        int button;
        int requested;
        int granted;
    };
    // The order matters, as granted is not reset between cases: the denial leaves 0, allowing 2
    // gives 2, and allowing 1 on top of that gives 3.
    for (const Case c : {Case{0, 1, 0}, Case{2, 2, 2}, Case{4, 1, 3}})
    {
        state.requested = c.requested;
        Repaint();
        VornaEngine_UserAuthorizationDialog_t* dialog = Dialog();
        ASSERT_NE(dialog, nullptr) << "button " << c.button;
        // Centred on the 640 x 480 screen, the halves truncated.
        EXPECT_FLOAT_EQ(dialog->windowRect.m_XMin, 128);
        // Each half is truncated before subtracting: 320 - 192 = 128 across and 240 - 77 = 163
        // down. Truncating (480 - 155) / 2 = 162.5 instead would give 162.
        EXPECT_FLOAT_EQ(dialog->windowRect.m_YMin, 163);
        EXPECT_FLOAT_EQ(dialog->windowRect.m_Width, 385);
        EXPECT_FLOAT_EQ(dialog->windowRect.m_Height, 155);
        const VornaEngine_Rect_t button = ButtonRect(c.button);
        EXPECT_GT(button.m_Width, 0) << "button " << c.button;
        EXPECT_GE(button.m_YMin, 163) << "inside the window";
        EXPECT_LE(button.m_YMin + button.m_Height, 163 + 155) << "inside the window";
        ClickButton(c.button);
        EXPECT_EQ(state.requested, 0) << "button " << c.button << " answered";
        EXPECT_EQ(state.granted, c.granted) << "button " << c.button;
        Repaint();
        EXPECT_EQ(PPtrBase::Dereference(state.dialog), nullptr) << "the answered request's dialog is gone";
    }
}

TEST_F(AuthorizationWindowTest, WhileTheWindowIsOpenOtherScriptsGetNoEvents)
{
    MonoBehaviour* behaviour = AddScript(NewGameObject(), "GUIButtonPanel");
    ASSERT_NE(behaviour, nullptr);
    auto* panel = reinterpret_cast<Scripts_GUIButtonPanel_t*>(behaviour->GetInstance());
    GetAuthorizationState().requested = 1;
    // The point (20, 20) lies outside the window, which starts at (128, 163), so the zero count
    // comes from events being withheld and not from the window covering the button. The same click
    // counts once the request is withdrawn.
    Click(20, 20);
    EXPECT_EQ(panel->clicks, 0) << "the button under the dialog's turn gets nothing";
    GetAuthorizationState().requested = 0;
    Click(20, 20);
    EXPECT_EQ(panel->clicks, 1);
}

TEST_F(AuthorizationWindowTest, AScreenTooSmallDeniesAtOnce)
{
    struct Case
    {
        int width, height;
        bool denied;
    };
    // The window is 385 x 155: one pixel less in either direction denies, and an exact fit does
    // not.
    for (const Case c : {Case{384, 480, true}, Case{640, 154, true}, Case{385, 155, false}})
    {
        gScreenWidth = c.width;
        gScreenHeight = c.height;
        UserAuthorizationState& state = GetAuthorizationState();
        state.granted = 0;
        state.requested = 1;
        LogCapture capture;
        Repaint();
        EXPECT_EQ(state.requested == 0, c.denied) << c.width << " x " << c.height;
        EXPECT_EQ(state.granted, 0);
        EXPECT_EQ(capture.Contains("too small"), c.denied) << capture.Text();
        // Withdraws the request the fitting case leaves pending, then runs a pass without it, so
        // no open dialog is carried on.
        state.requested = 0;
        Repaint();
    }
}

} // namespace authorizationwindow
