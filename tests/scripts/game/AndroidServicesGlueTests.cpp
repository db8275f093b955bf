// The Android services glue over the plugin's script side: its handlers taken off the services' events
// (and nothing else), the player handed to the Game Center link, the scope list's dialog text, the
// connection's state machine, the forwarded calls and the log lines of the action results, exactly.
#include "GameScriptFixture.h"
#include "tests/support/LogCapture.h"

namespace
{

using game_test::S;
using game_test::Utf8;
using Strings = std::vector<std::string>;

// Holds two glue instances, each on a game object of its own, over state that outlives a single
// call: the two Android services and the AndroidSide record of calls, log lines and the last
// dialog. The services are forgotten and the record cleared before and after each test, so a test
// starts without services and creates the ones it needs.
class AndroidServicesGlueTest : public GameScriptTest
{
protected:
    void SetUp() override
    {
        EmptySave::Use();
        GameScriptTest::SetUp();
        Call_Game_SaveSetup_FillCheckTable();
        Call_Game_AndroidPlayConnection_Forget();
        Call_Game_AndroidPlayerService_Forget();
        Call_Game_AndroidSide_Clear();
        GameObject& holder = NewGameObject();
        holder.SetName("AndroidGlue");
        m_Glue = reinterpret_cast<Game_AndroidServicesGlue_t*>(AddScript(holder, "AndroidServicesGlue")->GetInstance());
        GameObject& other = NewGameObject();
        m_Other = reinterpret_cast<Game_AndroidServicesGlue_t*>(AddScript(other, "AndroidServicesGlue")->GetInstance());
        Frame();
    }
    void TearDown() override
    {
        Call_Game_AndroidPlayConnection_Forget();
        Call_Game_AndroidPlayerService_Forget();
        Call_Game_AndroidSide_Clear();
        GameScriptTest::TearDown();
    }
    // Copies a script-side list into native strings so that whole lists compare with one
    // EXPECT_EQ, order and count included. Each element must be a managed string, since the cast
    // does not check it; an empty list gives an empty vector.
    static Strings Texts(System_Collections_ArrayList_t* list)
    {
        Strings texts;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(list); ++i)
            texts.push_back(Utf8(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(list, i))));
        return texts;
    }
    static Strings Calls() { return Texts(Statics_Game_AndroidSide()->calls); }
    static Strings LogLines() { return Texts(Statics_Game_AndroidSide()->logLines); }
    // Turns a method token into the native-int method pointer that the handlers' (object, pointer)
    // constructors take.
    static intptr_t Method(uint32_t token) { return reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token)); }
    // Makes a new handler on every call. The glue never receives that object, so its removal has
    // to match on target and method and not on identity.
    static Game_AndroidEventHandler_t* Connected(Game_AndroidServicesGlue_t* glue)
    {
        return New_Game_AndroidEventHandler_Object_IntPtr(reinterpret_cast<zentu::vm::ManagedObject*>(glue),
                                                          Method(zentu::gen::kToken_Game_AndroidServicesGlue_OnPlayerConnected));
    }
    // The counterpart for events that carry a result; one method serves ConnectionResultReceived,
    // PlayerLoaded and ActionCompleted.
    static Game_AndroidActionHandler_t* Action(Game_AndroidServicesGlue_t* glue)
    {
        return New_Game_AndroidActionHandler_Object_IntPtr(
            reinterpret_cast<zentu::vm::ManagedObject*>(glue),
            Method(zentu::gen::kToken_Game_AndroidServicesGlue_OnActionResult_Game_AndroidActionResult));
    }
    static zentu::vm::ManagedArray* Scopes(std::initializer_list<const char*> scopes)
    {
        zentu::vm::ManagedArray* array =
            zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String), scopes.size());
        int32_t i = 0;
        // The elements are references, so each slot is one pointer wide and takes the string
        // directly. An empty list skips the loop and leaves an array of length 0.
        for (const char* scope : scopes)
            static_cast<zentu::vm::ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), i++))[0] = S(scope);
        return array;
    }
    // The player's id is fixed at P:1; only the name varies, as the log lines show the name and
    // never the id.
    static Game_AndroidActionResult_t* Result(bool success, const char* message, const char* name, int32_t data)
    {
        return New_Game_AndroidActionResult_Boolean_String_Game_AndroidPlayer_Int32(success, S(message),
                                                                                      New_Game_AndroidPlayer_String_String(S("P:1"), S(name)), data);
    }

    Game_AndroidServicesGlue_t* m_Glue = nullptr;
    Game_AndroidServicesGlue_t* m_Other = nullptr;
};

TEST_F(AndroidServicesGlueTest, RemoveHandlersTakesOnlyItsOwnHandlersOffTheFourEvents)
{
    // Without the services nothing is there to remove from.
    Call_Game_AndroidServicesGlue_RemoveHandlers(m_Glue);
    Game_AndroidPlayConnection_t* connection = Call_Game_AndroidPlayConnection_Create();
    Game_AndroidPlayerService_t* players = Call_Game_AndroidPlayerService_Create();
    players->currentPlayer = New_Game_AndroidPlayer_String_String(S("P:1"), S("Ada"));
    // Every event ends up with two handlers that share a method and differ only in their target,
    // so a removal that went by the method alone would take both.
    for (Game_AndroidServicesGlue_t* glue : {m_Glue, m_Other})
    {
        Call_Game_AndroidPlayConnection_add_Connected_Game_AndroidEventHandler(connection, Connected(glue));
        Call_Game_AndroidPlayConnection_add_ConnectionResultReceived_Game_AndroidActionHandler(connection, Action(glue));
        Call_Game_AndroidPlayerService_add_PlayerLoaded_Game_AndroidActionHandler(players, Action(glue));
        Call_Game_AndroidPlayerService_add_ActionCompleted_Game_AndroidActionHandler(players, Action(glue));
    }
    Call_Game_AndroidServicesGlue_RemoveHandlers(m_Glue);
    // The other glue's handlers stay, once each: a result reaches it alone.
    for (auto* chain : {reinterpret_cast<Game_AndroidActionHandler_t*>(connection->m_ConnectionResult), players->m_PlayerLoaded,
                        players->m_ActionCompleted})
    {
        ASSERT_NE(chain, nullptr);
        // The record is emptied for each chain so that exactly one line is expected: a handler of
        // m_Glue still in the chain would log the same line a second time.
        Call_Game_AndroidSide_Clear();
        CallVirtual_Game_AndroidActionHandler_Invoke_Game_AndroidActionResult(chain, Result(false, "x", "Ada", 0));
        EXPECT_EQ(LogLines(), Strings{"Action failed: x"});
    }
    // Removing again (nothing of this glue left) changes nothing; the other glue's removal empties them.
    Call_Game_AndroidServicesGlue_RemoveHandlers(m_Glue);
    // The Connected event takes a handler without a result, so the loop above leaves it out; here
    // it is only checked to hold something after m_Glue's removals.
    EXPECT_NE(connection->m_Connected, nullptr);
    Call_Game_AndroidServicesGlue_RemoveHandlers(m_Other);
    // Taking the last handler off an event leaves null, not an empty handler, so null proves that
    // nothing remains.
    EXPECT_EQ(connection->m_Connected, nullptr);
    EXPECT_EQ(connection->m_ConnectionResult, nullptr);
    EXPECT_EQ(players->m_PlayerLoaded, nullptr);
    EXPECT_EQ(players->m_ActionCompleted, nullptr);
}

TEST_F(AndroidServicesGlueTest, TheConnectedPlayerGoesToTheGameCenterLinkWithItsDefaultsForEmptyTexts)
{
    Game_AndroidPlayerService_t* players = Call_Game_AndroidPlayerService_Create();
    players->currentPlayer = New_Game_AndroidPlayer_String_String(S("A:77"), S("Ada"));
    Call_Game_AndroidServicesGlue_OnPlayerConnected(m_Glue);
    EXPECT_EQ(Utf8(Call_Game_GameCenterLink_get_PlayerId()), "A:77");
    EXPECT_EQ(Utf8(Call_Game_GameCenterLink_get_PlayerName()), "Ada");
    // The link holds A:77 and Ada at this point, so the defaults below show that empty texts
    // replace the earlier values instead of leaving them in place.
    players->currentPlayer = New_Game_AndroidPlayer_String_String(S(""), S(""));
    Call_Game_AndroidServicesGlue_OnPlayerConnected(m_Glue);
    EXPECT_EQ(Utf8(Call_Game_GameCenterLink_get_PlayerId()), "gc.NoPlayer");
    EXPECT_EQ(Utf8(Call_Game_GameCenterLink_get_PlayerName()), "Player");
    // Without a player service: the null-reference error.
    Call_Game_AndroidPlayerService_Forget();
    // The same glue has just succeeded twice, so the error also shows that it looks the service up
    // on each call and keeps none from before.
    EXPECT_EQ(game_test::RaisedClass([this] { Call_Game_AndroidServicesGlue_OnPlayerConnected(m_Glue); }), "NullReferenceException");
}

TEST_F(AndroidServicesGlueTest, TheListDialogShowsEveryScopeWithItsSeparatorAndListensForItsEnd)
{
    Game_AndroidPlayerService_t* players = Call_Game_AndroidPlayerService_Create();
    players->scopes = Scopes({"games", "drive.appdata"});
    Call_Game_AndroidServicesGlue_ShowListDialog(m_Glue);
    Game_AndroidDialog_t* dialog = Statics_Game_AndroidSide()->lastDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Utf8(dialog->title), "Google Play");
    // Each scope is followed by "; ", the last one too, so two scopes end in a separator and no
    // scopes leave the bare "Scopes: ".
    EXPECT_EQ(Utf8(dialog->message), "Scopes: games; drive.appdata; ");
    EXPECT_EQ(Utf8(dialog->yesText), "OK");
    EXPECT_EQ(Utf8(dialog->noText), "Cancel");
    ASSERT_NE(dialog->m_Completed, nullptr);
    // Its answer is read and changes nothing.
    Call_Game_AndroidDialog_Deliver_Game_AndroidDialogResult(dialog, New_Game_AndroidDialogResult_Int32(1));
    // The single entry comes from showing the dialog; delivering the answer adds none.
    EXPECT_EQ(Calls(), Strings{"dialog:Google Play"});
    players->scopes = Scopes({});
    Call_Game_AndroidServicesGlue_ShowListDialog(m_Glue);
    // The last dialog is read afresh because `dialog` was taken before the second call.
    EXPECT_EQ(Utf8(Statics_Game_AndroidSide()->lastDialog->message), "Scopes: ");
}

TEST_F(AndroidServicesGlueTest, ConnectAsksOnlyFromAStateNeitherConnectedNorConnecting)
{
    Game_AndroidPlayConnection_t* connection = Call_Game_AndroidPlayConnection_Create();
    Call_Game_AndroidPlayerService_Create()->scopes = Scopes({"games", "plus"});
    struct Case
    {
        int before;
        // The argument given to Connect, separate from the connection's own state.
        bool connected;
        int after;
        Strings calls;
    };
    // From states 0 and 1 a call asks once, with the scopes joined by commas, and leaves state 2.
    // States 2 and 3 stay as they are and ask nothing. The last row starts from 0 like the first,
    // so the flag alone is what stops it.
    const Case cases[] = {
        {0, false, 2, {"connect:games,plus"}},
        {1, false, 2, {"connect:games,plus"}},
        {2, false, 2, {}},
        {3, false, 3, {}},
        {0, true, 0, {}},
    };
    for (const Case& c : cases)
    {
        // One connection serves all the rows, so the calls of the row before must go and the state
        // is set by hand.
        Call_Game_AndroidSide_Clear();
        connection->state = c.before;
        Call_Game_AndroidServicesGlue_Connect_Boolean(m_Glue, c.connected);
        EXPECT_EQ(connection->state, c.after) << c.before << " " << c.connected;
        EXPECT_EQ(Calls(), c.calls) << c.before << " " << c.connected;
    }
}

TEST_F(AndroidServicesGlueTest, TheForwardedCallsAndTheActionResultsLogLines)
{
    Call_Game_AndroidPlayerService_Create();
    Call_Game_AndroidServicesGlue_CallServiceA(m_Glue);
    Call_Game_AndroidServicesGlue_CallServiceB(m_Glue);
    Call_Game_AndroidServicesGlue_OnIdle(m_Glue);
    // Three calls give two entries: OnIdle adds nothing to the record.
    EXPECT_EQ(Calls(), (Strings{"serviceA", "action:leaderboards"}));
    EXPECT_EQ(Utf8(m_Glue->note), "android-services-glue");

    LogCapture log;
    // The negative number checks that the sign reaches the text.
    Call_Game_AndroidServicesGlue_OnActionResult_Game_AndroidActionResult(m_Glue, Result(true, "saved", "Ada", -42));
    // Ada and 5 are passed here as well, but a failure's line carries only the message.
    Call_Game_AndroidServicesGlue_OnActionResult_Game_AndroidActionResult(m_Glue, Result(false, "no network", "Ada", 5));
    EXPECT_EQ(LogLines(), (Strings{"Action done: saved for Ada, data -42", "Action failed: no network"}));
    // The list above proves the order and the wording; the captured log proves that each line is
    // also written there, once.
    EXPECT_EQ(log.Count("Action done: saved for Ada, data -42"), 1);
    EXPECT_EQ(log.Count("Action failed: no network"), 1);
}

} // namespace
