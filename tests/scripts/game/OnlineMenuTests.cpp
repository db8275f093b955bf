// The web client against the game's own web service on this machine: every request's URL or form body
// byte for byte with the signature the service computes itself, the replies applied to the game state,
// and time-outs, dropped connections, damaged and mistyped replies ending the operations as the client
// says, never granting a reward twice.
#include <cstdlib>
#include <ctime>

#include "OnlineMenuFixture.h"
#include "tests/scripts/game/CsvTableFixture.h"
#include "scripts/game/services/ScriptText.h"
#include "tests/support/LoggedErrors.h"

namespace
{

using game_test::S;
using game_test::Utf8;

// The engine's URL escaping of a Base64 text, spelled out: its three non-alphanumeric characters.
std::string EscapedBase64(const std::string& text)
{
    std::string escaped;
    for (char c : text)
        escaped += c == '+' ? "%2b" : c == '/' ? "%2f" : c == '=' ? "%3d" : std::string(1, c);
    return escaped;
}

// The player id "G:12 34&é" as the engine escapes it (UTF-8, lowercase hex, space as '+').
constexpr const char* kEscapedPlayer = "G%3a12+34%26%c3%a9";

std::string Nonce(const std::string& request)
{
    const std::string query = GameServerProcess::Field(request, "target") + GameServerProcess::Field(request, "body");
    const size_t at = query.find("nonce=");
    return at == std::string::npos ? std::string() : query.substr(at + 6, 4);
}

// The request's time (the "ts" value, Unix seconds), checked against this machine's clock.
std::string Stamp(const std::string& request)
{
    const std::string query = GameServerProcess::Field(request, "target") + GameServerProcess::Field(request, "body");
    const size_t at = query.find("ts=");
    if (at == std::string::npos)
        return std::string();
    const std::string stamp = query.substr(at + 3, query.find('&', at) == std::string::npos ? std::string::npos : query.find('&', at) - at - 3);
    const long long seconds = std::stoll(stamp);
    EXPECT_LT(std::llabs(seconds - static_cast<long long>(std::time(nullptr))), 120) << "the request's time is the clock's";
    return stamp;
}

class WebClientTest : public OnlineMenuTest
{
protected:
    // Registers the player and loads the service's entry list.
    void Register()
    {
        Start("RequestRegistration");
        ASSERT_TRUE(FramesUntil([] { return !OnlineCode().empty(); }));
    }
    void LoadEntries(size_t requestsBefore)
    {
        Start("RequestEntryList");
        ASSERT_TRUE(FramesUntil([&] { return m_Server->Requests().size() > requestsBefore && EntryCount() > 0; }));
    }
    const std::string& LastRequest() { return m_Server->Requests().back(); }
};

TEST_F(WebClientTest, RegistrationIsSignedEscapedAndStoresTheCode)
{
    Register();
    ASSERT_EQ(m_Server->Requests().size(), 1u);
    const std::string& request = LastRequest();
    EXPECT_EQ(GameServerProcess::Field(request, "signature"), "ok");
    const std::string nonce = Nonce(request);
    ASSERT_EQ(nonce.size(), 4u);
    EXPECT_GE(std::stoi(nonce), 1000);
    EXPECT_LE(std::stoi(nonce), 9998);
    EXPECT_EQ(GameServerProcess::Field(request, "target"),
              std::string("/register?service=vorna-en&player=") + kEscapedPlayer +
                  "&platform=ios&client=vorna-client-4.7&nonce=" + nonce +
                  "&sig=" + EscapedBase64(GameServerProcess::Field(request, "expected")) + "&ts=" + Stamp(request));
    EXPECT_EQ(OnlineCode(), "C0001");
    EXPECT_EQ(Call_Game_GameState_get_OnlineNumber(), 5);
}

// The reply's lifetimes are in the reply's own number form, whatever the user's locale: "90.5" seconds under a
// German locale (whose decimal mark is a comma) is a minute and a half on, not fifteen minutes.
TEST_F(WebClientTest, AnEntrysFractionalLifetimeReadsTheSameUnderACommaLocale)
{
    ASSERT_TRUE(m_Server->Command(
        R"(entries [{"id":"e1","title":"Gift","reward":"gold_5","quantity":"3","lifetime":"90.5","note":"n"},)"
        R"({"id":"e2","title":"Gem","reward":"gem_1","quantity":1,"lifetime":90.5,"note":""}])"));
    CurrentCultureScope german("de-DE");
    Register();
    LoadEntries(1);
    ASSERT_EQ(EntryCount(), 2);
    System_DateTime_t now = Call_System_DateTime_get_Now();
    const int64_t nowTicks = Call_System_DateTime_get_Ticks(&now);
    for (int32_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        System_DateTime_t expiry = Entry(i).expiresAt;
        EXPECT_GT(Call_System_DateTime_get_Ticks(&expiry) - nowTicks, 85 * 10000000LL);
        EXPECT_LE(Call_System_DateTime_get_Ticks(&expiry) - nowTicks, 91 * 10000000LL);
    }
}

TEST_F(WebClientTest, EntryListClaimAndRefreshGrantTheScaledRewardOnce)
{
    ASSERT_TRUE(m_Server->Command(
        R"(entries [{"id":"e1","title":"Gift","reward":"gold_5","quantity":"3","lifetime":"60","note":"n"},)"
        R"({"id":"e2","title":"Old","reward":"gem_1","quantity":1,"lifetime":-5,"note":""}])"));
    Register();
    LoadEntries(1);
    const std::string& list = LastRequest();
    EXPECT_EQ(GameServerProcess::Field(list, "signature"), "ok");
    EXPECT_EQ(GameServerProcess::Field(list, "target"),
              "/entries?service=vorna-en&code=C0001&nonce=" + Nonce(list) +
                  "&sig=" + EscapedBase64(GameServerProcess::Field(list, "expected")) + "&ts=" + Stamp(list));
    ASSERT_EQ(EntryCount(), 2);
    const Game_ServerListEntry_t first = Entry(0);
    EXPECT_EQ(Utf8(first.entryId), "e1");
    EXPECT_EQ(Utf8(first.rewardCode), "gold_5");
    EXPECT_EQ(first.quantity, 3);
    // Lifetimes count from the parse: one minute on, and five seconds gone.
    System_DateTime_t now = Call_System_DateTime_get_Now();
    System_DateTime_t firstExpiry = first.expiresAt;
    System_DateTime_t secondExpiry = Entry(1).expiresAt;
    const int64_t nowTicks = Call_System_DateTime_get_Ticks(&now);
    EXPECT_GT(Call_System_DateTime_get_Ticks(&firstExpiry) - nowTicks, 55 * 10000000LL);
    EXPECT_LE(Call_System_DateTime_get_Ticks(&firstExpiry) - nowTicks, 60 * 10000000LL);
    EXPECT_LT(Call_System_DateTime_get_Ticks(&secondExpiry), nowTicks);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"RefreshInboxBadge"}));

    const int32_t gold = Call_Game_GameState_get_Gold();
    Log()->entries = New_System_Collections_ArrayList();
    Call_Game_OnlineMenuController_ClaimEntry_Game_ServerListEntry(m_Controller, first);
    EXPECT_TRUE(Busy());
    ASSERT_TRUE(FramesUntil([&] { return m_Server->Requests().size() >= 4 && EntryCount() == 1; }));
    const std::string claim = m_Server->Requests()[2];
    EXPECT_EQ(GameServerProcess::Field(claim, "signature"), "ok");
    EXPECT_EQ(GameServerProcess::Field(claim, "body"),
              std::string("service=vorna-en&code=C0001&entry=e1&player=") + kEscapedPlayer + "&nonce=" + Nonce(claim) +
                  "&sig=" + EscapedBase64(GameServerProcess::Field(claim, "expected")) + "&ts=" + Stamp(claim));
    RunFrames(5);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), gold + 15);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"OnServerReward", "RefreshGold", "ShowMessage:Gold x15",
                                                    "RefreshInboxBadge", "RebuildInbox", "RefreshInboxBadge"}));
    EXPECT_EQ(Utf8(Entry(0).entryId), "e2");

    // The same entry claimed again: the service answers its claimant again, and the record of the rewards
    // applied grants nothing more; the busy indicator goes.
    Call_Game_OnlineMenuController_ClaimEntry_Game_ServerListEntry(m_Controller, first);
    ASSERT_TRUE(RequestsAnswered(5));
    RunFrames(10);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), gold + 15);
    EXPECT_FALSE(Busy());

    // Three claims of the same entry answered by a replayed success: none answers its request.
    ASSERT_TRUE(m_Server->Command(R"(reply /claim {"result":"ok"})"));
    for (int replay = 0; replay < 3; ++replay)
    {
        SCOPED_TRACE(replay);
        const size_t before = m_Server->Requests().size();
        LogCapture log;
        Call_Game_OnlineMenuController_ClaimEntry_Game_ServerListEntry(m_Controller, first);
        ASSERT_TRUE(RequestsAnswered(before + 1));
        RunFrames(10);
        EXPECT_TRUE(log.Contains("its signature does not answer this request"));
        EXPECT_EQ(Call_Game_GameState_get_Gold(), gold + 15);
        EXPECT_FALSE(Busy());
    }
}

// A claim tapped twice before its reply: the second sends nothing, so the first reply still answers its
// request and grants once. A claim whose connection drops does not hold back the next one.
TEST_F(WebClientTest, OneClaimAwaitsItsReplyAtATimeAndAFailedOneCanBeRetried)
{
    ASSERT_TRUE(m_Server->Command(
        R"(entries [{"id":"e1","title":"Gift","reward":"gold_5","quantity":"3","lifetime":"60","note":""},)"
        R"({"id":"e2","title":"More","reward":"gold_7","quantity":"1","lifetime":"60","note":""}])"));
    Register();
    LoadEntries(1);
    ASSERT_EQ(EntryCount(), 2);
    const Game_ServerListEntry_t first = Entry(0);
    const Game_ServerListEntry_t second = Entry(1);
    const int32_t gold = Call_Game_GameState_get_Gold();
    {
        LogCapture log;
        Call_Game_OnlineMenuController_ClaimEntry_Game_ServerListEntry(m_Controller, first);
        Call_Game_OnlineMenuController_ClaimEntry_Game_ServerListEntry(m_Controller, second);
        EXPECT_TRUE(log.Contains("Inbox claim: a request still awaits its reply; this one is not sent."));
        ASSERT_TRUE(FramesUntil([&] { return m_Server->Requests().size() >= 4 && EntryCount() == 1; }));
        RunFrames(10);
        EXPECT_FALSE(log.Contains("its signature does not answer this request"));
    }
    ASSERT_EQ(m_Server->Requests().size(), 4u) << "registration, list, one claim, the new list";
    EXPECT_NE(GameServerProcess::Field(m_Server->Requests()[2], "body").find("entry=e1"), std::string::npos);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), gold + 15);

    ASSERT_TRUE(m_Server->Command("fault /claim drop"));
    Log()->entries = New_System_Collections_ArrayList();
    Call_Game_OnlineMenuController_ClaimEntry_Game_ServerListEntry(m_Controller, Entry(0));
    ASSERT_TRUE(RequestsAnswered(5));
    ASSERT_TRUE(FramesUntil([&] { return !Busy(); }));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:No connection to the game server. Please try again later."}));
    EXPECT_EQ(Call_Game_GameState_get_Gold(), gold + 15);
    ASSERT_TRUE(m_Server->Command("clear /claim"));
    Call_Game_OnlineMenuController_ClaimEntry_Game_ServerListEntry(m_Controller, Entry(0));
    // Sent again: the service, which granted it before the drop, answers its claimant again, and it is
    // applied once.
    ASSERT_TRUE(FramesUntil([&] { return m_Server->Requests().size() >= 6; }));
    EXPECT_NE(GameServerProcess::Field(m_Server->Requests()[5], "body").find("entry=e2"), std::string::npos);
    ASSERT_TRUE(FramesUntil([&] { return Call_Game_GameState_get_Gold() == gold + 22; }));
    RunFrames(10);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), gold + 22);
}

// A claim answered with a damaged body or with no result: no exception ends the wait, the player is told,
// the busy indicator goes, and nothing is granted; once the service answers again the claim grants once.
TEST_F(WebClientTest, AClaimWithAnUnreadableReplyIsToldAndCanBeClaimedAgain)
{
    ASSERT_TRUE(m_Server->Command(
        R"(entries [{"id":"e1","title":"Gift","reward":"gold_5","quantity":"2","lifetime":"60","note":""}])"));
    Register();
    LoadEntries(1);
    ASSERT_EQ(EntryCount(), 1);
    const Game_ServerListEntry_t first = Entry(0);
    const int32_t gold = Call_Game_GameState_get_Gold();
    for (const char* fault : {"fault /claim damaged", R"(reply /claim {"sig":"x"})", "reply /claim []"})
    {
        SCOPED_TRACE(fault);
        ASSERT_TRUE(m_Server->Command(fault));
        Log()->entries = New_System_Collections_ArrayList();
        LogCapture log;
        const size_t before = m_Server->Requests().size();
        Call_Game_OnlineMenuController_ClaimEntry_Game_ServerListEntry(m_Controller, first);
        EXPECT_TRUE(Busy());
        ASSERT_TRUE(RequestsAnswered(before + 1));
        ASSERT_TRUE(FramesUntil([&] { return !Busy(); }));
        EXPECT_TRUE(log.Contains("Inbox claim not granted: the reply could not be read"));
        EXPECT_FALSE(log.Contains("Exception"));
        EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:No connection to the game server. Please try again later."}));
        EXPECT_EQ(Call_Game_GameState_get_Gold(), gold);
        ASSERT_TRUE(m_Server->Command("clear /claim"));
    }
    Call_Game_OnlineMenuController_ClaimEntry_Game_ServerListEntry(m_Controller, first);
    ASSERT_TRUE(FramesUntil([&] { return Call_Game_GameState_get_Gold() == gold + 10 && EntryCount() == 0; }));
    RunFrames(10);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), gold + 10);
}

// A claim the service refuses as taken (claimed already, with another code): the player is told so, not
// that the connection failed; nothing is granted and the busy indicator goes.
TEST_F(WebClientTest, AClaimRefusedAsTakenIsToldAsClaimedAlready)
{
    ASSERT_TRUE(m_Server->Command(
        R"(entries [{"id":"e1","title":"Gift","reward":"gold_5","quantity":"2","lifetime":"60","note":""}])"));
    Register();
    LoadEntries(1);
    ASSERT_EQ(EntryCount(), 1);
    const int32_t gold = Call_Game_GameState_get_Gold();
    ASSERT_TRUE(m_Server->Command(R"(reply /claim {"result":"used"})"));
    Log()->entries = New_System_Collections_ArrayList();
    LogCapture log;
    const size_t before = m_Server->Requests().size();
    Call_Game_OnlineMenuController_ClaimEntry_Game_ServerListEntry(m_Controller, Entry(0));
    ASSERT_TRUE(RequestsAnswered(before + 1));
    ASSERT_TRUE(FramesUntil([&] { return !Busy(); }));
    RunFrames(5);
    EXPECT_TRUE(log.Contains("Inbox claim not granted: used"));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:This reward was claimed already."}));
    EXPECT_EQ(Call_Game_GameState_get_Gold(), gold);
}

// The inbox's refresh with a damaged registration or entry list: no exception ends the sequence, so the busy
// indicator goes and the player is told; once the service answers again the same refresh lists the entries.
TEST_F(WebClientTest, ADamagedRegistrationOrEntryListEndsTheRefreshAsAFailure)
{
    ASSERT_TRUE(m_Server->Command(
        R"(entries [{"id":"e1","title":"Gift","reward":"gold_5","quantity":"2","lifetime":"60","note":""}])"));
    for (const char* path : {"/register", "/entries"})
    {
        SCOPED_TRACE(path);
        ASSERT_TRUE(m_Server->Command(std::string("fault ") + path + " damaged"));
        Log()->entries = New_System_Collections_ArrayList();
        LogCapture log;
        const size_t before = m_Server->Requests().size();
        Start("RefreshSequence");
        EXPECT_TRUE(Busy());
        ASSERT_TRUE(FramesUntil([&] { return m_Server->Requests().size() > before && !Busy(); }));
        EXPECT_TRUE(log.Contains("Web service reply unreadable, the request failed: JsonException: "));
        const std::vector<std::string> messages = Messages();
        EXPECT_NE(std::find(messages.begin(), messages.end(),
                            "ShowMessage:No connection to the game server. Please try again later."),
                  messages.end());
        EXPECT_EQ(EntryCount(), 0);
        ASSERT_TRUE(m_Server->Command(std::string("clear ") + path));
    }
    Start("RefreshSequence");
    ASSERT_TRUE(FramesUntil([&] { return EntryCount() == 1 && !Busy(); }));
    EXPECT_EQ(Utf8(Entry(0).entryId), "e1");
}

// The record of applied rewards: a key is applied once; the oldest keys go once it holds 256.
TEST_F(WebClientTest, TheRecordOfAppliedRewardsKeepsEachKeyOnce)
{
    EXPECT_TRUE(Call_Game_OnlineMenuController_RecordApplied_String(S("claim:C1:e1")));
    EXPECT_FALSE(Call_Game_OnlineMenuController_RecordApplied_String(S("claim:C1:e1")));
    EXPECT_TRUE(Call_Game_OnlineMenuController_RecordApplied_String(S("claim:C1:e2")));
    // A line break in a key cannot split it into two entries.
    EXPECT_TRUE(Call_Game_OnlineMenuController_RecordApplied_String(S("coupon:A\nclaim:C1:e3")));
    EXPECT_TRUE(Call_Game_OnlineMenuController_RecordApplied_String(S("claim:C1:e3")));
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(Call_Game_OnlineMenuController_RecordApplied_String(S(("coupon:K" + std::to_string(i)).c_str())));
    EXPECT_TRUE(Call_Game_OnlineMenuController_RecordApplied_String(S("claim:C1:e1"))) << "forgotten after 256 newer keys";
    EXPECT_FALSE(Call_Game_OnlineMenuController_RecordApplied_String(S("coupon:K255")));
}

// Replies far longer than their request can need are given up as they arrive, before any is decoded: the
// registration keeps no code, the settings change nothing, the coupon grants nothing.
TEST_F(WebClientTest, RepliesLongerThanTheirKindCanNeedAreGivenUp)
{
    ASSERT_TRUE(m_Server->Command("coupon BIG gem_5 x"));
    const int32_t gems = Call_Game_GameState_get_Gems();
    struct Case
    {
        const char* path;
        const char* routine;
        const char* argument;
    };
    const Case cases[] = {
        {"/register", "RequestRegistration", nullptr},
        {"/config", "RequestServerConfig", nullptr},
        {"/coupon", "RedeemCoupon", "BIG"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // 4 MB: spaces, then the service's own valid reply.
        ASSERT_TRUE(m_Server->Command(std::string("pad ") + c.path + " 4000000"));
        const size_t before = m_Server->Requests().size();
        LogCapture log;
        if (c.argument != nullptr)
            Start(c.routine, c.argument);
        else
            Start(c.routine);
        ASSERT_TRUE(FramesUntil([&] { return m_Server->Requests().size() > before && log.Contains("more bytes than it may have"); }));
        RunFrames(10);
        EXPECT_EQ(OnlineCode(), "");
        EXPECT_EQ(Call_Game_GameState_get_AdNetworkShare(), 90);
        EXPECT_EQ(Call_Game_GameState_get_Gems(), gems);
        ASSERT_TRUE(m_Server->Command(std::string("clear ") + c.path));
    }
    // Unpadded, the same requests are answered.
    Start("RequestRegistration");
    ASSERT_TRUE(FramesUntil([] { return OnlineCode() == "C0001"; }));
}

TEST_F(WebClientTest, SettingsCouponDeviceAndInviteRequestsAndTheirReplies)
{
    ASSERT_TRUE(m_Server->Command("coupon SPRING-1 gem_7 x"));
    ASSERT_TRUE(m_Server->Command("invites 2"));
    const int32_t gems = Call_Game_GameState_get_Gems();

    Start("RequestServerConfig");
    ASSERT_TRUE(FramesUntil([] { return Call_Game_GameState_get_AdNetworkShare() == 75; }));
    EXPECT_EQ(GameServerProcess::Field(LastRequest(), "target"),
              "/config?service=vorna-en&client=vorna-client-4.7&platform=ios&lang=en");
    EXPECT_FALSE(Call_Game_GameState_get_ServerSwitch());
    EXPECT_FALSE(m_Controller->rollEnabled);

    Start("RedeemCoupon", "SPRING-1");
    ASSERT_TRUE(FramesUntil([&] { return Call_Game_GameState_get_Gems() == gems + 7; }));
    // The coupon's fields, then the nonce and time, and the signature over all of them.
    const std::string coupon = LastRequest();
    EXPECT_EQ(GameServerProcess::Field(coupon, "signature"), "ok");
    EXPECT_EQ(GameServerProcess::Field(coupon, "body"),
              std::string("service=vorna-en&coupon=SPRING-1&player=") + kEscapedPlayer + "&platform=ios&lang=en&nonce=" +
                  Nonce(coupon) + "&ts=" + Stamp(coupon) + "&sig=" + EscapedBase64(GameServerProcess::Field(coupon, "sig")));
    EXPECT_TRUE(m_Result->IsSelfActive());
    EXPECT_EQ(Utf8(m_Controller->resultMessage), "7 gems");
    EXPECT_EQ(Utf8(m_Controller->resultFooter), "Thank you for playing!");

    Call_Game_OnlineMenuController_ReportDeviceText(m_Controller);
    ASSERT_TRUE(FramesUntil([&] { return GameServerProcess::Field(m_Server->Requests().back(), "path") == "/device"; }));
    const std::string device = Utf8(Statics_Game_GameCenterLink()->DeviceText);
    EXPECT_EQ(GameServerProcess::Field(LastRequest(), "body"), "service=vorna-en&device=" + device + "&platform=ios");

    Start("RequestInviteReward");
    ASSERT_TRUE(FramesUntil([&] { return Call_Game_GameState_get_Gems() == gems + 67; }));
    const std::string invite = LastRequest();
    EXPECT_EQ(GameServerProcess::Field(invite, "signature"), "ok");
    EXPECT_EQ(GameServerProcess::Field(invite, "target"),
              std::string("/invite?service=vorna-en&player=") + kEscapedPlayer + "&platform=ios&nonce=" + Nonce(invite) +
                  "&sig=" + EscapedBase64(GameServerProcess::Field(invite, "expected")) + "&ts=" + Stamp(invite));
    EXPECT_EQ(Utf8(m_Controller->resultTitle), "2 friends joined");
    EXPECT_EQ(Utf8(m_Controller->resultMessage), "60 gems");
    EXPECT_FALSE(Busy());
}

// Time-outs and damaged replies of the signed registration request: each ends the request without a
// stored code; only the time-out hides the busy panel.
TEST_F(WebClientTest, RegistrationFaultsLeaveTheGameStateAsItWas)
{
    struct Case
    {
        const char* name;
        const char* command;
        bool busyAfter;
        const char* logged; // a fragment of the log
    };
    const Case cases[] = {
        {"time-out", "fault /register timeout", false, nullptr},
        {"dropped", "fault /register drop", true, "Web service error: "},
        {"damaged JSON", "fault /register damaged", true, "Exception"},
        {"not an object", R"(reply /register ["C9"])", true, "Exception"},
        {"missing number", R"(reply /register {"code":"C3"})", true, "KeyNotFoundException"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_Server->Command(c.command));
        const size_t before = m_Server->Requests().size();
        m_Busy->Activate();
        LogCapture log;
        Start("RequestRegistration");
        // Past the 4 s time-out (200 frames of 20 ms) and then some.
        ASSERT_TRUE(FramesUntil([&] { return m_Server->Requests().size() > before; }));
        RunFrames(230);
        EXPECT_EQ(OnlineCode(), "");
        EXPECT_EQ(Busy(), c.busyAfter);
        if (c.logged != nullptr)
            EXPECT_TRUE(log.Contains(c.logged));
        else
            EXPECT_EQ(log.Text(), "");
        ASSERT_TRUE(m_Server->Command("clear /register"));
    }
}

// Replies whose values are of the wrong kind or out of range: the parse ends with an error and what it
// had not yet stored stays as it was.
TEST_F(WebClientTest, MistypedRepliesEndTheParseWithAnError)
{
    struct Case
    {
        const char* name;
        const char* path;
        const char* reply;
        const char* routine;
        const char* error;
    };
    const Case cases[] = {
        {"huge number", "/register", R"({"code":"C7","number":"99999999999"})", "RequestRegistration", "OverflowException"},
        {"number not a number", "/register", R"({"code":"C7","number":"seven"})", "RequestRegistration", "FormatException"},
        {"settings flag not a flag", "/config",
         R"({"switch":"maybe","show":"False","ads":{"a":{"enabled":"True","value":"1"},"b":{"enabled":"True","value":"5"}},)"
         R"("chance":{"enabled":"False","value":"0"},"coupon":{"enabled":"False","coupon":""}})",
         "RequestServerConfig", "FormatException"},
        {"settings without ads", "/config", R"({"switch":"True","show":"False"})", "RequestServerConfig", "KeyNotFoundException"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_Server->Command(std::string("reply ") + c.path + " " + c.reply));
        const size_t before = m_Server->Requests().size();
        LogCapture log;
        Start(c.routine);
        ASSERT_TRUE(RequestsAnswered(before + 1));
        RunFrames(10);
        EXPECT_TRUE(log.Contains(c.error));
        EXPECT_EQ(Call_Game_GameState_get_AdNetworkShare(), 90);
        EXPECT_FALSE(Call_Game_GameState_get_ServerSwitch());
    }
    // The registration's code was stored before its number failed.
    EXPECT_EQ(OnlineCode(), "C7");
}

// Coupon replies: only the service's own signature over what this client sent grants the reward, and
// only once.
TEST_F(WebClientTest, CouponRepliesAreCheckedAndGrantOnce)
{
    // The damaged and out-of-range coupon replies are refused with their errors logged.
    ExpectLoggedError("JsonException: Invalid JSON text");
    ExpectLoggedError("OverflowException: The reward amount is out of range.");
    const int32_t gems = Call_Game_GameState_get_Gems();
    ASSERT_TRUE(m_Server->Command("coupon A gem_5 x"));
    Start("RedeemCoupon", "A");
    ASSERT_TRUE(FramesUntil([&] { return Call_Game_GameState_get_Gems() == gems + 5; }));
    // The same signed reply again, for a code this client did not send.
    const std::string replayed = std::string(R"(reply /coupon {"result":"ok","reward":"gem_5","extra":"x","sig":")") +
                                 GameServerProcess::Field(LastRequest(), "expected") + "\"}";
    struct Case
    {
        const char* name;
        const char* command;
        const char* code;
    };
    const Case cases[] = {
        {"unknown code", "clear /coupon", "B"},
        {"replayed for another code", replayed.c_str(), "C"},
        {"replayed for the same code", replayed.c_str(), "A"},
        {"replayed again", replayed.c_str(), "A"},
        {"replayed a third time", replayed.c_str(), "A"},
        {"wrong signature", R"(reply /coupon {"result":"ok","reward":"gem_5","extra":"x","sig":"AAAA"})", "A"},
        {"huge amount", "coupon H gem_2147483647 x", "H"},
        {"damaged", "fault /coupon damaged", "A"},
        {"dropped", "fault /coupon drop", "A"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_Server->Command(c.command));
        const size_t before = m_Server->Requests().size();
        Start("RedeemCoupon", c.code);
        ASSERT_TRUE(RequestsAnswered(before + 1));
        RunFrames(10);
        EXPECT_EQ(Call_Game_GameState_get_Gems(), gems + 5);
        ASSERT_TRUE(m_Server->Command("clear /coupon"));
    }
}

TEST_F(WebClientTest, SignedRequestsNeedAPlayerAndTheListACode)
{
    for (bool tampered : {false, true})
    {
        SCOPED_TRACE(tampered);
        // An empty id is stored as the reserved one; an id edited outside the game reads as empty.
        Call_Game_GameCenterLink_StorePlayer_String_String(S(""), S("Ada"));
        if (tampered)
            Call_VornaEngine_PlayerPrefs_SetString_String_String(S("gc.PlayerId"), S("G:666"));
        EXPECT_FALSE(Call_Game_OnlineMenuController_HasPlayerId(m_Controller));
        Start("RequestRegistration");
        RunFrames(5);
    }
    Call_Game_GameCenterLink_StorePlayer_String_String(S(kPlayerId), S("Ada"));
    Start("RequestEntryList");
    RunFrames(5);
    // Each refusal showed the sign-in alert and sent nothing.
    EXPECT_EQ(MessageBoxes(), 3u);
    EXPECT_TRUE(m_Server->Requests(0, 0.2).empty());
}

// The hub's inbox button, signed out, asks the client for the inbox once: the sign-in alert shows once
// (each alert is a native message box the player dismisses on its own), nothing is sent, the busy panel
// is hidden again. Signed in, the same fetch registers and then loads the list, with no alert.
TEST_F(WebClientTest, OneInboxFetchSignedOutRaisesTheSignInAlertOnce)
{
    for (bool keptCode : {false, true})
    {
        SCOPED_TRACE(keptCode);
        // A code kept from an earlier sign-in does not make the list askable without the player.
        Call_Game_GameState_set_OnlineCode_String(S(keptCode ? "C0001" : ""));
        Call_Game_GameCenterLink_StorePlayer_String_String(S(""), S("Ada"));
        const size_t boxes = MessageBoxes();
        const size_t sent = m_Server->Requests().size();
        Log()->entries = New_System_Collections_ArrayList();
        Call_Game_OnlineMenuController_FetchInbox(m_Controller);
        RunFrames(30);
        EXPECT_EQ(MessageBoxes(), boxes + 1);
        EXPECT_EQ(GetNativeServicesHostRecord().messageBoxes.back().text, "Please sign in to Game Center.");
        EXPECT_EQ(m_Server->Requests(0, 0.2).size(), sent);
        EXPECT_FALSE(Busy());
    }

    Call_Game_GameState_set_OnlineCode_String(S(""));
    Call_Game_GameCenterLink_StorePlayer_String_String(S(kPlayerId), S("Ada"));
    const size_t boxes = MessageBoxes();
    const size_t sent = m_Server->Requests().size();
    Call_Game_OnlineMenuController_FetchInbox(m_Controller);
    ASSERT_TRUE(FramesUntil([&] { return m_Server->Requests().size() >= sent + 2 && !Busy(); }));
    const std::vector<std::string>& requests = m_Server->Requests();
    EXPECT_EQ(GameServerProcess::Field(requests[sent], "target").rfind("/register?", 0), 0u) << requests[sent];
    EXPECT_EQ(GameServerProcess::Field(requests[sent + 1], "target").rfind("/entries?", 0), 0u) << requests[sent + 1];
    EXPECT_EQ(MessageBoxes(), boxes);
}

TEST_F(WebClientTest, GatesWithoutANetworkShowTheirTextAndSendNothing)
{
    OnlineTestDevice::Reachability() = 0;
    Start("RegistrationGate");
    Start("EntryListGate");
    RunFrames(5);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:No connection to the game server. Please try again later.", "ShowMessage:No connection to the game server."}));
    EXPECT_TRUE(m_Server->Requests(0, 0.2).empty());
}

// A reward code: kind, id and amount by its parts, scaled by the claimed entry's quantity.
TEST_F(WebClientTest, RewardCodesChangeTheGameStateByKind)
{
    m_Controller->selectedEntry.quantity = 3;
    const int32_t gold = Call_Game_GameState_get_Gold();
    const int32_t gems = Call_Game_GameState_get_Gems();
    const int32_t energy = Call_Game_GameState_get_Energy();
    Call_Game_OnlineMenuController_ApplyRewardCode_String_Boolean(m_Controller, S("gold_5"), true);
    Call_Game_OnlineMenuController_ApplyRewardCode_String_Boolean(m_Controller, S("gem_-4"), false);
    Call_Game_OnlineMenuController_ApplyRewardCode_String_Boolean(m_Controller, S("energy_2_5"), true);
    Call_Game_OnlineMenuController_ApplyRewardCode_String_Boolean(m_Controller, S("item_2_5"), true);
    Call_Game_OnlineMenuController_ApplyRewardCode_String_Boolean(m_Controller, S("special_5"), false);
    Call_Game_OnlineMenuController_ApplyRewardCode_String_Boolean(m_Controller, S("grant_9"), false);
    Call_Game_OnlineMenuController_ApplyRewardCode_String_Boolean(m_Controller, S("Gold_5"), false);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), gold + 15);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), gems - 4);
    EXPECT_EQ(Call_Game_GameState_get_Energy(), energy + 15);
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "OnServerReward", "RefreshGold", "ShowMessage:Gold x15",
                              "OnServerReward", "RefreshGems", "ShowMessage:-4 gems",
                              "OnServerReward", "RefreshEnergy", "ShowMessage:Energy x15",
                              "OnServerReward", "OnItemGrant:2,15",
                              "OnServerReward", "OnSpecialGrant:",
                              "OnServerReward", "OnServerGrant:9", "ShowMessage:A reward was granted.",
                              "OnServerReward"}));
    // Out of range and not a number: an error before anything changes.
    for (const char* code : {"gold_2147483647", "gold_x", "gold_1_y"})
    {
        SCOPED_TRACE(code);
        EXPECT_FALSE(test_support::RaisedBy([&] { Call_Game_OnlineMenuController_ApplyRewardCode_String_Boolean(m_Controller, S(code), false); }).empty());
        EXPECT_EQ(Call_Game_GameState_get_Gold(), gold + 15);
    }
}

} // namespace

namespace
{

using game_test::S;
using game_test::Utf8;

// The capture rectangles on a 1136 x 640 screen, worked by hand: type 1 is 0.54 of the width and 1.03 of
// that high, type 2 a square of 0.42 of the width, type 3 the whole width and 0.56 of it high, type 4 0.53
// of the width and 0.84 of that high, centred.
class OnlineCaptureRect : public GameScriptTest
{
};

TEST_F(OnlineCaptureRect, TypesOneToFourOnAWideScreen)
{
    struct Case
    {
        int type;
        float x, y, w, h;
    };
    const Case cases[] = {
        {1, 261.28f, 4.5f, 613, 631}, {2, 113.6f, 81.5f, 477, 477}, {3, 0.0f, 2.0f, 1136, 636},
        {4, 267.0f, 67.0f, 602, 506}, {5, 0.0f, 0.0f, 0, 0},      {0, 0.0f, 0.0f, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const VornaEngine_Rect_t r = Call_Game_OnlineMenuController_CaptureRect_Int32_Int32_Int32(c.type, 1136, 640);
        EXPECT_NEAR(r.m_XMin, c.x, 1e-3f);
        EXPECT_NEAR(r.m_YMin, c.y, 1e-3f);
        EXPECT_EQ(r.m_Width, c.w);
        EXPECT_EQ(r.m_Height, c.h);
    }
}

// The same rectangles over the menu UI's design area (1136 x 640 units, centred), worked by hand: on a 16:9
// screen the area is the screen and the rectangle the plain one; at 2 pixels a unit it doubles; on a 4:3
// screen (1024 x 768: 852 units high, 1.109 units a pixel) the area is 1024 x 577 from y 95; on a portrait
// 640 x 1000 screen (1775 units high) 640 x 361 from y 319; on a 2:1 screen (1280 x 640, 1 unit a pixel) 1136 x
// 640 from x 72; a type-1 capture taller than its area is cut to the screen.
TEST_F(OnlineCaptureRect, OverTheUIsAreaOnScreensOfEveryShape)
{
    struct Case
    {
        int type, width, height;
        float unitsPerPixel;
        float x, y, w, h;
    };
    const float fourThree = 852.0f / 768.0f;
    const float portrait = 1775.0f / 1000.0f;
    const Case cases[] = {
        {1, 1136, 640, 1.0f, 261.28f, 4.5f, 613, 631},
        {2, 1136, 640, 1.0f, 113.6f, 81.5f, 477, 477},
        {2, 2272, 1280, 0.5f, 227.2f, 163.0f, 954, 954},
        // 4:3: area 1024 x 577 (640 / 1.109 = 576.9) from y floor(95.5) = 95; type 2: w = nearest(430.08) = 430,
        // x = 102.4, y = 95 + (577 - 430) / 2 = 168.5; type 1: w = nearest(552.96) = 553, h = nearest(569.59) =
        // 570, y = 95 + 3.5 = 98.5.
        {2, 1024, 768, fourThree, 102.4f, 168.5f, 430, 430},
        {1, 1024, 768, fourThree, 235.52f, 98.5f, 553, 570},
        // Portrait: area 640 x 361 (640 / 1.775 = 360.6) from y floor(319.5) = 319; type 2: w = nearest(268.8) =
        // 269 at x 64, y 319 + (361 - 269) / 2 = 365.
        {2, 640, 1000, portrait, 64.0f, 365.0f, 269, 269},
        // 2:1: type 1 over 1136 x 640 from x 72: x = 72 + 261.28, as on the 16:9 screen.
        {1, 1280, 640, 1.0f, 333.28f, 4.5f, 613, 631},
        // Type 4 on the 16:9 screen: the plain rectangle.
        {4, 1136, 640, 1.0f, 267.0f, 67.0f, 602, 506},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + " on " + std::to_string(c.width) + "x" + std::to_string(c.height));
        const VornaEngine_Rect_t r =
            Call_Game_OnlineMenuController_CaptureRectOnUI_Int32_Int32_Int32_Single_Int32_Int32(
                c.type, c.width, c.height, c.unitsPerPixel, 1136, 640);
        EXPECT_NEAR(r.m_XMin, c.x, 1e-2f);
        EXPECT_NEAR(r.m_YMin, c.y, 1e-2f);
        EXPECT_EQ(r.m_Width, c.w);
        EXPECT_EQ(r.m_Height, c.h);
    }
    // Without a UI root the area is the screen: a type-1 capture on a screen shorter than 0.556 of its width
    // (1136 x 600) is 613 x 631 from y -15.5, cut to 0 .. 600.
    const VornaEngine_Rect_t cut =
        Call_Game_OnlineMenuController_CaptureRectOnUI_Int32_Int32_Int32_Single_Int32_Int32(1, 1136, 600, 0.0f, 0, 0);
    EXPECT_NEAR(cut.m_XMin, 261.28f, 1e-2f);
    EXPECT_EQ(cut.m_YMin, 0.0f);
    EXPECT_EQ(cut.m_Width, 613);
    EXPECT_EQ(cut.m_Height, 600);
    // No capture type: nothing.
    const VornaEngine_Rect_t none = Call_Game_OnlineMenuController_CaptureRectOnUI_Int32_Int32_Int32_Single_Int32_Int32(
        7, 1136, 640, 1.0f, 1136, 640);
    EXPECT_EQ(none.m_Width, 0.0f);
}

class OnlinePanelsTest : public OnlineMenuTest
{
};

TEST_F(OnlinePanelsTest, PagesAdvanceAndTheLastClosesThemAll)
{
    Call_Game_OnlineMenuController_ShowNextPage(m_Controller); // no pages: nothing happens
    GameObject* frame = FindNamed("ListFrame");
    ASSERT_NE(frame, nullptr);
    frame->Activate();
    std::vector<GameObject*> pages;
    zentu::vm::ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GameObject), 3);
    for (int i = 0; i < 3; ++i)
    {
        pages.push_back(&Named(("Page" + std::to_string(i)).c_str(), frame, i == 0));
        game::ElementsOf<VornaEngine_GameObject_t*>(array)[i] = Wrap<VornaEngine_GameObject_t>(pages.back());
    }
    m_Controller->pages = array;
    m_Controller->pageTextures = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Object), 3);
    Call_Game_OnlineMenuController_ShowNextPage(m_Controller);
    EXPECT_FALSE(pages[0]->IsSelfActive());
    EXPECT_TRUE(pages[1]->IsSelfActive());
    Call_Game_OnlineMenuController_ShowNextPage(m_Controller);
    EXPECT_TRUE(pages[2]->IsSelfActive());
    const int page2 = pages[2]->GetInstanceID();
    Call_Game_OnlineMenuController_ShowNextPage(m_Controller);
    EXPECT_EQ(PPtrBase::Dereference(page2), nullptr);
    EXPECT_FALSE(frame->IsSelfActive());
}

TEST_F(OnlinePanelsTest, OptionsAndPanelsOpenAndClose)
{
    zentu::vm::ManagedArray* none = game::NewStringArray(0);
    Call_Game_OnlineMenuController_OnOptionListReceived_StringArray(m_Controller, none);
    EXPECT_FALSE(m_Controller->optionAvailable);
    zentu::vm::ManagedArray* texts = game::NewStringArray(2);
    game::ElementsOf<zentu::vm::ManagedString*>(texts)[0] = S("other");
    game::ElementsOf<zentu::vm::ManagedString*>(texts)[1] = S("share");
    Call_Game_OnlineMenuController_OnOptionListReceived_StringArray(m_Controller, texts);
    EXPECT_TRUE(m_Controller->optionAvailable);
    Call_Game_OnlineMenuController_OnOptionListReceived_StringArray(m_Controller, none);
    EXPECT_TRUE(m_Controller->optionAvailable);

    m_Result->Activate();
    Call_Game_OnlineMenuController_CloseResultPanel(m_Controller);
    EXPECT_FALSE(m_Result->IsSelfActive());
    m_Busy->Activate();
    Call_Game_OnlineMenuController_HideBusyPanel(m_Controller);
    EXPECT_FALSE(Busy());
    m_Controller->shareImageData = S("AAAA");
    Call_Game_OnlineMenuController_CloseShareDialog(m_Controller);
    EXPECT_EQ(m_Controller->shareImageData, nullptr);
    EXPECT_EQ(Utf8(Call_Game_OnlineMenuController_EncodeBase64_String_System_Text_Encoding(S("Man"), Call_System_Text_Encoding_get_ASCII())),
              "TWFu");
}

} // namespace

namespace
{

// The menu scene's start binds the client once (a bound client keeps its objects), the environment names
// another service when it gives an http or https address, and the message box shows the client's messages
// as the scene flow's notices.
TEST_F(WebClientTest, TheMenuStartBindsOnceTheEnvironmentNamesTheServiceAndTheBoxShowsNotices)
{
    VornaEngine_GameObject_t* busy = m_Controller->busyPanel;
    ASSERT_NE(busy, nullptr);
    m_Controller->busyPanel = nullptr;
    Call_Game_OnlineMenuController_OnMenuStart(m_Controller);
    EXPECT_EQ(m_Controller->busyPanel, nullptr) << "bound already";
    m_Controller->panelRoot = nullptr;
    Call_Game_OnlineMenuController_OnMenuStart(m_Controller);
    EXPECT_EQ(m_Controller->busyPanel, busy);

    struct Case
    {
        const char* setting;
        const char* address;
    };
    const Case cases[] = {{"http://127.0.0.1:9", "http://127.0.0.1:9/x"},
                          {"https://play.vorna.example", "https://play.vorna.example/x"},
                          {"file:///etc/passwd", "http://127.0.0.1:8640/x"},
                          {"127.0.0.1:9", "http://127.0.0.1:8640/x"},
                          {"", "http://127.0.0.1:8640/x"}};
    for (const Case& c : cases)
    {
        setenv("VORNA_GAME_SERVER", c.setting, 1);
        Call_Game_OnlineMenuController_ConfigureServer_String(nullptr);
        EXPECT_EQ(game_test::Utf8(Call_Game_OnlineMenuController_ServiceUrl_String(m_Controller, game_test::S("/x"))), c.address)
            << c.setting;
    }
    unsetenv("VORNA_GAME_SERVER");
    Call_Game_OnlineMenuController_ConfigureServer_String(nullptr);
    EXPECT_EQ(game_test::Utf8(Call_Game_OnlineMenuController_ServiceUrl_String(m_Controller, game_test::S("/x"))), "http://127.0.0.1:8640/x");
    Call_Game_OnlineMenuController_ConfigureServer_String(game_test::S(m_Server->Address().c_str()));

    GameObject& flow = NewGameObject();
    flow.SetName("SceneFlow");
    auto* notices = reinterpret_cast<Game_MenuMessageLog_t*>(GetOrCreateManagedWrapper(AddScript(flow, "MenuMessageLog")));
    GameObject& box = NewGameObject();
    box.SetName("PlayerMessageBox");
    auto* shown = reinterpret_cast<Game_OnlineMessageBox_t*>(GetOrCreateManagedWrapper(AddScript(box, "OnlineMessageBox")));
    Call_Game_OnlineMessageBox_ShowMessage_String(shown, game_test::S("The code was redeemed."));
    ASSERT_NE(notices->received, nullptr);
    ASSERT_EQ(Call_System_Collections_ArrayList_get_Count(notices->received), 1);
    EXPECT_EQ(game_test::Utf8(reinterpret_cast<game::ManagedString*>(Call_System_Collections_ArrayList_get_Item_Int32(notices->received, 0))),
              "ShowToast The code was redeemed.");
}

} // namespace
