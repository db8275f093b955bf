// The hub menu's inbox: the badge and the empty label by the list, the entries built from the records
// (title, amount as the count times the code's amount, the remaining time, the icon; the codes of two and
// three parts, the others and unknown kinds), their claim buttons' indices, the popup opened at once with a
// player key and nothing without a key and a client, a claim logged, the close and the rebuild.
#include <string>
#include <vector>

#include "MenuFixture.h"

namespace
{

class MenuInboxTest : public MenuHubTest
{
protected:
    void SetUp() override
    {
        MenuHubTest::SetUp();
        Clear();
        Call_Game_GameState_set_OnlineCode_String(nullptr);
    }
    void TearDown() override
    {
        Clear();
        Call_Game_GameState_set_OnlineCode_String(nullptr);
        MenuHubTest::TearDown();
    }
    static void Clear() { CallVirtual_System_Collections_Generic_List_1_Game_ServerListEntry_Clear(Call_Game_GameState_get_ServerEntries()); }
    static void Add(const char* code, int32_t count, double secondsLeft)
    {
        Game_ServerListEntry_t entry{};
        Call_Game_ServerListEntry_ctor_Int32(&entry, 0);
        entry.entryId = game_test::S("e");
        entry.rewardCode = game_test::S(code);
        entry.quantity = count;
        System_DateTime_t now = Call_System_DateTime_get_Now();
        entry.expiresAt = Call_System_DateTime_AddSeconds_Double(&now, secondsLeft);
        CallVirtual_System_Collections_Generic_List_1_Game_ServerListEntry_Add_T(Call_Game_GameState_get_ServerEntries(), entry);
    }
    // The started menu (with the entry template, MakeHub), the grid's and scroll view's parts and the client's
    // busy panel.
    void Start()
    {
        StartHub();
        AddScript(PopupAt("InboxPopup/ScrollView"), "Panel");
        AddScript(PopupAt("InboxPopup/ScrollView"), "ScrollView");
        AddScript(PopupAt("InboxPopup/ScrollView/Grid"), "Grid");
        m_Busy = &Child(*NamedObject("OnlineMenu"), "Busy");
        Call_Game_MenuScreenControllerB_FindInboxTitleLabel(m_Hub);
        Call_Game_MenuScreenControllerB_ApplyInboxTexts(m_Hub);
    }
    std::vector<GameObject*> Entries()
    {
        std::vector<GameObject*> entries;
        Transform* grid = PopupAt("InboxPopup/ScrollView/Grid").GetTransformPtr();
        for (int i = 0; i < grid->GetChildrenCount(); ++i)
            entries.push_back(grid->GetChild(i)->GetGameObjectPtr());
        return entries;
    }
    std::string Text(GameObject& entry, const char* child) { return LabelText(Find(entry, child)); }
    void SendToHubObject(const char* message) { Send(*m_HubOwner, message); }

    GameObject* m_Busy = nullptr;
};

TEST_F(MenuInboxTest, TheBadgeShowsWhileTheListHasRecords)
{
    Start();
    EXPECT_FALSE(MenuAt("TopBar/InboxBadge").IsActive());
    EXPECT_TRUE(PopupAt("InboxPopup/EmptyLabel").IsSelfActive());
    EXPECT_EQ(PopupLabel("InboxPopup/EmptyLabel"), "Your inbox is empty.");
    EXPECT_EQ(PopupLabel("InboxPopup/Title"), "Inbox");
    Add("gem_5", 1, 3600);
    Call_Game_MenuScreenControllerB_RefreshInboxBadge(m_Hub);
    EXPECT_TRUE(MenuAt("TopBar/InboxBadge").IsSelfActive());
    EXPECT_FALSE(PopupAt("InboxPopup/EmptyLabel").IsSelfActive());
}

TEST_F(MenuInboxTest, EachRecordIsAnEntryWithItsTitleAmountTimeAndIcon)
{
    Add("gem_50", 2, 86400 + 2 * 3600 + 3 * 60 + 30);
    Add("item_301_1", 1, 30);
    Add("pass_7", 3, -60);
    Add("gold", 4, 5 * 60 + 30);
    Add("gem_1_2_3", 1, 2 * 3600 + 30);
    Add("nothing_5", 1, 3600);
    Call_Game_GameState_set_OnlineCode_String(game_test::S("K-1"));
    Start();
    SendToHubObject("OnInboxButton");
    ASSERT_TRUE(PopupAt("InboxPopup").IsSelfActive());
    const std::vector<GameObject*> entries = Entries();
    ASSERT_EQ(entries.size(), 6u);
    struct Expected
    {
        const char* title;
        const char* amount;
        const char* time;
        const char* icon;
    };
    const Expected expected[] = {
        {"Gems", "x100", "1d2h3m", "icon_gem"},
        {"Ruby Ring", "x1", "<1m", "icon_ring_1"},
        {"Booster 7 days", "x9", "", "icon_bonus"},
        {"Gold", "x0", "5m", "icon_gold"},
        {"Gems", "x0", "2h0m", "icon_gem"},
        {"template", "template", "template", ""},
    };
    for (size_t i = 0; i < entries.size(); ++i)
    {
        GameObject& entry = *entries[i];
        EXPECT_TRUE(entry.IsActive()) << i;
        EXPECT_EQ(Text(entry, "Title"), expected[i].title) << i;
        EXPECT_EQ(Text(entry, "Amount"), expected[i].amount) << i;
        EXPECT_EQ(Text(entry, "Time"), expected[i].time) << i;
        auto* icon = Component<Game_AtlasSprite_t>(Find(entry, "Icon"), zentu::gen::kType_Game_AtlasSprite);
        EXPECT_EQ(game_test::Utf8(Call_Game_AtlasSprite_get_spriteName(icon)), expected[i].icon) << i;
        auto* data = Component<Game_ListEntryData_t>(Find(entry, "ClaimButton"), zentu::gen::kType_Game_ListEntryData);
        EXPECT_EQ(data->rowKey, static_cast<int32_t>(i));
        EXPECT_EQ(LabelText(Find(entry, "ClaimButton/Label")), "CLAIM");
    }
    EXPECT_FALSE(m_Busy->IsSelfActive());

    // A rebuild after a claim makes the entries again from the list; the close destroys them.
    Clear();
    Add("energy_3", 1, 600);
    Call_Game_MenuScreenControllerB_RebuildInbox(m_Hub);
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Text(*Entries()[0], "Title"), "Energy");
    SendToHubObject("OnInboxClose");
    EXPECT_FALSE(PopupAt("InboxPopup").IsSelfActive());
    EXPECT_TRUE(Entries().empty());
}

TEST_F(MenuInboxTest, WithoutAKeyOrAClientTheButtonDoesNothingAndAClaimOnlyLogs)
{
    Add("gem_5", 1, 3600);
    Start();
    NamedObject("OnlineMenu")->SetName("Elsewhere");
    SendToHubObject("OnInboxButton");
    EXPECT_FALSE(PopupAt("InboxPopup").IsSelfActive());
    LogCapture log;
    System_Collections_ArrayList_t* data = New_System_Collections_ArrayList();
    CallVirtual_System_Collections_ArrayList_Add_Object(data, nullptr);
    CallVirtual_System_Collections_ArrayList_Add_Object(data, game::BoxInt(0));
    Call_Game_MenuScreenControllerB_OnInboxEntryClaim_System_Collections_ArrayList(m_Hub, data);
    EXPECT_TRUE(log.Contains("MenuScreen: inbox claim 0"));
    // An index that is not a number is refused.
    System_Collections_ArrayList_t* bad = New_System_Collections_ArrayList();
    CallVirtual_System_Collections_ArrayList_Add_Object(bad, nullptr);
    CallVirtual_System_Collections_ArrayList_Add_Object(bad, reinterpret_cast<zentu::vm::ManagedObject*>(game_test::S("0")));
    EXPECT_EQ(Raised([&] { Call_Game_MenuScreenControllerB_OnInboxEntryClaim_System_Collections_ArrayList(m_Hub, bad); }).rfind("InvalidCastException", 0), 0u);
}

// A claim storm: taps on entries built before the claims emptied the list name records that are gone.
// With the client there, each is logged and claims nothing (the client is not asked: its busy panel stays
// hidden), where each raised an ArgumentOutOfRangeException.
TEST_F(MenuInboxTest, ATapOnAnEntryWhoseRecordIsGoneClaimsNothing)
{
    Add("gem_5", 1, 3600);
    Add("gold_100", 1, 3600);
    Call_Game_GameState_set_OnlineCode_String(game_test::S("K-1"));
    Start();
    SendToHubObject("OnInboxButton");
    ASSERT_EQ(Entries().size(), 2u);
    const auto tap = [&](int32_t index)
    {
        System_Collections_ArrayList_t* data = New_System_Collections_ArrayList();
        CallVirtual_System_Collections_ArrayList_Add_Object(data, nullptr);
        CallVirtual_System_Collections_ArrayList_Add_Object(data, game::BoxInt(index));
        return Raised([&] { Call_Game_MenuScreenControllerB_OnInboxEntryClaim_System_Collections_ArrayList(m_Hub, data); });
    };
    Clear();
    {
        LogCapture log;
        for (int32_t index : {0, 1, 1, 0, -1})
            EXPECT_EQ(tap(index), "") << index;
        EXPECT_TRUE(log.Contains("MenuScreen: the inbox has no record 0"));
        EXPECT_TRUE(log.Contains("MenuScreen: the inbox has no record 1"));
        EXPECT_TRUE(log.Contains("MenuScreen: the inbox has no record -1"));
    }
    EXPECT_FALSE(m_Busy->IsSelfActive()) << "nothing claimed";
    EXPECT_EQ(CallVirtual_System_Collections_Generic_List_1_Game_ServerListEntry_get_Count(Call_Game_GameState_get_ServerEntries()), 0);
    // One record again: the tap on the second entry claims nothing; the one on the first passes the check
    // (with the client away, it is only logged).
    Add("energy_3", 1, 600);
    {
        LogCapture log;
        EXPECT_EQ(tap(1), "");
        EXPECT_TRUE(log.Contains("MenuScreen: the inbox has no record 1"));
        EXPECT_FALSE(m_Busy->IsSelfActive());
        NamedObject("OnlineMenu")->SetName("Elsewhere");
        EXPECT_EQ(tap(0), "");
        EXPECT_TRUE(log.Contains("MenuScreen: inbox claim 0"));
        EXPECT_FALSE(log.Contains("MenuScreen: the inbox has no record 0"));
    }
    EXPECT_EQ(CallVirtual_System_Collections_Generic_List_1_Game_ServerListEntry_get_Count(Call_Game_GameState_get_ServerEntries()), 1);
}

} // namespace
