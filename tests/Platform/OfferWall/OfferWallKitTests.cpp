// The offer-wall kit against a service the test plays: connection, content, show and dismiss, videos that
// end by themselves, and the balance with its award claims, where only a reply signed over the claim's own
// nonce pays, once.
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include <nettle/base64.h>
#include <nettle/hmac.h>

#include "Platform/OfferWall/OfferWall.h"
#include "tests/support/HttpPump.h"
#include "tests/support/LoopbackHttpServer.h"

namespace
{

const std::string kKey = "test-offer-wall-key";
// The string has 5 characters but 6 bytes, so its signed form starts with "6:" and a count of
// characters would not match. Its colon and space also have to come through the length prefix and
// the URL escaping unchanged.
const std::string kPlayer = "G:7 \xC3\xA9";

// The service's signature, written here from the protocol: each field's UTF-8 byte count, ':', the bytes.
std::string Sign(const std::vector<std::string>& fields)
{
    // The length before each field keeps the borders between fields in the signed text: {"ab",
    // "c"} gives "2:ab1:c" and {"a", "bc"} gives "1:a2:bc". Plain joining would give both the same
    // signature.
    std::string message;
    for (const std::string& field : fields)
        message += std::to_string(field.size()) + ':' + field;
    hmac_sha256_ctx context;
    hmac_sha256_set_key(&context, kKey.size(), reinterpret_cast<const uint8_t*>(kKey.data()));
    hmac_sha256_update(&context, message.size(), reinterpret_cast<const uint8_t*>(message.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    hmac_sha256_digest(&context, sizeof digest, digest);
    // The 32 digest bytes encode to 44 characters, padding included. The raw encoder writes no
    // terminating zero, so the string must be built from the array's size.
    char text[BASE64_ENCODE_RAW_LENGTH(SHA256_DIGEST_SIZE)];
    base64_encode_raw(text, sizeof digest, digest);
    return std::string(text, sizeof text);
}

// Undoes URL and form escaping byte by byte: "G%3A7+%C3%A9" becomes kPlayer. The two characters
// after a % must be hex digits, because stoi throws when it finds no number.
std::string Unescaped(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A % without two characters behind it is copied as it stands: in "%4" the size is 2, so 0
        // + 2 < 2 fails.
        if (text[i] == '%' && i + 2 < text.size())
        {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Stops on the second hex digit; the loop's own increment then steps past it.
            i += 2;
        }
        else
            out += text[i] == '+' ? ' ' : text[i];
    }
    return out;
}

// Splits a query or form body at each '&'. A piece without '=' is dropped, a repeated name keeps
// its last value, and only the values are unescaped, not the names.
std::map<std::string, std::string> Values(const std::string& encoded)
{
    std::map<std::string, std::string> values;
    size_t start = 0;
    // The loop ends because start moves past the size after the last piece: "a=1&b=2" has 7
    // characters, the second piece ends at 7, and start becomes 8.
    while (start <= encoded.size())
    {
        size_t end = encoded.find('&', start);
        if (end == std::string::npos)
            end = encoded.size();
        const std::string pair = encoded.substr(start, end - start);
        // Only the first '=' separates, so a value that itself contains '=', such as unescaped
        // base64 padding, stays whole.
        const size_t equals = pair.find('=');
        if (equals != std::string::npos)
            values[pair.substr(0, equals)] = Unescaped(pair.substr(equals + 1));
        start = end + 1;
    }
    return values;
}

// Without a '?' find returns npos, and substr then yields the whole target.
std::string Path(const LoopbackHttpRequest& request) { return request.target.substr(0, request.target.find('?')); }

std::map<std::string, std::string> QueryOf(const LoopbackHttpRequest& request)
{
    const size_t mark = request.target.find('?');
    return mark == std::string::npos ? std::map<std::string, std::string>() : Values(request.target.substr(mark + 1));
}

// The service: answers as the game's own does, unless a test changes how.
struct Service
{
    // Answer holds this for its whole run. A test that takes it must let go before it drains the
    // kit, or the service could not reply.
    std::mutex lock;
    std::string contentReply = R"({"status":"ok","available":true,"kind":"offers","seconds":0})";
    std::map<std::string, int> awards{{"award-1", 25}};
    // Claim replies: "signed" (the real one), "forged" (a wrong signature), "stale" (signed over another
    // nonce), "other" (another award's), "damaged" (the real one cut short), "refused" (a 500).
    std::string claimMode = "signed";
    // Awards handed out and no longer listed, whose player is answered again (as the game's own service does).
    std::map<std::string, int> handedOut;
    bool signBalance = true;
    int claims = 0;
    // Stays false once one balance or claim request carries a wrong player or signature, since
    // Answer only ever combines into it with &=.
    bool requestsVerified = true;

    LoopbackHttpReply Answer(const LoopbackHttpRequest& request)
    {
        std::lock_guard<std::mutex> guard(lock);
        const std::string path = Path(request);
        if (path == "/offerwall/connect")
            return LoopbackReply(200, "OK", R"({"status":"ok"})");
        if (path == "/offerwall/content")
            return LoopbackReply(200, "OK", contentReply);
        if (path == "/offerwall/balance")
        {
            auto query = QueryOf(request);
            // The nonce and timestamp come from the request itself, so this checks that the
            // signature covers them, not which values they have. A missing parameter reads as an
            // empty string.
            requestsVerified &= query["player"] == kPlayer &&
                                query["sig"] == Sign({"offerwall-balance", kPlayer, query["nonce"], query["ts"]});
            // The same awards in two forms, both in the map's order: ids is the bare list that
            // gets signed (a,b) and list is the quoted one for the JSON ("a","b").
            std::string ids, list;
            int balance = 0;
            for (const auto& [id, amount] : awards)
            {
                ids += (ids.empty() ? "" : ",") + id;
                list += std::string(list.empty() ? "" : ",") + "\"" + id + "\"";
                balance += amount;
            }
            const std::string sig =
                signBalance ? Sign({"offerwall-balance-reply", kPlayer, "gems", std::to_string(balance), ids, query["nonce"]}) : "x";
            return LoopbackReply(200, "OK", R"({"status":"ok","currency":"gems","balance":")" + std::to_string(balance) +
                                                R"(","awards":[)" + list + R"(],"sig":")" + sig + "\"}");
        }
        if (path == "/offerwall/claim")
        {
            // Counted before the mode is looked at, so claims answered with a 500 or a damaged
            // body count too.
            ++claims;
            auto form = Values(request.body);
            requestsVerified &= form["player"] == kPlayer &&
                                form["sig"] == Sign({"offerwall-claim", kPlayer, form["award"], form["nonce"], form["ts"]});
            // The foreign award is also the one signed below, so the signature itself is right and
            // only the award's name differs from the claim.
            const std::string award = claimMode == "other" ? "award-9" : form["award"];
            // The counts are tested before indexing, so an unknown award gives 0 without being
            // inserted into the map, where the next balance would list it. A claim does not remove
            // the award either; tests that need it gone clear the map themselves.
            const std::string amount = std::to_string(awards.count(form["award"])      ? awards[form["award"]]
                                                      : handedOut.count(form["award"]) ? handedOut[form["award"]]
                                                                                       : 0);
            if (claimMode == "refused")
                return LoopbackReply(500, "Internal Server Error", "{}");
            std::string nonce = claimMode == "stale" ? "0000000000000001" : form["nonce"];
            std::string sig = Sign({"offerwall-claim-reply", kPlayer, award, "gems", amount, "ok", nonce});
            // Swapping one character between A and B always changes the signature while keeping
            // its length and its base64 alphabet.
            if (claimMode == "forged")
                sig[3] = sig[3] == 'A' ? 'B' : 'A';
            const std::string body = R"({"status":"ok","award":")" + award + R"(","currency":"gems","amount":")" + amount +
                                     R"(","sig":")" + sig + "\"}";
            return LoopbackReply(200, "OK", claimMode == "damaged" ? body.substr(0, body.size() / 2) : body);
        }
        return LoopbackReply(404, "Not Found", "{}");
    }
};

// Gives each test a fresh service, a loopback server in front of it and a configured kit that is
// not yet connected. Tests start calls on the kit, then use Drain to let the transfers finish and
// compare the events in order.
class OfferWallKitTest : public ::testing::Test
{
protected:
    Service service;
    // The handler refers to service, so service is declared first: members are destroyed in
    // reverse order, and it outlives the server.
    LoopbackHttpServer server{[this](const LoopbackHttpRequest& request) { return service.Answer(request); }};
    OfferWallKit kit;

    void SetUp() override
    {
        OfferWallSettings settings;
        settings.server = server.Url("");
        if (!settings.server.empty() && settings.server.back() == '/')
            settings.server.pop_back();
        settings.player = kPlayer;
        settings.key = kKey;
        kit.Configure(settings);
    }

    // The events of the transfers started so far, once every one has ended (bounded).
    std::vector<OfferWallEvent> Drain()
    {
        // An ASSERT cannot be used in a function that returns a value, so after a timeout the test
        // is marked failed and the events queued so far are still returned.
        EXPECT_TRUE(PumpHttpUntil([this] { return kit.PendingTransfers() == 0; }));
        std::vector<OfferWallEvent> events;
        OfferWallEvent event;
        while (kit.NextEvent(event))
            events.push_back(event);
        return events;
    }

    static std::vector<OfferWallEventKind> Kinds(const std::vector<OfferWallEvent>& events)
    {
        std::vector<OfferWallEventKind> kinds;
        for (const OfferWallEvent& event : events)
            kinds.push_back(event.kind);
        return kinds;
    }

    // Drain also removes the success event, so a test's later comparisons start from an empty
    // queue. A failed ASSERT here leaves only this helper, not the calling test.
    void Connect()
    {
        kit.Connect();
        ASSERT_EQ(Kinds(Drain()), std::vector<OfferWallEventKind>{OfferWallEventKind::ConnectSuccess});
    }
};

using K = OfferWallEventKind;

TEST_F(OfferWallKitTest, ContentIsRequestedShownAndDismissed)
{
    const int wall = kit.CreatePlacement("menu_offers");
    kit.RequestContent(wall);
    auto events = Drain();
    ASSERT_EQ(Kinds(events), std::vector<K>{K::RequestFailure});
    EXPECT_EQ(events[0].text, "the offer wall is not connected");

    Connect();
    EXPECT_TRUE(kit.IsConnected());
    EXPECT_EQ(kit.PlacementName(wall), "menu_offers");
    kit.RequestContent(wall);
    EXPECT_EQ(Kinds(Drain()), (std::vector<K>{K::RequestSuccess, K::ContentReady}));
    EXPECT_TRUE(kit.IsContentAvailable(wall));
    EXPECT_TRUE(kit.IsContentReady(wall));
    // Showing uses up the ready state at once, while the content still counts as available until
    // it is dismissed.
    kit.ShowContent(wall);
    EXPECT_EQ(kit.ShownPlacement(), wall);
    EXPECT_TRUE(kit.IsContentAvailable(wall));
    EXPECT_FALSE(kit.IsContentReady(wall));
    // An offer wall without seconds stays until it is closed.
    kit.Update(1000.0);
    EXPECT_EQ(Kinds(Drain()), std::vector<K>{K::ContentShow});
    kit.CloseContent();
    events = Drain();
    ASSERT_EQ(Kinds(events), std::vector<K>{K::ContentDismiss});
    EXPECT_EQ(events[0].placement, wall);
    // Dismissed content is gone.
    EXPECT_FALSE(kit.IsContentAvailable(wall));
    kit.ShowContent(wall);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(OfferWallKitTest, ARequestMadeWhileConnectingIsSentOnceConnected)
{
    const int wall = kit.CreatePlacement("menu_offers");
    kit.Connect();
    kit.RequestContent(wall);
    // Both calls were made before any pumping, yet the request does not fail as it does on an
    // unconnected kit: its events follow the connection's.
    EXPECT_EQ(Kinds(Drain()), (std::vector<K>{K::ConnectSuccess, K::RequestSuccess, K::ContentReady}));
    EXPECT_TRUE(kit.IsContentReady(wall));
}

TEST_F(OfferWallKitTest, AVideoEndsByItselfAfterItsSeconds)
{
    service.contentReply = R"({"status":"ok","available":true,"kind":"video","seconds":2.5})";
    Connect();
    const int video = kit.CreatePlacement("bonus_video");
    kit.RequestContent(video);
    Drain();
    // Update takes a point in time, not a step. This sets the clock before the video starts, so
    // 2.5 seconds from 10.0 end at 12.5: at 12.4 it still plays.
    kit.Update(10.0);
    kit.ShowContent(video);
    kit.Update(12.4);
    EXPECT_EQ(Kinds(Drain()), (std::vector<K>{K::ContentShow, K::VideoStart}));
    kit.Update(12.5);
    EXPECT_EQ(Kinds(Drain()), (std::vector<K>{K::VideoComplete, K::ContentDismiss}));
    EXPECT_EQ(kit.ShownPlacement(), 0);
}

TEST_F(OfferWallKitTest, ContentRepliesThatCannotBeReadFailTheRequest)
{
    Connect();
    const int wall = kit.CreatePlacement("menu_offers");
    // In turn: available is a string instead of a boolean, seconds is negative, the JSON is cut
    // off, and the status is not ok.
    for (const std::string reply : {std::string("{\"status\":\"ok\",\"available\":\"yes\",\"kind\":\"offers\",\"seconds\":0}"),
                                    std::string("{\"status\":\"ok\",\"available\":true,\"kind\":\"offers\",\"seconds\":-1}"),
                                    std::string("[1,2"), std::string("{\"status\":\"none\"}")})
    {
        service.contentReply = reply;
        kit.RequestContent(wall);
        const auto events = Drain();
        ASSERT_EQ(Kinds(events), std::vector<K>{K::RequestFailure}) << reply;
        EXPECT_FALSE(kit.IsContentAvailable(wall)) << reply;
    }
    // Having nothing to offer is a valid answer: the request succeeds, but no ContentReady
    // follows.
    service.contentReply = R"({"status":"ok","available":false,"kind":"none","seconds":0})";
    kit.RequestContent(wall);
    EXPECT_EQ(Kinds(Drain()), std::vector<K>{K::RequestSuccess});
}

TEST_F(OfferWallKitTest, AnAwardPaysOnceOnTheServicesSignedClaimReply)
{
    Connect();
    kit.RequestBalance();
    auto events = Drain();
    // One RequestBalance yields both events: the signed balance lists award-1, the kit claims it
    // by itself, and the claim's reply brings the payment.
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::BalanceResponse, K::EarnedCurrency}));
    EXPECT_EQ(events[0].amount, 25);
    EXPECT_EQ(events[0].text, "gems");
    EXPECT_EQ(events[1].amount, 25);
    EXPECT_EQ(events[1].award, "award-1");
    // The service still lists it: this process does not claim it again.
    kit.RequestBalance();
    EXPECT_EQ(Kinds(Drain()), std::vector<K>{K::BalanceResponse});
    std::lock_guard<std::mutex> guard(service.lock);
    EXPECT_EQ(service.claims, 1);
    EXPECT_TRUE(service.requestsVerified);
}

TEST_F(OfferWallKitTest, ForgedStaleOrForeignClaimRepliesPayNothing)
{
    Connect();
    int expectedRefused = 0;
    for (const char* mode : {"forged", "stale", "other"})
    {
        {
            std::lock_guard<std::mutex> guard(service.lock);
            service.claimMode = mode;
            // A new award name for each mode keeps the rounds apart, so nothing the kit remembers
            // about an earlier award can decide this one.
            service.awards = {{std::string("award-") + mode, 40}};
        }
        kit.RequestBalance();
        EXPECT_EQ(Kinds(Drain()), std::vector<K>{K::BalanceResponse}) << mode;
        // The kit's count runs on across the loop: 1, 2, then 3.
        EXPECT_EQ(kit.RefusedClaims(), ++expectedRefused) << mode;
    }
}

// A claim the service answered with a damaged body or a 500 may have been handed out (the award leaves the
// balance): the next balance claims it again, and its signed reply pays once.
TEST_F(OfferWallKitTest, AClaimWithoutAReadableAnswerIsClaimedAgainAtTheNextBalance)
{
    Connect();
    for (const char* mode : {"damaged", "refused"})
    {
        SCOPED_TRACE(mode);
        const std::string id = std::string("award-") + mode;
        {
            std::lock_guard<std::mutex> guard(service.lock);
            service.claimMode = mode;
            service.awards = {{id, 30}};
            service.claims = 0;
        }
        kit.RequestBalance();
        EXPECT_EQ(Kinds(Drain()), std::vector<K>{K::BalanceResponse});
        {
            std::lock_guard<std::mutex> guard(service.lock);
            service.claimMode = "signed";
            // Copied before the clear, so a repeated claim still finds its amount of 30 although
            // the balance no longer lists the award.
            service.handedOut = service.awards;
            service.awards.clear();
        }
        kit.RequestBalance();
        const auto events = Drain();
        // The balance reply now names no award, so the second claim comes from what the kit kept
        // of the unanswered one.
        ASSERT_EQ(Kinds(events), (std::vector<K>{K::BalanceResponse, K::EarnedCurrency}));
        EXPECT_EQ(events[1].award, id);
        EXPECT_EQ(events[1].amount, 30);
        // Answered: not claimed again.
        kit.RequestBalance();
        EXPECT_EQ(Kinds(Drain()), std::vector<K>{K::BalanceResponse});
        std::lock_guard<std::mutex> guard(service.lock);
        // The unreadable claim and the signed one; the third balance adds none. The count was
        // reset at the start of this mode.
        EXPECT_EQ(service.claims, 2);
    }
}

TEST_F(OfferWallKitTest, AnUnsignedBalanceClaimsNothing)
{
    Connect();
    service.signBalance = false;
    kit.RequestBalance();
    const auto events = Drain();
    // The balance is reported as a failure rather than with its amount, and the award it listed is
    // left unclaimed.
    ASSERT_EQ(Kinds(events), std::vector<K>{K::BalanceFailure});
    EXPECT_EQ(events[0].text, "the service's reply is not signed for this request");
    std::lock_guard<std::mutex> guard(service.lock);
    EXPECT_EQ(service.claims, 0);
}

TEST(OfferWallKitConnection, AServiceThatRefusesFailsTheConnection)
{
    LoopbackHttpServer server([](const LoopbackHttpRequest&) { return LoopbackReply(500, "Internal Server Error", "{}"); });
    OfferWallKit kit;
    OfferWallSettings settings;
    settings.server = "http://127.0.0.1:" + std::to_string(server.Port());
    settings.player = "P";
    kit.Configure(settings);
    kit.Connect();
    ASSERT_TRUE(PumpHttpUntil([&kit] { return kit.PendingTransfers() == 0; }));
    OfferWallEvent event;
    ASSERT_TRUE(kit.NextEvent(event));
    EXPECT_EQ(event.kind, OfferWallEventKind::ConnectFailure);
    EXPECT_EQ(event.text, "the service refused the request (status 500)");
    EXPECT_FALSE(kit.IsConnected());
    kit.RequestBalance();
    // No pumping is needed here: without a connection the failure is queued during the call
    // itself.
    ASSERT_TRUE(kit.NextEvent(event));
    EXPECT_EQ(event.kind, OfferWallEventKind::BalanceFailure);
}

} // namespace
