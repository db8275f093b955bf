// RequestSigner and RequestTextTable: signatures against HMAC-SHA256 values worked out independently
// (Python's hmac module), the null and empty key, a character outside ASCII, and the table's lookups by
// kind with the logged error of a kind or key it does not hold.
#include "GameScriptFixture.h"
#include "tests/support/LogCapture.h"

namespace
{

class RequestSignerTest : public GameScriptTest
{
protected:
    std::string Sign(const char* message, const char* key)
    {
        return Text(Call_Game_RequestSigner_Sign_String_String(Str(message), key == nullptr ? nullptr : Str(key)));
    }
    std::string Lookup(int kind, const char* key) { return Text(Call_Game_RequestTextTable_Lookup_Int32_String(kind, Str(key))); }
};

TEST_F(RequestSignerTest, SignsWithHmacSha256InBase64)
{
    struct Case
    {
        const char* message;
        const char* key;
        const char* signature;
    };
    const Case cases[] = {
        {"The quick brown fox jumps over the lazy dog", "key", "97yD9DBThCSxMpjmqm+xQ+9NWaFJRhdZl0edvC0aPNg="},
        {"", "", "thNnmggU2ex3L5XXeMNfxf8Wl8STcVZTxscSFEKSxa0="},
        {"", nullptr, "thNnmggU2ex3L5XXeMNfxf8Wl8STcVZTxscSFEKSxa0="},
        {"register|42", "", "s4T9yDNJa6J2fnIaicoMUjDF7/YwipTu7RMW/oKnmbE="},
        {"register|42", nullptr, "s4T9yDNJa6J2fnIaicoMUjDF7/YwipTu7RMW/oKnmbE="},
        {"register|42", "other", "uvplSY2/xCHqWFeCp19Qe8678GWA6UDPuG+b3LBJYf8="},
        // A character outside 7-bit ASCII is the encoder's '?'.
        {"caf\xC3\xA9", "k", "jsAkv7Aatrm5uSNlr0WlmhRuZfX32TW1+mIHYD3umcI="},
    };
    for (const Case& c : cases)
    {
        const std::string signature = Sign(c.message, c.key);
        EXPECT_EQ(signature, c.signature) << c.message << " / " << (c.key ? c.key : "<null>");
        EXPECT_EQ(signature.size(), 44u);
    }
}

TEST_F(RequestSignerTest, ANullMessageIsRefused)
{
    EXPECT_EQ(Raised([] { Call_Game_RequestSigner_Sign_String_String(nullptr, Str("key")); }).rfind("ArgumentNullException", 0), 0u);
}

TEST_F(RequestSignerTest, TheTextTableLooksUpByKindPrefix)
{
    LogCapture log;
    EXPECT_EQ(Lookup(1, "ios"), "iPhone");
    EXPECT_EQ(Lookup(2, "Japanese"), "ja");
    EXPECT_EQ(Lookup(3, "review"), "reviews");
    EXPECT_EQ(Lookup(4, "list"), "/list");
    // One key under two kinds: two prefixes, two texts.
    EXPECT_EQ(Lookup(1, "default"), "Desktop");
    EXPECT_EQ(Lookup(2, "default"), "en-US");
    EXPECT_FALSE(log.Contains("no text for"));
}

TEST_F(RequestSignerTest, AnUnknownKindOrKeyLogsAndGivesTheFallback)
{
    struct Case
    {
        int kind;
        const char* key;
        const char* logged;
    };
    const Case cases[] = {
        {0, "ios", "RequestTextTable: no text for ios"},
        {5, "platform.ios", "RequestTextTable: no text for platform.ios"},
        {1, "Japanese", "RequestTextTable: no text for platform.Japanese"},
        {4, "", "RequestTextTable: no text for path."},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(Lookup(c.kind, c.key), "unknown") << c.kind << " " << c.key;
        EXPECT_EQ(log.Count("no text for"), 1) << c.kind << " " << c.key;
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
}

} // namespace
