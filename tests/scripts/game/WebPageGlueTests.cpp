// The in-app web page glue: the full view added once with its insets and handlers, the loading indicator,
// a loaded page shown with the music muted, a failed load reported in the notice popup and leaving no view,
// the should-close question, and the simple view with its margins, address and message callback.
#include "GameScriptFixture.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Reflection.h"
#include "tests/support/LogCapture.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Reflection.h"

namespace
{

using game_test::RaisedClass;
using game_test::S;
using game_test::Utf8;
using Texts = std::vector<std::string>;

// Each test drives the glue through its generated entry points and then compares three things: the
// view's own fields, the glue's FullView or SimpleView, and the messages gathered by two logging
// scripts. SetUp builds the named scene objects and empties the logs, so a test sees only what it
// caused. A full page load takes two steps: Open starts it and the next Frame delivers its result,
// so checks before and after Frame see different states.
class WebPageGlueTest : public GameScriptTest
{
protected:
    void SetUp() override
    {
        GameScriptTest::SetUp();
        // HostLoadsPages is static and outlives a test, so it is reset here and in TearDown. While
        // it is false a load fails, and a test that needs a loaded page must set it before calling
        // Open.
        Statics_Game_InAppWebView()->HostLoadsPages = false;
        GameObject& root = NewGameObject();
        root.SetName("PopupRoot");
        m_Indicator = &NewGameObject(false);
        m_Indicator->SetName("LoadingIndicator");
        m_Indicator->GetTransform().SetParent(&root.GetTransform());
        GameObject& sound = NewGameObject();
        sound.SetName("SoundManager");
        AddScript(sound, "ServiceMessageLog");
        GameObject& popup = NewGameObject();
        popup.SetName("PopupController");
        AddScript(popup, "PopupLog");
        m_Holder = &NewGameObject();
        m_Holder->SetName("WebPages");
        // The cast is unchecked, so the script name passed to AddScript has to match the type it
        // is cast to.
        m_Glue = reinterpret_cast<Game_WebPageGlue_t*>(AddScript(*m_Holder, "WebPageGlue")->GetInstance());
        // One frame runs before the logs are emptied, so messages sent while the scripts start are
        // not counted as a test's own.
        Frame();
        Sent();
    }
    void TearDown() override
    {
        Statics_Game_InAppWebView()->HostLoadsPages = false;
        // Opening the simple view creates this object itself, so it is removed by name in case a
        // test ends before closing it.
        game_test::DestroyNamedObject("SimpleWebPage");
        GameScriptTest::TearDown();
    }
    // Returns the messages logged since the last call and clears both logs, so every call also
    // sets a new starting point. Service messages come before popup messages whatever order they
    // were sent in.
    static Texts Sent()
    {
        Texts texts;
        for (System_Collections_ArrayList_t* list : {Statics_Game_ServiceMessageLog()->entries, Statics_Game_PopupLog()->entries})
        {
            const int32_t count = Call_System_Collections_ArrayList_get_Count(list);
            for (int32_t i = 0; i < count; ++i)
                texts.push_back(Utf8(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(list, i))));
            CallVirtual_System_Collections_ArrayList_Clear(list);
        }
        return texts;
    }
    // Asks the holder for the component itself instead of trusting the glue's FullView, so the
    // tests can tell a removed view from a merely forgotten one. The result is null when no view
    // is attached.
    Game_InAppWebView_t* ViewOnHolder()
    {
        return IsInst_Game_InAppWebView(reinterpret_cast<zentu::vm::ManagedObject*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            reinterpret_cast<VornaEngine_GameObject_t*>(GetOrCreateManagedWrapper(m_Holder)),
            TypeObjectOf(zentu::gen::kType_Game_InAppWebView))));
    }
    static System_Type_t* TypeObjectOf(int32_t typeIndex)
    {
        return reinterpret_cast<System_Type_t*>(
            zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuTypeFromIndex(typeIndex)->byvalType));
    }
    void Open(const char* url, bool insets) { Call_Game_WebPageGlue_Open_String_Boolean(m_Glue, S(url), insets); }

    GameObject* m_Indicator = nullptr;
    GameObject* m_Holder = nullptr;
    Game_WebPageGlue_t* m_Glue = nullptr;
};

TEST_F(WebPageGlueTest, ALoadedPageShowsWithItsToolBarAndMutesTheMusic)
{
    Statics_Game_InAppWebView()->HostLoadsPages = true;
    Open("https://vorna.example/news", true);
    Game_InAppWebView_t* view = ViewOnHolder();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(m_Glue->FullView, view);
    EXPECT_EQ(Utf8(view->Url), "https://vorna.example/news");
    // The order here is top, left, bottom, right, so the view is inset by 50 above and below and
    // by 150 at each side.
    EXPECT_EQ((std::vector<int>{view->InsetTop, view->InsetLeft, view->InsetBottom, view->InsetRight}),
              (std::vector<int>{50, 150, 50, 150}));
    // No frame has passed since Open, so the load is still pending: the indicator is up and the
    // view stays hidden until Frame.
    EXPECT_TRUE(m_Indicator->IsActive());
    EXPECT_FALSE(view->Visible);
    Frame();
    EXPECT_FALSE(m_Indicator->IsActive());
    EXPECT_TRUE(view->Visible);
    EXPECT_TRUE(view->ToolBarVisible);
    EXPECT_EQ(Sent(), Texts{"SoundManager>SetMusicMute:True"});

    // A second page reuses the view and loads into it.
    Open("https://vorna.example/help", false);
    EXPECT_EQ(ViewOnHolder(), view);
    EXPECT_EQ(view->LoadCount, 2);
    EXPECT_EQ(Utf8(view->Url), "https://vorna.example/help");
    Frame();

    // The close button: a question about another view is refused and changes nothing.
    GameObject& other = NewGameObject();
    auto* stranger = reinterpret_cast<Game_InAppWebView_t*>(AddScript(other, "InAppWebView")->GetInstance());
    EXPECT_FALSE(Call_Game_WebPageGlue_OnShouldClose_Game_InAppWebView(m_Glue, stranger));
    EXPECT_EQ(m_Glue->FullView, view);
    // Discards whatever the second load logged, so the later comparison holds only the message
    // from closing.
    Sent();
    // The request reaches the glue's should-close handler, which accepts its own view. The checks
    // that follow run without a Frame, so the view must be gone and the music restored by the time
    // this call returns.
    EXPECT_TRUE(Call_Game_InAppWebView_RequestClose(view));
    EXPECT_EQ(m_Glue->FullView, nullptr);
    EXPECT_EQ(ViewOnHolder(), nullptr);
    EXPECT_EQ(Sent(), Texts{"SoundManager>SetMusicMute:False"});
}

TEST_F(WebPageGlueTest, InsetsAreSetOnlyWhenTheViewIsAdded)
{
    Statics_Game_InAppWebView()->HostLoadsPages = true;
    Open("https://vorna.example/a", false);
    // Asking for insets on the second Open has no effect because the view already exists: all four
    // stay 0 from the first call.
    Open("https://vorna.example/b", true);
    Game_InAppWebView_t* view = ViewOnHolder();
    EXPECT_EQ((std::vector<int>{view->InsetTop, view->InsetLeft, view->InsetBottom, view->InsetRight}),
              (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(WebPageGlueTest, AFailedLoadIsReportedAndLeavesNoView)
{
    Open("https://vorna.example/offline", true);
    // The pointer is taken before Frame because the failure removes the component, after which
    // ViewOnHolder can no longer find it. The instance is still read below to check that its
    // native side was destroyed and its handlers detached.
    Game_InAppWebView_t* failed = ViewOnHolder();
    Frame();
    EXPECT_FALSE(m_Indicator->IsActive());
    EXPECT_EQ(Sent(), (Texts{"SoundManager>SetMusicMute:False",
                             "ShowPopupText:The page could not be loaded: The in-app web view is not available on this device."}));
    EXPECT_TRUE(failed->NativeDestroyed);
    EXPECT_EQ(m_Glue->FullView, nullptr);
    EXPECT_EQ(ViewOnHolder(), nullptr);
    EXPECT_EQ(failed->LoadComplete, nullptr);
    EXPECT_EQ(failed->ShouldClose, nullptr);

    // The next page gets a fresh view with the handlers attached again.
    Statics_Game_InAppWebView()->HostLoadsPages = true;
    Open("https://vorna.example/online", false);
    Game_InAppWebView_t* fresh = ViewOnHolder();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, failed);
    // A count of 1 shows that the failed view's load was not carried over to the new one.
    EXPECT_EQ(fresh->LoadCount, 1);
    Frame();
    EXPECT_TRUE(fresh->Visible);
    EXPECT_EQ(Sent(), Texts{"SoundManager>SetMusicMute:True"});
}

TEST_F(WebPageGlueTest, MissingObjectsStopWithTheNullReferenceError)
{
    // Immediate destruction matters here: the object must already be gone when Open runs, with no
    // frame in between.
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_GameObject_Find_String(S("PopupRoot")));
    EXPECT_EQ(RaisedClass([&] { Open("https://vorna.example", false); }), "NullReferenceException");
}

TEST_F(WebPageGlueTest, TheSimpleViewOpensWithMarginsAndPassesMessagesToTheLog)
{
    Call_Game_WebPageGlue_OpenSimple_String(m_Glue, S("faq.html"));
    Game_SimpleWebView_t* view = m_Glue->SimpleView;
    ASSERT_NE(view, nullptr);
    EXPECT_NE(Call_VornaEngine_GameObject_Find_String(S("SimpleWebPage")), nullptr);
    EXPECT_EQ(Utf8(view->Url), "https://vorna.example/pages/faq.html");
    // The order is left, top, right, bottom, unlike the full view's insets above.
    EXPECT_EQ((std::vector<int>{view->MarginLeft, view->MarginTop, view->MarginRight, view->MarginBottom}),
              (std::vector<int>{50, 50, 50, 50}));
    EXPECT_TRUE(view->Visible);
    {
        LogCapture log;
        Call_Game_SimpleWebView_DeliverMessage_String(view, S("closed by the page"));
        EXPECT_TRUE(log.Contains("Web page message: closed by the page")) << log.Text();
    }
    // The message callback is made once and shared.
    auto* callback = view->MessageCallback;
    // Opened again without closing first, so the pointer comparison covers two openings in a row.
    Call_Game_WebPageGlue_OpenSimple_String(m_Glue, S("other.html"));
    EXPECT_EQ(m_Glue->SimpleView->MessageCallback, callback);
    Call_Game_WebPageGlue_CloseSimple(m_Glue);
    // The removal is checked a frame after closing. The engine's conversion is used because it
    // gives false for a destroyed object even if the field still holds a reference.
    Frame();
    EXPECT_FALSE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(m_Glue->SimpleView));
}

} // namespace
