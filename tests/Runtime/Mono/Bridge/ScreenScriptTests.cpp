// A script reads the application and the device through the player's and the shell's tables: the loaded
// level and the streamed-level test over the build settings, URLs and vibration recorded by the host, the
// shell's language and reachability, the screen manager's size, density and sleep time-out, the user-authorization request
// and its dialog's start, and the display list the engine rebuilds by name.
#include "Runtime/Misc/UserAuthorization.h"
#include "Runtime/Mono/Bridge/MonoScriptingBridge.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Settings/BuildSettings.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Reflection.h"
#include "tests/Runtime/Mono/Bridge/PlatformScriptFixture.h"

namespace
{

// Kept at file scope so that the lambda installed as the shell's density call can read it without
// capturing anything.
float gDeviceDPI = 0.0f;

// Adds a build with three scenes to the platform fixture and puts back the process-wide state its
// tests change: the loaded level, the authorization state and the display list.
class ScreenScriptTest : public PlatformScriptTest
{
protected:
    // The base's classes are registered first and stay registered. SetUp creates a BuildSettings
    // by its class ID, so that class has to be known by then.
    void RegisterExtraClasses() override
    {
        PlatformScriptTest::RegisterExtraClasses();
        RegisterClass_BuildSettings();
    }
    void SetUp() override
    {
        PlatformScriptTest::SetUp();
        // Created after the base set-up, which prepares the class registry that object creation
        // relies on.
        m_Build = static_cast<BuildSettings*>(
            CreateObjectOfClass(BuildSettings::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        // A scene's position is its level index: 0 is Title, 1 is Forest and 2 is Boss.
        m_Build->levels = {"Assets/Scenes/Title.scene", "Assets/Scenes/Forest.scene", "Assets/Scenes/Boss.scene"};
        SetManagerInTable(kBuildSettings, m_Build);
        // The level state is shared by the whole process, so its index is kept here and written
        // back in TearDown.
        m_SavedLevel = GetLevelLoadState().levelIndex;
    }
    void TearDown() override
    {
        GetLevelLoadState().levelIndex = m_SavedLevel;
        // The tests count on this start: 3 granted and no request pending.
        GetAuthorizationState() = UserAuthorizationState{3, 0, nullptr, 0};
        // The table entry is cleared before the object is deleted, so no lookup can find a deleted
        // manager.
        SetManagerInTable(kBuildSettings, nullptr);
        DeleteObject(m_Build);
        // The display list back to its start (one placeholder, no handlers), as the display tests rebuild it.
        VornaEngine_Display_cctor(nullptr);
        // The base goes last, because deleting the object and rebuilding the display list still
        // need what it set up.
        PlatformScriptTest::TearDown();
    }

    BuildSettings* m_Build = nullptr;
    int m_SavedLevel = -1;
};

TEST_F(ScreenScriptTest, TheLoadedLevelAndTheLevelsTheBuildLists)
{
    GetLevelLoadState().levelIndex = -1;
    EXPECT_EQ(Call_VornaEngine_Application_get_loadedLevel(), -1);
    EXPECT_EQ(Text(Call_VornaEngine_Application_get_loadedLevelName()), "") << "no level loaded yet";
    // Index 1 picks "Assets/Scenes/Forest.scene", and the name is what remains without the folders
    // and the extension.
    GetLevelLoadState().levelIndex = 1;
    EXPECT_EQ(Call_VornaEngine_Application_get_loadedLevel(), 1);
    EXPECT_EQ(Text(Call_VornaEngine_Application_get_loadedLevelName()), "Forest") << "the bare name of the build's entry";

    struct Case
    {
        const char* name;
        bool loadable;
    };
    // The whole bare name must match, in either case: "bOSS" finds Boss, while the prefix "Bos",
    // the partial path "Scenes/Boss" and the empty name find nothing.
    for (const Case& c : {Case{"Boss", true}, Case{"bOSS", true}, Case{"Title", true}, Case{"Bos", false},
                          Case{"Scenes/Boss", false}, Case{"", false}})
        EXPECT_EQ(Call_VornaEngine_Application_CanStreamedLevelBeLoaded_String(S(c.name)), c.loadable) << c.name;
    EXPECT_FALSE(Call_VornaEngine_Application_CanStreamedLevelBeLoaded_String(nullptr));
    // The level index is still 1 here, so the empty name below comes from the missing settings,
    // not from an unloaded level. The fixture keeps its own pointer and still deletes the object.
    SetManagerInTable(kBuildSettings, nullptr);
    EXPECT_FALSE(Call_VornaEngine_Application_CanStreamedLevelBeLoaded_String(S("Boss"))) << "no build settings";
    EXPECT_EQ(Text(Call_VornaEngine_Application_get_loadedLevelName()), "");
}

TEST_F(ScreenScriptTest, URLsAndVibrationAreRecordedByTheHost)
{
    Call_VornaEngine_Application_OpenURL_String(S("https://example.org/help?topic=ünïcode"));
    Call_VornaEngine_Application_OpenURL_String(S(""));
    Call_VornaEngine_Application_OpenURL_String(nullptr);
    // Three calls leave one entry, and the non-ASCII characters arrive unchanged.
    EXPECT_EQ(m_App.OpenedURLs(), (std::vector<std::string>{"https://example.org/help?topic=ünïcode"}))
        << "UTF-8 text; an empty or null URL opens nothing";
    Call_VornaEngine_Handheld_Vibrate();
    // One vibration is recorded as exactly one system sound.
    EXPECT_EQ(m_App.SystemSounds(), (std::vector<int>{4095}));
}

TEST_F(ScreenScriptTest, LanguageAndReachabilityAreTheShellsAnswers)
{
    for (int language : {0, 28, 40})
    {
        // The shell's number reaches the script unchanged.
        TestDevice::Language() = language;
        EXPECT_EQ(Call_VornaEngine_Application_get_systemLanguage(), language);
    }
    for (int reachability : {0, 1, 2})
    {
        // The answer changes between calls, so a value cached from the first would fail in the
        // second round.
        TestDevice::Reachability() = reachability;
        EXPECT_EQ(Call_VornaEngine_Application_get_internetReachability(), reachability) << "read on every call";
    }
}

TEST_F(ScreenScriptTest, TheScreenManagersSizeDensityAndSleepTimeout)
{
    ScreenManagerIPhoneState& state = GetScreenManagerIPhoneState();
    // A copy, not a reference: the state is shared and is overwritten below, and the copy restores
    // it at the end.
    const ScreenManagerIPhoneState saved = state;
    state.screenWidth = 1136;
    state.screenHeight = 640;
    gDeviceDPI = 326.0f;
    ScreenManagerShellCalls calls;
    // Width and height are read from the state above, but the density comes from this call into
    // the shell.
    calls.deviceDPI = [] { return gDeviceDPI; };
    SetScreenManagerShellCalls(calls);
    EXPECT_EQ(Call_VornaEngine_Screen_get_width(), 1136);
    EXPECT_EQ(Call_VornaEngine_Screen_get_height(), 640);
    EXPECT_EQ(Call_VornaEngine_Screen_get_dpi(), 326.0f);

    Call_VornaEngine_Screen_set_sleepTimeout_Int32(-1);
    EXPECT_TRUE(HostIsIdleTimerDisabled()) << "-1 never sleeps";
    // A positive time-out turns the idle timer back on, undoing the -1 before it.
    Call_VornaEngine_Screen_set_sleepTimeout_Int32(30);
    EXPECT_FALSE(HostIsIdleTimerDisabled());

    // Without a screen manager the screen has no size and the time-out goes nowhere.
    ReleaseScreenManager();
    // The test set a width of 1136 and a density of 326 above, so these zeros come from the
    // manager being gone.
    EXPECT_EQ(Call_VornaEngine_Screen_get_width(), 0);
    EXPECT_EQ(Call_VornaEngine_Screen_get_dpi(), 0.0f);
    Call_VornaEngine_Screen_set_sleepTimeout_Int32(-1);
    // The same -1 that disabled the timer earlier now leaves it enabled.
    EXPECT_FALSE(HostIsIdleTimerDisabled());
    // Empty calls take the test's lambda out again before the saved state goes back.
    SetScreenManagerShellCalls(ScreenManagerShellCalls{});
    state = saved;
}

TEST_F(ScreenScriptTest, AReplyEndsTheUserAuthorizationRequest)
{
    UserAuthorizationState& state = GetAuthorizationState();
    // The request is written straight into the state, so no dialog is needed to answer it.
    state.requested = 4;
    EXPECT_EQ(Call_VornaEngine_Application_get_userAuthorizationRequestMode(), 4);
    Call_VornaEngine_Application_ReplyToUserAuthorizationRequest_Boolean(false);
    EXPECT_EQ(state.granted, 3) << "a denial grants nothing";
    // A denial still ends the request: the mode returns to 0 while the granted bits stay as they
    // were.
    EXPECT_EQ(Call_VornaEngine_Application_get_userAuthorizationRequestMode(), 0);
    state.requested = 8;
    Call_VornaEngine_Application_ReplyToUserAuthorizationRequest_Boolean_Boolean(true, true);
    // Modes are bits that add up: 3 | 8 gives 11. The 4 denied earlier is not among them.
    EXPECT_EQ(state.granted, 3 | 8);
    EXPECT_EQ(state.requested, 0);
}

// A screen size and whether the dialog's start denies the request on it.
struct DialogCase
{
    int width, height;
    bool denied;
};

TEST_F(ScreenScriptTest, TheDialogDeniesOnAScreenTooSmallForItsWindow)
{
    // The helper makes a script in the fixture's namespace and assembly, but the dialog is an
    // engine class. The names are changed and the cache rebuilt so that the class is looked up
    // again in the right place.
    MonoScript* script = Script("UserAuthorizationDialog");
    script->m_Namespace = "VornaEngine";
    script->m_AssemblyName = "VornaEngine.dll";
    script->RebuildCache();
    ASSERT_NE(script->GetClass(), nullptr);
    ScreenManagerIPhoneState& state = GetScreenManagerIPhoneState();
    const ScreenManagerIPhoneState saved = state;
    // The window is 385 by 155. A width of 384 or a height of 154 is one short and denied, 385 by
    // 155 just fits, and the last case has room to spare.
    for (const DialogCase& c : {DialogCase{384, 640, true}, DialogCase{385, 154, true}, DialogCase{385, 155, false},
                                DialogCase{1136, 640, false}})
    {
        // The size has to be in place before the frame below, in which the dialog starts and
        // checks it.
        state.screenWidth = c.width;
        state.screenHeight = c.height;
        // Set again in each round, because the denial or the reply in the round before cleared it.
        GetAuthorizationState().requested = 1;
        MonoBehaviour* dialog = GetUserAuthorizationDialog();
        ASSERT_NE(dialog, nullptr);
        auto* managed = reinterpret_cast<VornaEngine_UserAuthorizationDialog_t*>(dialog->GetInstance());
        // Made anew for each size, so a message from an earlier case cannot satisfy the check.
        LogCapture log;
        Frame();
        EXPECT_EQ(log.Contains("too small"), c.denied) << c.width << "x" << c.height << ": " << log.Text();
        // A denial clears the request at once. On a screen that is large enough it stays pending
        // until someone replies.
        EXPECT_EQ(GetAuthorizationState().requested, c.denied ? 0 : 1) << c.width << "x" << c.height;
        EXPECT_EQ(GetAuthorizationState().granted, 3);
        if (!c.denied)
        {
            const VornaEngine_Rect_t& rect = managed->windowRect;
            // The halves are integer divisions. For 1136 by 640 the corner is 568 - 192 = 376 and
            // 320 - 77 = 243; for 385 by 155 it is 192 - 192 = 0 and 77 - 77 = 0, so the window
            // fills the screen.
            EXPECT_EQ(rect.m_XMin, static_cast<float>(c.width / 2 - 192));
            EXPECT_EQ(rect.m_YMin, static_cast<float>(c.height / 2 - 77));
            EXPECT_EQ(rect.m_Width, 385.0f);
            EXPECT_EQ(rect.m_Height, 155.0f);
        }
        // Ends the request where the screen was large enough. After it no dialog is left in either
        // case, and the next round starts with a new one.
        ReplyToUserAuthorizationRequest(false, false);
        EXPECT_EQ(GetUserAuthorizationDialog(), nullptr);
    }
    state = saved;
}

TEST_F(ScreenScriptTest, TheDisplayListStartsWithAPlaceholderAndIsRebuiltByName)
{
    using Display = VornaEngine_Display_t;
    VornaEngine_Display_StaticFields* statics = Statics_VornaEngine_Display();
    Display* placeholder = Call_VornaEngine_Display_get_main();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->nativeDisplay, 0) << "before the engine rebuilt the list";
    EXPECT_EQ(Length(statics->displays), 1);
    EXPECT_EQ(At<Display>(statics->displays, 0), placeholder);
    // The placeholder's zero handle names no display.
    EXPECT_EQ(Call_VornaEngine_Display_get_systemWidth(placeholder), 0);
    EXPECT_EQ(Call_VornaEngine_Display_get_renderingHeight(placeholder), 0);

    auto* listenerType = reinterpret_cast<System_Type_t*>(zentu::vm::ZentuReflectionGetTypeObject(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Scripts_DisplayListener)->byvalType));
    auto* delegateType = reinterpret_cast<System_Type_t*>(zentu::vm::ZentuReflectionGetTypeObject(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Display_DisplaysUpdatedDelegate)->byvalType));
    // The delegate is built through reflection: the method is looked up by name and bound without
    // a target object.
    auto* handler = reinterpret_cast<VornaEngine_Display_DisplaysUpdatedDelegate_t*>(
        Call_System_Delegate_CreateDelegate_System_Type_Object_System_Reflection_MethodInfo(
            delegateType, nullptr,
            Call_System_Type_GetMethod_String_System_Reflection_BindingFlags(listenerType, S("Updated"), 8 | 16)));
    ASSERT_NE(handler, nullptr);

    Call_VornaEngine_Display_FireDisplaysUpdated();
    EXPECT_EQ(TakeCalls(), Calls{}) << "no handler yet";
    Call_VornaEngine_Display_add_onDisplaysUpdated_VornaEngine_Display_DisplaysUpdatedDelegate(handler);
    // Adding the same handler twice keeps both, so one firing calls it twice.
    Call_VornaEngine_Display_add_onDisplaysUpdated_VornaEngine_Display_DisplaysUpdatedDelegate(handler);

    zentu::vm::ManagedArray* handles = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_IntPtr), 2);
    *static_cast<intptr_t*>(zentu::vm::ZentuArrayGetElementAddress(handles, sizeof(intptr_t), 0)) = 0x1000;
    *static_cast<intptr_t*>(zentu::vm::ZentuArrayGetElementAddress(handles, sizeof(intptr_t), 1)) = 0x2000;
    // Rebuilding replaces the display objects and keeps the handlers. It does not call them
    // itself: the two records below come from the firing that follows.
    Call_VornaEngine_Display_RecreateDisplayList_IntPtrArray(handles);
    Call_VornaEngine_Display_FireDisplaysUpdated();
    EXPECT_EQ(TakeCalls(), (Calls{"displays updated", "displays updated"})) << "each added handler once";
    ASSERT_EQ(Length(statics->displays), 2);
    EXPECT_EQ(At<Display>(statics->displays, 0)->nativeDisplay, 0x1000);
    EXPECT_EQ(At<Display>(statics->displays, 1)->nativeDisplay, 0x2000);
    EXPECT_EQ(Call_VornaEngine_Display_get_main(), At<Display>(statics->displays, 0)) << "the first handle's display";
    // A display with a handle gets the platform's size, where the placeholder got 0.
    EXPECT_EQ(Call_VornaEngine_Display_get_systemWidth(At<Display>(statics->displays, 1)), 800);
    EXPECT_EQ(Call_VornaEngine_Display_get_renderingHeight(At<Display>(statics->displays, 1)), 480);

    // Each removal takes off one of the two additions, so the calls per firing go from two to one
    // to none.
    Call_VornaEngine_Display_remove_onDisplaysUpdated_VornaEngine_Display_DisplaysUpdatedDelegate(handler);
    Call_VornaEngine_Display_FireDisplaysUpdated();
    EXPECT_EQ(TakeCalls(), Calls{"displays updated"});
    Call_VornaEngine_Display_remove_onDisplaysUpdated_VornaEngine_Display_DisplaysUpdatedDelegate(handler);
    Call_VornaEngine_Display_FireDisplaysUpdated();
    EXPECT_EQ(TakeCalls(), Calls{});

    // An empty list is stored, then taking its first display fails.
    zentu::vm::ManagedArray* none = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_IntPtr), 0);
    // Searching backwards from position 0 finds a match only at the very start, so this compares
    // the exception's type and leaves its message open.
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Display_RecreateDisplayList_IntPtrArray(none); }).rfind(
                  "IndexOutOfRangeException", 0),
              0u);
    // The length is 0 and no longer 2, so the new list was stored before the exception. TearDown
    // brings the placeholder back.
    EXPECT_EQ(Length(statics->displays), 0);
}

} // namespace

namespace
{

// The main display's colour and depth buffers are its own surfaces: no render texture id, the shell's
// surface pointers; the placeholder display has none.
TEST_F(ScreenScriptTest, TheMainDisplaysBuffersAreTheShellsSurfaces)
{
    using Display = VornaEngine_Display_t;
    zentu::vm::ManagedArray* handles = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_IntPtr), 1);
    *static_cast<intptr_t*>(zentu::vm::ZentuArrayGetElementAddress(handles, sizeof(intptr_t), 0)) = 0x4000;
    Call_VornaEngine_Display_RecreateDisplayList_IntPtrArray(handles);
    Display* main = Call_VornaEngine_Display_get_main();
    const VornaEngine_RenderBuffer_t color = Call_VornaEngine_Display_get_colorBuffer(main);
    const VornaEngine_RenderBuffer_t depth = Call_VornaEngine_Display_get_depthBuffer(main);
    // The pointers follow from the handle: the test's shell answers 0x4000 + 0x10 for colour and
    // 0x4000 + 0x20 for depth.
    EXPECT_EQ(color.m_BufferPtr, 0x4010);
    EXPECT_EQ(depth.m_BufferPtr, 0x4020);
    EXPECT_EQ(color.m_RenderTextureInstanceID, 0);
    EXPECT_EQ(depth.m_RenderTextureInstanceID, 0);

    // A display made directly has no handle and is not in the list, so there are no surfaces to
    // ask for.
    Display* placeholder = New_VornaEngine_Display();
    EXPECT_EQ(Call_VornaEngine_Display_get_colorBuffer(placeholder).m_BufferPtr, 0);
    EXPECT_EQ(Call_VornaEngine_Display_get_depthBuffer(placeholder).m_BufferPtr, 0);
}

} // namespace

// The engine rebuilds the script display list through the scripting manager's cached method, with the screens
// available to it in order.
TEST_F(ScreenScriptTest, TheEngineRebuildsTheScriptDisplayListWithTheAvailableScreens)
{
    VornaEngine_Display_StaticFields* statics = Statics_VornaEngine_Display();
    // Holds only if earlier tests put the list back, which the fixture's TearDown does.
    ASSERT_EQ(Length(statics->displays), 1) << "the placeholder";
    ScriptingManager* manager = GetScriptingManagerPtr();
    ASSERT_NE(manager, nullptr);
    // Checked first, so that a method missing from the cache fails here and not as an unchanged
    // list further down.
    ASSERT_FALSE(manager->GetCommonClasses().recreateDisplayList.IsNull());
    // The values only serve as recognisable handles; the test never reads through them.
    void* screens[] = {reinterpret_cast<void*>(0x3000), reinterpret_cast<void*>(0x4000),
                       reinterpret_cast<void*>(0x5000)};
    RecreateScriptDisplayList(screens, 3);

    using Display = VornaEngine_Display_t;
    // A fatal check, because the lines below read three elements and must not run on a shorter
    // list.
    ASSERT_EQ(Length(statics->displays), 3);
    EXPECT_EQ(At<Display>(statics->displays, 0)->nativeDisplay, 0x3000);
    EXPECT_EQ(At<Display>(statics->displays, 1)->nativeDisplay, 0x4000);
    EXPECT_EQ(At<Display>(statics->displays, 2)->nativeDisplay, 0x5000);
    // The main display is now the first screen passed in, no longer the placeholder.
    EXPECT_EQ(Call_VornaEngine_Display_get_main(), At<Display>(statics->displays, 0));
}
