// The web client's list, post and reward-code operations against the game's own service: the top list's
// slots revealed 0.8 s apart in the order worked out by hand, the gallery's pages with their downloaded
// pictures, the refresh gate, the entry post's form field by field, and reward codes with their enciphered
// replies granted once; damaged, mistyped and timed-out replies end the operations; the share results reach
// the menu through the bridge's two post events.
#include "OnlineMenuFixture.h"
#include "Runtime/Textures/Texture2D.h"
#include "scripts/game/services/ScriptText.h"
#include "tests/support/LoggedErrors.h"

namespace online_list_tests
{

using game_test::S;
using game_test::Utf8;

// The player id "G:12 34&é" as the engine escapes it (UTF-8, lowercase hex, space as '+').
constexpr const char* kEscapedPlayerId = "G%3a12+34%26%c3%a9";

// A form value as the service's log shows it, with one more round of URL decoding undone here: '+' is a
// space and "%xx" a byte.
std::string Unescaped(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '+')
            plain += ' ';
        else if (text[i] == '%' && i + 2 < text.size())
        {
            plain += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            plain += text[i];
    }
    return plain;
}

class OnlineListTest : public OnlineMenuTest
{
protected:
    void SetUp() override
    {
        OnlineMenuTest::SetUp();
        GameObject* page = FindNamed("Page");
        for (const char* label : {"Name", "Score"})
            AddScript(Named(label, page), "UILabel");
        AddScript(Named("Picture", page, false), "TextureWidget");
        AddScript(Named("Tag", page), "EntryTag");
    }
    std::string SlotText(const char* prefix, int slot)
    {
        zentu::vm::ManagedArray* labels = std::string(prefix) == "A" ? m_Controller->slotLabelsA : m_Controller->slotLabelsB;
        return Utf8(Call_Game_UILabel_get_text(ElementsOf<Game_UILabel_t*>(labels)[slot]));
    }
    bool MarkShown(int slot) const
    {
        return Call_VornaEngine_GameObject_get_activeSelf(ElementsOf<VornaEngine_GameObject_t*>(m_Controller->slotMarksB)[slot]);
    }
    std::string TagOf(int slot) const
    {
        auto* mark = ElementsOf<VornaEngine_GameObject_t*>(m_Controller->slotMarksB)[slot];
        auto* tag = reinterpret_cast<Game_EntryTag_t*>(
            Call_VornaEngine_GameObject_GetComponent_System_Type(mark, game::TypeObjectOf(zentu::gen::kType_Game_EntryTag)));
        return Utf8(tag->entryId);
    }
    template <typename T>
    static T* ElementsOf(zentu::vm::ManagedArray* array)
    {
        return static_cast<T*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(T), 0));
    }
    const std::string& LastRequest() { return m_Server->Requests().back(); }
    // The label of the form's input field A (0) or B (1).
    Game_UILabel_t* FormLabel(int which)
    {
        GameObject* input = nullptr;
        for (GameObject* object : m_Named)
            if (std::string(object->GetName()) == (which == 0 ? "InputA" : "InputB"))
                input = object;
        VornaEngine_Transform_t* label = Call_VornaEngine_Transform_Find_String(
            Call_VornaEngine_GameObject_get_transform(Wrap<VornaEngine_GameObject_t>(input)), S("Label"));
        return reinterpret_cast<Game_UILabel_t*>(Call_VornaEngine_Component_GetComponent_System_Type(
            reinterpret_cast<VornaEngine_Component_t*>(label), game::TypeObjectOf(zentu::gen::kType_Game_UILabel)));
    }
    void SetFormText(int which, const char* text) { Call_Game_UILabel_set_text_String(FormLabel(which), S(text)); }
    std::string FormText(int which) { return Utf8(Call_Game_UILabel_get_text(FormLabel(which))); }
    static std::string Entries(int n)
    {
        std::string list;
        for (int i = 0; i < n; ++i)
            list += std::string(i ? "," : "") + "{\"name\":\"p" + std::to_string(i) + "\",\"score\":" + std::to_string(100 - i) +
                    ",\"id\":\"e" + std::to_string(i) + "\"}";
        return "[" + list + "]";
    }
};

} // namespace online_list_tests

using namespace online_list_tests;

// Entry k of m = min(count, 3) goes to slot m-1-k, k = 0 first, 0.8 s (40 frames of 20 ms) apart; slot 0
// takes entry 0's texts before the count is read. The request names the set's service and first list key.
TEST_F(OnlineListTest, TheTopListRevealsItsEntriesIntoSlotsInTurn)
{
    struct Case
    {
        int listed;
        int count;
        std::vector<int> slotOfEntry; // by entry k, its slot; -1 for none
    };
    const Case cases[] = {{3, 1, {0, -1, -1}}, {3, 2, {1, 0, -1}}, {5, 5, {2, 1, 0}}, {2, 0, {-1, -1}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("count " + std::to_string(c.count));
        ASSERT_TRUE(m_Server->Command("list top-en {\"list\":" + Entries(c.listed) + ",\"count\":" + std::to_string(c.count) + "}"));
        Call_VornaEngine_GameObject_SetActive_Boolean(Wrap<VornaEngine_GameObject_t>(FindNamed("List")), false);
        const size_t before = m_Server->Requests().size();
        Start("RequestTopList");
        ASSERT_TRUE(FramesUntil([&] { return m_Server->Requests().size() > before && FindNamed("List")->IsSelfActive(); }));
        EXPECT_EQ(GameServerProcess::Field(LastRequest(), "target"), "/list?service=vorna-en&key=top-en&format=json");
        const int revealed = std::min(c.count, 3);
        for (int k = 0; k < revealed; ++k)
        {
            const int slot = c.slotOfEntry[k];
            EXPECT_TRUE(MarkShown(slot)) << "entry " << k;
            EXPECT_EQ(SlotText("A", slot), "p" + std::to_string(k));
            EXPECT_EQ(SlotText("B", slot), std::to_string(100 - k));
            EXPECT_EQ(TagOf(slot), "e" + std::to_string(k));
            if (k + 1 < revealed)
            {
                EXPECT_FALSE(MarkShown(c.slotOfEntry[k + 1])) << "the next waits";
                RunFrames(41);
            }
        }
        if (revealed == 0)
        {
            RunFrames(3);
            for (int slot = 0; slot < 3; ++slot)
                EXPECT_FALSE(MarkShown(slot));
            EXPECT_EQ(SlotText("A", 0), "p0") << "slot 0 holds entry 0's texts, unrevealed";
        }
        // The slot's labels fade to alpha 1 over 0.6 s.
        RunFrames(40);
        if (revealed > 0)
            EXPECT_FLOAT_EQ(Call_Game_Widget_get_alpha(ElementsOf<Game_UILabel_t*>(m_Controller->slotLabelsA)[c.slotOfEntry[0]]), 1.0f);
        RunFrames(60);
    }
}

// A revealed row's link button (its first marker, when it is a message button) carries the entry's page on
// the service, the entry's id escaped; a row whose marker is no button is revealed as before.
TEST_F(OnlineListTest, ARevealedRowsLinkButtonCarriesItsEntrysPage)
{
    for (const char* marker : {"MarkA3", "MarkA2"})
        AddScript(*FindNamed(marker), "ButtonMessage");
    ASSERT_TRUE(m_Server->Command("list top-en {\"list\":[{\"name\":\"Ada\",\"score\":9,\"id\":\"a&b c\"},"
                                  "{\"name\":\"Bo\",\"score\":8,\"id\":\"x2\"},{\"name\":\"Cy\",\"score\":7,\"id\":\"x3\"}],"
                                  "\"count\":3}"));
    Start("RequestTopList");
    // Entries 0, 1 and 2 go to slots 2, 1 and 0, 0.8 s apart.
    ASSERT_TRUE(FramesUntil([&] { return MarkShown(0); }, 300));
    auto linkOf = [&](int slot) {
        auto* mark = ElementsOf<VornaEngine_GameObject_t*>(m_Controller->slotMarksA)[slot];
        auto* button = reinterpret_cast<Game_ButtonMessage_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            mark, game::TypeObjectOf(zentu::gen::kType_Game_ButtonMessage)));
        return Utf8(button->textArg);
    };
    EXPECT_EQ(linkOf(2), m_Server->Address() + "/page?service=vorna-en&id=a%26b+c");
    EXPECT_EQ(linkOf(1), m_Server->Address() + "/page?service=vorna-en&id=x2");
    EXPECT_EQ(SlotText("A", 0), "Cy") << "the row without a button";
    EXPECT_EQ(TagOf(0), "x3");
}

// Replies the top list cannot use: no list member changes nothing; a count sent as text fails the integer
// conversion after the panel was cleared; an empty list fails at entry 0; a damaged reply and a service
// error end the request; a held reply times out after 4 s and hides the busy panel.
TEST_F(OnlineListTest, TopListRepliesThatFailEndTheOperation)
{
    struct Case
    {
        const char* what;
        const char* command;
        const char* error; // the managed error logged, or "" for none
        bool panelShown;
    };
    const Case cases[] = {
        {"no list member", "reply /list {\"entries\":[],\"count\":1}", "", false},
        {"count as text", "reply /list {\"list\":[{\"name\":\"a\",\"score\":1,\"id\":\"x\"}],\"count\":\"1\"}", "InvalidCastException", true},
        {"empty list", "reply /list {\"list\":[],\"count\":1}", "IndexOutOfRangeException", true},
        {"damaged", "fault /list damaged", "Exception", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_Server->Command("clear /list"));
        ASSERT_TRUE(m_Server->Command("list top-en {\"list\":[{\"name\":\"a\",\"score\":1,\"id\":\"x\"}],\"count\":1}"));
        ASSERT_TRUE(m_Server->Command(c.command));
        Call_VornaEngine_GameObject_SetActive_Boolean(Wrap<VornaEngine_GameObject_t>(FindNamed("List")), false);
        const size_t before = m_Server->Requests().size();
        LogCapture log;
        Start("RequestTopList");
        ASSERT_TRUE(RequestsAnswered(before + 1));
        RunFrames(10);
        EXPECT_EQ(FindNamed("List")->IsSelfActive(), c.panelShown);
        if (*c.error != '\0')
            EXPECT_TRUE(log.Contains(c.error));
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_FALSE(MarkShown(slot));
    }
    ASSERT_TRUE(m_Server->Command("clear /list"));
    ASSERT_TRUE(m_Server->Command("fault /list timeout"));
    m_Busy->Activate();
    Start("RequestTopList");
    RunFrames(150); // 3 s: still waiting
    EXPECT_TRUE(Busy());
    EXPECT_TRUE(FramesUntil([&] { return !Busy(); }, 100)) << "after 4 s";
}

// An empty ranking, no entries and a count of none (what the service answers for a list it does not hold),
// shows the window with its note of no entries, no row revealed and no error; a ranking with an entry hides
// the note.
TEST_F(OnlineListTest, AnEmptyRankingShowsItsWindowWithoutRows)
{
    GameObject& note = Named("Empty", FindNamed("List"), false);
    AddScript(note, "UILabel");
    ASSERT_TRUE(m_Server->Command("clear /list"));
    Call_VornaEngine_GameObject_SetActive_Boolean(Wrap<VornaEngine_GameObject_t>(FindNamed("List")), false);
    const size_t before = m_Server->Requests().size();
    LogCapture log;
    Start("RequestTopList");
    ASSERT_TRUE(RequestsAnswered(before + 1));
    RunFrames(10);
    EXPECT_TRUE(log.Contains("Top list reply: {\"list\": [], \"count\": 0}")) << log.Text();
    EXPECT_TRUE(FindNamed("List")->IsSelfActive());
    EXPECT_TRUE(note.IsSelfActive()) << "the window's note of no entries";
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(MarkShown(slot));
    EXPECT_FALSE(log.Contains("Exception")) << log.Text();
    // A ranking with an entry hides the note again.
    ASSERT_TRUE(m_Server->Command("list top-en {\"list\":" + Entries(1) + ",\"count\":1}"));
    Start("RequestTopList");
    ASSERT_TRUE(FramesUntil([&] { return MarkShown(0); }));
    EXPECT_FALSE(note.IsSelfActive());
}

// A gallery whose list has no entry shows its frame with its note of no pictures and no page; one with an
// entry hides the note.
TEST_F(OnlineListTest, AnEmptyGalleryShowsItsNote)
{
    GameObject& note = Named("Empty", FindNamed("ListFrame"), false);
    AddScript(note, "UILabel");
    ASSERT_TRUE(m_Server->Command("clear /list"));
    Start("RequestGallery");
    ASSERT_TRUE(FramesUntil([&] { return FindNamed("ListFrame")->IsSelfActive(); }));
    RunFrames(3);
    EXPECT_TRUE(note.IsSelfActive());
    EXPECT_EQ(zentu::vm::ZentuArrayGetLength(m_Controller->pages), 0u);
    Call_Game_OnlineMenuController_CloseAllPages(m_Controller);
    ASSERT_TRUE(m_Server->Command("list gallery-en {\"list\":[{\"name\":\"a\",\"score\":1,\"id\":\"g\",\"picture\":{\"url\":\"" +
                                  m_Server->Address() + "/entry-picture.png\"}}]}"));
    Start("RequestGallery");
    ASSERT_TRUE(FramesUntil([&] { return FindNamed("ListFrame")->IsSelfActive(); }));
    EXPECT_FALSE(note.IsSelfActive());
}

// Five entries make five pages under the list frame, each with its texts, its entry id and the service's
// 4 x 2 picture at depth 3 in 843 x 344; the first is shown. A reply without the list makes no page.
TEST_F(OnlineListTest, TheGalleryBuildsOnePagePerEntryWithItsPicture)
{
    const std::string picture = m_Server->Address() + "/entry-picture.png";
    std::string list;
    for (int i = 0; i < 5; ++i)
        list += std::string(i ? "," : "") + "{\"name\":\"n" + std::to_string(i) + "\",\"score\":\"s" + std::to_string(i) +
                "\",\"id\":" + std::to_string(40 + i) + ",\"picture\":{\"url\":\"" + picture + "\"}}";
    ASSERT_TRUE(m_Server->Command("list gallery-en {\"other\":true,\"list\":[" + list + "]}"));
    Start("RequestGallery");
    ASSERT_TRUE(FramesUntil([&] { return m_Server->Requests().size() >= 6; }));
    ASSERT_TRUE(FramesUntil([&] { return m_Controller->pages->length == 5 && ElementsOf<void*>(m_Controller->pageTextures)[4] != nullptr; }));
    EXPECT_EQ(GameServerProcess::Field(m_Server->Requests()[0], "target"), "/list?service=vorna-en&key=gallery-en&format=json");
    EXPECT_TRUE(FindNamed("ListFrame")->IsSelfActive());
    VornaEngine_Transform_t* frame = Call_VornaEngine_GameObject_get_transform(Wrap<VornaEngine_GameObject_t>(FindNamed("ListFrame")));
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        VornaEngine_GameObject_t* page = ElementsOf<VornaEngine_GameObject_t*>(m_Controller->pages)[i];
        VornaEngine_Transform_t* placed = Call_VornaEngine_GameObject_get_transform(page);
        EXPECT_EQ(Call_VornaEngine_Transform_get_parent(placed), frame);
        EXPECT_FLOAT_EQ(Call_VornaEngine_Transform_get_localPosition(placed).y, -21.0f);
        EXPECT_EQ(Call_VornaEngine_GameObject_get_activeSelf(page), i == 0);
        auto child = [&](const char* name) {
            return Call_VornaEngine_Component_get_gameObject(Call_VornaEngine_Transform_Find_String(placed, S(name)));
        };
        auto script = [&](const char* name, int32_t type) {
            return Call_VornaEngine_GameObject_GetComponent_System_Type(child(name), game::TypeObjectOf(type));
        };
        EXPECT_EQ(Utf8(Call_Game_UILabel_get_text(reinterpret_cast<Game_UILabel_t*>(script("Name", zentu::gen::kType_Game_UILabel)))),
                  "n" + std::to_string(i));
        EXPECT_EQ(Utf8(Call_Game_UILabel_get_text(reinterpret_cast<Game_UILabel_t*>(script("Score", zentu::gen::kType_Game_UILabel)))),
                  "s" + std::to_string(i));
        EXPECT_EQ(Utf8(reinterpret_cast<Game_EntryTag_t*>(script("Tag", zentu::gen::kType_Game_EntryTag))->entryId), std::to_string(40 + i));
        auto* widget = reinterpret_cast<Game_TextureWidget_t*>(script("Picture", zentu::gen::kType_Game_TextureWidget));
        EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(child("Picture")));
        VornaEngine_Texture_t* texture = Call_Game_TextureWidget_get_mainTexture(widget);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(Call_VornaEngine_Texture_get_width(texture), 4);
        EXPECT_EQ(Call_VornaEngine_Texture_get_height(texture), 2);
        EXPECT_EQ(Call_Game_Widget_get_depth(widget), 3);
        EXPECT_EQ(Call_Game_Widget_get_width(widget), 843);
        EXPECT_EQ(Call_Game_Widget_get_height(widget), 344);
    }

    ASSERT_TRUE(m_Server->Command("list gallery-en {\"count\":2}"));
    Start("RequestGallery");
    ASSERT_TRUE(FramesUntil([&] { return m_Controller->pages->length == 0; }));
}

// The gate moves the list area out of view and shows the busy panel while the fetch runs, then brings the
// list panel back (the frame stays away); without a network it only shows its message.
TEST_F(OnlineListTest, TheRefreshGateHidesTheListAreaWhileItLoads)
{
    ASSERT_TRUE(m_Server->Command("fault /list timeout"));
    Start("ListRefreshGate");
    RunFrames(2);
    auto y = [&](const char* name) {
        return Call_VornaEngine_Transform_get_localPosition(
                   Call_VornaEngine_GameObject_get_transform(Wrap<VornaEngine_GameObject_t>(FindNamed(name))))
            .y;
    };
    EXPECT_FLOAT_EQ(y("List"), 1200.0f);
    EXPECT_FLOAT_EQ(y("ListFrame"), 1200.0f);
    EXPECT_TRUE(Busy());
    ASSERT_TRUE(FramesUntil([&] { return y("List") == 0.0f; }, 300));
    EXPECT_FALSE(Busy());
    EXPECT_FLOAT_EQ(y("ListFrame"), 1200.0f);

    OnlineTestDevice::Reachability() = 0;
    const size_t before = m_Server->Requests().size();
    Start("ListRefreshGate");
    RunFrames(5);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:No connection to the game server."}));
    EXPECT_EQ(m_Server->Requests().size(), before);
}

// The post: the form's fields in order, the comment escaped once more by the client, a review (kind 3)
// with the grade and the rating in front unless a flag is set; the form's texts and the grade are reset,
// and the service's answer shows its message and closes the form. Without a capture nothing is sent.
TEST_F(OnlineListTest, PostsSendTheFormFieldsAndComposeTheReview)
{
    Call_Game_GameState_set_TextA_String(S("owner-7"));
    GameObject* form = FindNamed("Form");
    for (const char* input : {"InputA", "InputB"})
        AddScript(Named("Label", &Named(input, form)), "UILabel");
    m_Controller->formLabelA = nullptr; // found under the form on first use
    m_Controller->formLabelB = nullptr;
    struct Case
    {
        int target;
        int grade;
        int rating;
        bool flagA;
        const char* kind;
        const char* list;
        const char* comment; // as composed before the client's escaping
    };
    // 125: v = 35, 35 x 0.1 = 3.5 -> 3, 35 mod 10 = 5; 95: v = 5 -> 0 and 5.
    const Case cases[] = {
        {1, 2, 125, false, "photo", "en-photos", "Nice & calm"},
        {3, 2, 125, false, "review", "en-ratings", "[B] 3.5/10 Nice & calm"},
        {3, 3, 95, false, "review", "en-ratings", "[A] 0.5/10 Nice & calm"},
        {3, 1, 200, false, "review", "en-ratings", "[C] 10/10 Nice & calm"},
        {3, 2, 125, true, "review", "en-ratings", "Nice & calm"},
        {2, 0, 0, false, "review", "en-reviews", "Nice & calm"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.comment);
        Call_Game_GameState_set_FlagA_Boolean(c.flagA);
        SetFormText(0, "Ada");
        m_Controller->formTargetId = c.target;
        m_Controller->postGrade = c.grade;
        m_Controller->postRating = c.rating;
        m_Controller->shareImageData = S("AAEC");
        SetFormText(1, "Nice & calm");
        form->Activate();
        Log()->entries = New_System_Collections_ArrayList();
        const size_t before = m_Server->Requests().size();
        Start("PostEntry");
        ASSERT_TRUE(FramesUntil([&] { return !Messages().empty(); }));
        ASSERT_EQ(m_Server->Requests().size(), before + 1);
        const std::string& request = LastRequest();
        EXPECT_EQ(GameServerProcess::Field(request, "target"), std::string("/post?service=vorna-en&list=") + c.list);
        EXPECT_EQ(GameServerProcess::Field(request, "body").substr(0, 6), "owner=") << "fields in order";
        EXPECT_EQ(GameServerProcess::Field(request, "owner"), "owner-7");
        EXPECT_EQ(GameServerProcess::Field(request, "name"), "Ada");
        EXPECT_EQ(Unescaped(GameServerProcess::Field(request, "comment")), c.comment);
        EXPECT_NE(GameServerProcess::Field(request, "comment"), c.comment) << "escaped by the client";
        EXPECT_EQ(GameServerProcess::Field(request, "picture"), "AAEC");
        EXPECT_EQ(GameServerProcess::Field(request, "kind"), c.kind);
        EXPECT_EQ(GameServerProcess::Field(request, "signature"), "ok") << "signed over every field";
        EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:Your entry was posted."}));
        EXPECT_FALSE(Busy());
        EXPECT_FALSE(form->IsSelfActive());
        EXPECT_EQ(m_Controller->postGrade, 0);
        EXPECT_EQ(FormText(1), "");
    }
    Call_Game_GameState_set_FlagA_Boolean(false);

    // The service refuses the post: the failure text.
    ASSERT_TRUE(m_Server->Command("fault /post drop"));
    SetFormText(0, "Ada");
    m_Controller->shareImageData = S("AAEC");
    Log()->entries = New_System_Collections_ArrayList();
    Start("PostEntry");
    ASSERT_TRUE(FramesUntil([&] { return !Messages().empty(); }));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:Your entry could not be posted."}));

    // No capture: nothing is sent, no error, the busy panel is not left shown and the typed texts are kept.
    SetFormText(0, "Ada");
    m_Controller->shareImageData = nullptr;
    const size_t before = m_Server->Requests().size();
    Log()->entries = New_System_Collections_ArrayList();
    const size_t errorsBefore = LoggedErrorsOfThisTest().size();
    Start("PostEntry");
    RunFrames(10);
    EXPECT_EQ(m_Server->Requests().size(), before);
    EXPECT_FALSE(Busy());
    EXPECT_EQ(FormText(0), "Ada");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(LoggedErrorsOfThisTest().size(), errorsBefore);
}

// Reward codes: the request names the code, the escaped player and name and the platform; a success record
// deciphered with the signing key grants its reward once and refreshes the menu; a second redeem and an
// unknown code are refused with their texts; a replayed success reply and a damaged one grant nothing; a
// tester's id redeems on the device without a request.
TEST_F(OnlineListTest, RewardCodesAreRedeemedOnceThroughTheService)
{
    ASSERT_TRUE(m_Server->Command("rewardcode GIFT-1 gem_5"));
    const int32_t gems = Call_Game_GameState_get_Gems();
    Start("RedeemRewardCode", "GIFT-1");
    EXPECT_TRUE(Busy());
    ASSERT_TRUE(FramesUntil([&] { return Call_Game_GameState_get_Gems() == gems + 5; }));
    RunFrames(3);
    // The request's values first, then the nonce, the signature and the time the service checks.
    const std::string target = GameServerProcess::Field(LastRequest(), "target");
    const std::string values = std::string("/rewardcode?service=vorna-en&code=GIFT-1&player=") + kEscapedPlayerId + "&name=Ada&platform=ios";
    EXPECT_EQ(target.substr(0, values.size()), values);
    EXPECT_EQ(target.substr(values.size(), 7), "&nonce=");
    EXPECT_EQ(GameServerProcess::Field(LastRequest(), "signature"), "ok");
    EXPECT_FALSE(Busy());
    const std::vector<std::string> granted = Messages();
    ASSERT_FALSE(granted.empty());
    EXPECT_EQ(granted.back(), "RefreshAll");
    EXPECT_EQ(m_Sounds.Plays("button_click"), 1);

    struct Case
    {
        const char* code;
        const char* message;
    };
    const Case refusals[] = {{"GIFT-1", "ShowMessage:This reward code was used already."},
                             {"NOPE", "ShowMessage:This reward code is not valid."}};
    for (const Case& c : refusals)
    {
        SCOPED_TRACE(c.code);
        Log()->entries = New_System_Collections_ArrayList();
        Start("RedeemRewardCode", c.code);
        ASSERT_TRUE(FramesUntil([&] { return !Messages().empty(); }));
        EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(Call_Game_GameState_get_Gems(), gems + 5);
    }

    // A success reply, kept from the log and replayed when no request awaits it: nothing is granted.
    ASSERT_TRUE(m_Server->Command("rewardcode GIFT-2 gem_9"));
    std::string reply;
    {
        LogCapture log;
        Start("RedeemRewardCode", "GIFT-2");
        ASSERT_TRUE(FramesUntil([&] { return Call_Game_GameState_get_Gems() == gems + 14; }));
        const std::string text = log.Text();
        const size_t at = text.find("Reward code reply: ");
        ASSERT_NE(at, std::string::npos);
        reply = text.substr(at + 19, text.find('\n', at) - at - 19);
    }
    RunFrames(3);
    Log()->entries = New_System_Collections_ArrayList();
    Start("OnRewardCodeReply", reply.c_str());
    RunFrames(3);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), gems + 14) << "a replayed reply";
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:This reward code is not valid."}));
    // The same reply answering three new requests for the same code: each request has its own nonce,
    // which the kept reply's signature does not cover.
    ASSERT_TRUE(m_Server->Command("reply /rewardcode " + reply));
    for (int replay = 0; replay < 3; ++replay)
    {
        SCOPED_TRACE(replay);
        Log()->entries = New_System_Collections_ArrayList();
        Start("RedeemRewardCode", "GIFT-2");
        ASSERT_TRUE(FramesUntil([&] { return !Messages().empty(); }));
        EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:This reward code is not valid."}));
        EXPECT_EQ(Call_Game_GameState_get_Gems(), gems + 14);
    }
    ASSERT_TRUE(m_Server->Command("clear /rewardcode"));
    ASSERT_TRUE(m_Server->Command("rewardcode GIFT-3 gem_9"));

    // A damaged reply ends the reply's handling with an error; nothing is granted and the panel is hidden.
    ASSERT_TRUE(m_Server->Command("fault /rewardcode damaged"));
    {
        LogCapture log;
        Start("RedeemRewardCode", "GIFT-3");
        ASSERT_TRUE(FramesUntil([&] { return !Busy(); }));
        RunFrames(3);
        EXPECT_EQ(Call_Game_GameState_get_Gems(), gems + 14);
        EXPECT_EQ(log.Count("JsonException: Invalid JSON text"), 1) << log.Text();
    }
    // The dropped connection: the failure text.
    ASSERT_TRUE(m_Server->Command("fault /rewardcode drop"));
    Log()->entries = New_System_Collections_ArrayList();
    Start("RedeemRewardCode", "GIFT-3");
    ASSERT_TRUE(FramesUntil([&] { return !Messages().empty(); }));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:The reward code could not be checked."}));
    EXPECT_FALSE(Busy());

    // A tester's account: applied at once, no request.
    Call_Game_GameCenterLink_StorePlayer_String_String(S("local-tester"), S("Tess"));
    const size_t before = m_Server->Requests().size();
    Start("RedeemRewardCode", "gem_2");
    RunFrames(3);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), gems + 16);
    EXPECT_EQ(m_Server->Requests().size(), before);
}

// A reward code the player redeems shows in the result panel: the code's title, the reward's text and the
// footer in the panel's labels, no message besides; the panel's OK closes it.
TEST_F(OnlineListTest, ARedeemedRewardCodeShowsInTheResultPanel)
{
    for (const char* label : {"Title", "Message", "Footer"})
        AddScript(Named(label, m_Result), "UILabel");
    auto text = [&](const char* label) {
        VornaEngine_Transform_t* found = Call_VornaEngine_Transform_Find_String(
            Call_VornaEngine_GameObject_get_transform(Wrap<VornaEngine_GameObject_t>(m_Result)), S(label));
        return Utf8(Call_Game_UILabel_get_text(reinterpret_cast<Game_UILabel_t*>(Call_VornaEngine_Component_GetComponent_System_Type(
            reinterpret_cast<VornaEngine_Component_t*>(found), game::TypeObjectOf(zentu::gen::kType_Game_UILabel)))));
    };
    ASSERT_TRUE(m_Server->Command("rewardcode GIFT-R gold_7"));
    const int32_t gold = Call_Game_GameState_get_Gold();
    Start("RedeemRewardCode", "GIFT-R");
    ASSERT_TRUE(FramesUntil([&] { return m_Result->IsSelfActive(); }));
    EXPECT_EQ(Call_Game_GameState_get_Gold(), gold + 7);
    EXPECT_EQ(text("Title"), "Reward code");
    EXPECT_EQ(text("Message"), "Gold x7");
    EXPECT_EQ(text("Footer"), "Thank you for playing!");
    for (const std::string& message : Messages())
        EXPECT_NE(message.rfind("ShowMessage:", 0), 0u) << message;
    Call_Game_OnlineMenuController_CloseResultPanel(m_Controller);
    EXPECT_FALSE(m_Result->IsSelfActive());
    // A refused code is a message, the panel not shown.
    Log()->entries = New_System_Collections_ArrayList();
    Start("RedeemRewardCode", "GIFT-R");
    ASSERT_TRUE(FramesUntil([&] { return !Messages().empty(); }));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:This reward code was used already."}));
    EXPECT_FALSE(m_Result->IsSelfActive());
}

// A code submitted twice before the first reply (a double tap): one request, one grant, and the waiting
// one logged; after the reply the next submit is sent again (and refused as used).
TEST_F(OnlineListTest, ADoubleSubmittedRewardCodeSendsOneRequestAndGrantsOnce)
{
    ASSERT_TRUE(m_Server->Command("rewardcode TWICE-1 gem_7"));
    const int32_t gems = Call_Game_GameState_get_Gems();
    const size_t before = m_Server->Requests().size();
    {
        LogCapture log;
        Start("RedeemRewardCode", "TWICE-1");
        Start("RedeemRewardCode", "TWICE-1");
        ASSERT_TRUE(FramesUntil([&] { return Call_Game_GameState_get_Gems() == gems + 7; }));
        RunFrames(3);
        EXPECT_TRUE(log.Contains("Reward code: a request still awaits its reply; this one is not sent.\n"));
    }
    EXPECT_EQ(m_Server->Requests().size(), before + 1);
    Log()->entries = New_System_Collections_ArrayList();
    Start("RedeemRewardCode", "TWICE-1");
    ASSERT_TRUE(FramesUntil([&] { return !Messages().empty(); }));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:This reward code was used already."}));
    EXPECT_EQ(Call_Game_GameState_get_Gems(), gems + 7);
    EXPECT_EQ(m_Server->Requests().size(), before + 2);
}

// The share results arrive on the bridge's events: service A's post answer shows the success text under
// title A and hides the busy panel, service B's failure under title B; binding again attaches them once,
// and a destroyed menu hears nothing.
TEST_F(OnlineListTest, ShareResultsArriveThroughTheBridgeEvents)
{
    ASSERT_EQ(test_support::RaisedBy([this] { Call_Game_OnlineMenuController_BindSceneObjects(m_Controller); }), "");
    const auto& boxes = GetNativeServicesHostRecord().messageBoxes;
    const size_t before = boxes.size();
    m_Busy->Activate();
    Call_Game_NativeSharing_DeliverPostFinished_Boolean(true);
    Call_Game_NativeSharing_DeliverPostBFinished_Boolean(false);
    ASSERT_EQ(boxes.size(), before + 2);
    EXPECT_EQ(boxes[before].title, "Social A");
    EXPECT_EQ(boxes[before].text, "Shared. Thank you!");
    EXPECT_EQ(boxes[before + 1].title, "Social B");
    EXPECT_EQ(boxes[before + 1].text, "Sharing did not work. Please try again.");
    EXPECT_FALSE(Busy());

    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(m_Controller));
    Call_Game_NativeSharing_DeliverPostFinished_Boolean(true);
    EXPECT_EQ(boxes.size(), before + 2);
}
