// The web client's reply fuzz target (tests/fuzz/WebReply) on its seeds: each seed gives the verdict it
// was made for, and every prefix of every seed (damaged replies cut anywhere) ends in a verdict too.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "OnlineMenuFixture.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/fuzz/WebReply/WebReplyTarget.h"
#include "tests/support/TestFolders.h"

namespace
{

class WebReplyFuzzSeeds : public OnlineMenuTest
{
protected:
    // The notice's and the own record's handlers make the platform's bridge objects when the scene has none;
    // they would outlive the test and answer the next test's lookups.
    void TearDown() override
    {
        game_test::DestroyNamedObject("NativeApplication");
        game_test::DestroyNamedObject("GameCenter");
        OnlineMenuTest::TearDown();
    }
};

TEST_F(WebReplyFuzzSeeds, SeedsGiveTheirVerdictsAndTheirPrefixesEndCleanly)
{
    // The start of each seed's verdict: whether the handler returned, then the state after it.
    const std::map<std::string, std::string> verdicts = {
        {"registration.json", "accepted: gems 30, code 'C0001', entries 0"},
        {"crafted-registration-huge-number.json", "refused (OverflowException): gems 30, code 'C1'"},
        {"crafted-registration-damaged.json", "refused (JsonException): gems 30, code ''"},
        {"entries.json", "accepted: gems 30, code '', entries 1"},
        {"crafted-entries-huge-lifetime.json", "refused (ArgumentOutOfRangeException): gems 30, code '', entries 0"},
        {"crafted-entries-not-numbers.json", "refused (FormatException): gems 30, code '', entries 0"},
        {"settings.json", "accepted: gems 30"},
        {"crafted-settings-wrong-types.json", "refused ("},
        {"crafted-coupon-forged.json", "accepted: gems 30"},
        {"crafted-coupon-null-reward.json", "refused (NullReferenceException): gems 30"},
        {"invites.json", "accepted: gems 90"},
        {"crafted-invites-not-a-list.json", ""},
        {"reward-five-parts.txt", "accepted: gems 30"},
        {"crafted-reward-huge.txt", "accepted: gems 30"},
        {"top-list.json", "accepted: gems 30"},
        {"crafted-top-list-count-text.json", "refused (InvalidCastException): gems 30"},
        {"crafted-top-list-huge-count.json", "refused ("},
        {"reward-code-reply.json", "accepted: gems 35"},
        {"crafted-reward-code-foreign.json", "accepted: gems 30"},
        {"crafted-reward-code-short-record.json", "refused (IndexOutOfRangeException): gems 30"},
        {"crafted-reward-code-damaged.json", "refused ("},
        {"crafted-reward-code-other-nonce.json", "accepted: gems 30"},
        {"crafted-reward-code-other-player.json", "accepted: gems 30"},
        {"crafted-invites-other-nonce.json", "accepted: gems 30"},
        {"gallery.json", "accepted: gems 30, code '', entries 0, pages 2, asked server/entry-picture.png server/entry-picture.png"},
        {"crafted-gallery-local-files.json", "accepted: gems 30, code '', entries 0, pages 3, asked"},
        {"crafted-gallery-many-entries.json", "accepted: gems 30, code '', entries 0, pages 64, asked"},
        {"crafted-gallery-picture-not-object.json", "refused (InvalidOperationException): gems 30, code '', entries 0, pages 1, asked"},
        {"notice.json", "accepted: gems 30, code '', entries 0, asked server/notice server/picture.png, notice shown, link 'http://vorna.test/promo', picture shown"},
        {"crafted-notice-local-files.json", "accepted: gems 30, code '', entries 0, asked server/notice, notice shown, link '', picture hidden"},
        // A notice without its link ends as a failed one does, nothing shown (it once raised KeyNotFoundException).
        {"crafted-notice-missing-link.json", "accepted: gems 30, code '', entries 0, asked server/notice, notice hidden, link ''"},
        {"own-record.json", "accepted: gems 30, code '', entries 0, asked server/record, notice hidden, link '', picture shown, rank '12'"},
        // An inbox claim's reply, unsigned, refused, damaged or not an object: nothing granted, the busy panel
        // down (a damaged one used to end the wait with the parser's exception, the panel left up).
        {"crafted-claim-unsigned.json", "accepted: gems 30, code '', entries 0, busy hidden"},
        {"crafted-claim-used.json", "accepted: gems 30, code '', entries 0, busy hidden"},
        {"crafted-claim-damaged.json", "accepted: gems 30, code '', entries 0, busy hidden"},
        {"crafted-claim-not-an-object.json", "accepted: gems 30, code '', entries 0, busy hidden"},
        {"crafted-own-record-rank-null.json", "accepted: gems 30, code '', entries 0, asked server/record, notice hidden, link '', picture shown, rank ''"},
    };
    size_t seeds = 0;
    LogCapture quiet;
    for (const auto& entry : std::filesystem::directory_iterator(VORNA_WEB_REPLY_SEED_DIR))
    {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        const auto expected = verdicts.find(name);
        ASSERT_NE(expected, verdicts.end()) << "a seed without its verdict";
        const std::string verdict = FuzzWebReply(m_Controller, data, bytes.size());
        EXPECT_EQ(verdict.substr(0, expected->second.size()), expected->second) << verdict;
        for (size_t n = 0; n < bytes.size(); ++n)
        {
            const std::string cut = FuzzWebReply(m_Controller, data, n);
            EXPECT_TRUE(cut.rfind("accepted", 0) == 0 || cut.rfind("refused", 0) == 0) << n << ": " << cut;
        }
        ++seeds;
    }
    EXPECT_EQ(seeds, verdicts.size());
}

// The own record's reply through the same handler (':'): a record with a rank shows it in the share dialog;
// one without a readable rank (null, missing, not an object, not JSON) ends the share as an empty reply does.
// Each of them hides the busy panel the request showed, and none logs an error (the share used to end with
// the null member's or the parser's exception, logged, and the busy panel left up).
TEST_F(WebReplyFuzzSeeds, AnOwnRecordWithoutARankEndsTheShareAndHidesTheBusyPanel)
{
    struct Case
    {
        const char* reply;
        const char* rank; // the dialog's rank label afterwards (the fuzz target empties it first)
    };
    const Case cases[] = {
        {"{\"rank\":\"12\"}", "12"}, {"{\"rank\":7}", "7"}, {"{\"rank\":null}", ""},
        {"{\"place\":\"3\"}", ""},  {"[\"12\"]", ""},       {"{\"rank\":", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reply);
        const std::string bytes = std::string(":") + c.reply;
        const std::string verdict =
            FuzzWebReply(m_Controller, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(verdict.rfind("accepted", 0), 0u) << verdict;
        EXPECT_NE(verdict.find(std::string("rank '") + c.rank + "'"), std::string::npos) << verdict;
        EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(m_Controller->busyPanel)) << verdict;
    }
}

} // namespace
