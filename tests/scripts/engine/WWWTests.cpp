// WWW through the managed API against the loopback server: a request polled frame by frame until done,
// its text, bytes and error; header strings in pairs; the charset of the content type choosing the
// text's decoding, an unknown one logged; disposal; header tables flattened; requests with a header table, and the response
// headers read back as a table.
#include <string>
#include <vector>

#include "Classes/Vorna/WWWConnection.h"
#include "EngineScriptFixture.h"
#include "Platform/Http/HttpConnection.h"
#include "Runtime/Network/NetworkModule.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_w_w_w_tests
{

namespace
{

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;

// Takes the length from the string, so zero bytes inside the text are passed on and no terminator
// is needed.
ManagedString* S(const std::string& text)
{
    return zentu::vm::ZentuApiStringNewLen(text.data(), static_cast<uint32_t>(text.size()));
}

// Null and empty give different texts, "<null>" and "", so a test can tell a missing array from
// one without elements.
std::string Bytes(ManagedArray* bytes)
{
    if (bytes == nullptr)
        return "<null>";
    const uint32_t length = zentu::vm::ZentuArrayGetLength(bytes);
    // An empty array has no element 0, so its address is not asked for.
    return length == 0
               ? std::string()
               : std::string(static_cast<const char*>(zentu::vm::ZentuArrayGetElementAddress(bytes, 1, 0)), length);
}

ManagedArray* NewBytes(const std::string& data)
{
    ManagedArray* bytes = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Byte), static_cast<int32_t>(data.size()));
    // For the same reason nothing is copied into an empty array.
    if (!data.empty())
        memcpy(zentu::vm::ZentuArrayGetElementAddress(bytes, 1, 0), data.data(), data.size());
    return bytes;
}

// Fixture for tests that make real requests: it readies the network services once for the suite
// and supplies the frame loop that drives a request to its end.
class WWWScriptTest : public EngineScriptTest
{
protected:
    static void SetUpTestSuite()
    {
        // A static SetUpTestSuite hides the one of the base class, so the base version has to be
        // called by name, and it comes before the network services are installed.
        EngineScriptTest::SetUpTestSuite();
        InstallWWWConnectionServices();
        InstallNetworkDownloadServices();
        // The frame loop gives up after 600 * 0.05 = 30 seconds, so this limit of 60 is not what
        // ends a wait in these tests.
        WWWConnectionIdleTimeoutSeconds = 60.0;
    }

    // One frame after another until the request is done, the way a script polls isDone; at most 600
    // frames, each waiting up to 50 ms for network activity.
    static int FramesUntilDone(VornaEngine_WWW_t* www)
    {
        // Each frame polls first and then looks at isDone, so the result is at least 1 on success.
        // -1 means the request never finished, which is why callers assert a result above 0.
        for (int frame = 1; frame <= 600; ++frame)
        {
            HostHttpPoll(0.05);
            if (Call_VornaEngine_WWW_get_isDone(www))
                return frame;
        }
        return -1;
    }
};

TEST_F(WWWScriptTest, AGetIsPolledUntilDoneThenGivesItsTextBytesAndHeaders)
{
    LoopbackHttpServer server([](const LoopbackHttpRequest&) { return LoopbackReply(200, "OK", "h\xC3\xA9llo"); });
    VornaEngine_WWW_t* www = New_VornaEngine_WWW_String(S(server.Url("/greet")));
    // Nothing has been polled yet, so the request cannot show as done. In this state the bytes
    // read as empty and the count as 0, but reading the text raises.
    EXPECT_FALSE(Call_VornaEngine_WWW_get_isDone(www));
    EXPECT_EQ(Bytes(Call_VornaEngine_WWW_get_bytes(www)), "");
    EXPECT_EQ(Call_VornaEngine_WWW_get_bytesDownloaded(www), 0);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_WWW_get_text(www); }), "VornaException: WWW is not ready downloading yet");

    // This has to be a fatal check: without a finished request the text getter below would raise.
    ASSERT_GT(FramesUntilDone(www), 0);
    // Success is told by a null error, not by an empty text.
    EXPECT_EQ(Call_VornaEngine_WWW_get_error(www), nullptr);
    EXPECT_EQ(Call_VornaEngine_WWW_get_bytesDownloaded(www), 6); // "h", two bytes of e-acute, "llo"
    // No charset: UTF-8, not the ASCII default encoding.
    EXPECT_EQ(Text(Call_VornaEngine_WWW_get_text(www)), "h\xC3\xA9llo");
    // The bytes come back as they were received; the choice of charset touches only the text.
    EXPECT_EQ(Bytes(Call_VornaEngine_WWW_get_bytes(www)), "h\xC3\xA9llo");
    const std::vector<LoopbackHttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // The script set no headers here, so the engine adds this one by itself. The expected value
    // changes together with the engine's version text.
    EXPECT_EQ(requests[0].Header("X-Vorna-Version"), "4.7.0f1");
    Call_VornaEngine_WWW_Dispose(www);
}

// The header strings go as pairs: an odd last string is dropped, a later key replaces an earlier one.
TEST_F(WWWScriptTest, HeaderStringsGoInPairs)
{
    LoopbackHttpServer server([](const LoopbackHttpRequest&) { return LoopbackReply(200, "OK", ""); });
    // Five strings make two full pairs and one key without a value.
    ManagedArray* strings =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String), 5);
    const char* const texts[] = {"A", "1", "A", "2", "B"};
    // The elements are references, so the address is worked out with the size of a pointer and the
    // slot is written through it.
    for (int i = 0; i < 5; ++i)
        *static_cast<ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(strings, sizeof(ManagedString*), i)) =
            S(texts[i]);
    // The object is allocated without running a constructor, because InitWWW, which takes the flat
    // array of strings, is called on it directly.
    auto* www =
        zentu::gen::Allocate<VornaEngine_WWW_t>(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_WWW));
    Call_VornaEngine_WWW_InitWWW_String_ByteArray_StringArray(www, S(server.Url("/pairs")), NewBytes("a=1"), strings);
    ASSERT_GT(FramesUntilDone(www), 0);
    const std::vector<LoopbackHttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The request has a body, and that makes it a POST.
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "a=1");
    // The pairs are A=1 and A=2, so the second value wins; the lone "B" is not sent at all.
    EXPECT_EQ(requests[0].Header("A"), "2");
    EXPECT_FALSE(requests[0].HasHeader("B"));
    Call_VornaEngine_WWW_Dispose(www);
}

TEST_F(WWWScriptTest, AFailedRequestTellsItOnlyThroughError)
{
    LoopbackHttpServer server([](const LoopbackHttpRequest&) { return LoopbackReply(404, "Not Found", "gone"); });
    VornaEngine_WWW_t* www = New_VornaEngine_WWW_String(S(server.Url("/missing")));
    // A failed request becomes done like any other, so polling isDone alone does not tell a script
    // that it failed.
    ASSERT_GT(FramesUntilDone(www), 0);
    // The wording is the engine's own: the server's reason was "Not Found", with capitals.
    EXPECT_EQ(Text(Call_VornaEngine_WWW_get_error(www)), "404: not found");
    // The server's body, "gone", is not handed to the script after an error.
    EXPECT_EQ(Bytes(Call_VornaEngine_WWW_get_bytes(www)), "");
    Call_VornaEngine_WWW_Dispose(www);
}

TEST_F(WWWScriptTest, TheContentTypesCharsetChoosesTheDecoding)
{
    // One response and the text expected from it. The body is a std::string because some encodings
    // put zero bytes into it, which a plain C string would cut short.
    struct Case
    {
        const char* contentType;
        std::string body;
        std::string text;
        // The name in the log line of an unsupported charset; null when nothing is logged.
        const char* unsupported;
    };
    // The length is given because the text holds zero bytes. Each character takes two bytes with
    // the low one first: 0x68 0x00 is 'h' and 0xE9 0x00 the accented e.
    const std::string utf16("h\0\xE9\0", 4);
    const Case cases[] = {
        {"text/plain; CHARSET=utf-16", utf16, "h\xC3\xA9", nullptr},
        {"text/plain; charset=\"utf-16\"", utf16, "h\xC3\xA9", nullptr},
        {"text/plain; charset='us-ascii'", "h\xC3\xA9", "h??", nullptr},
        // Latin-1 by its web name and by an alias: each byte is its own character.
        {"text/html; charset=iso-8859-1", "h\xE9\xFF", "h\xC3\xA9\xC3\xBF", nullptr},
        {"text/html;charset=Latin1;level=1", "\xE9", "\xC3\xA9", nullptr},
        {"text/plain; charset=utf-32BE", std::string("\0\0\0h\0\0\0\xE9", 8), "h\xC3\xA9", nullptr},
        // An unknown charset: UTF-8 after the log line.
        {"text/plain; charset=koi8-r", "h\xC3\xA9", "h\xC3\xA9", "koi8-r"},
        // Quotes are trimmed before the cut at ';': the closing quote stays, the name is unknown, UTF-8.
        {"text/plain; charset=\"us-ascii\"; format=flowed", "h\xC3\xA9", "h\xC3\xA9", "us-ascii\""},
        {"text/plain; charset", "h\xC3\xA9", "h\xC3\xA9", nullptr},
        {"text/plain; charset=", "h\xC3\xA9", "h\xC3\xA9", ""},
        {"text/plain", "h\xC3\xA9", "h\xC3\xA9", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.contentType);
        LogCapture log;
        // Each case gets its own server, and the handler holds c by reference, which works because
        // the server is gone before the loop moves on.
        LoopbackHttpServer server(
            [&](const LoopbackHttpRequest&)
            {
                LoopbackHttpReply reply = LoopbackReply(200, "OK", c.body);
                reply.headers.push_back({"Content-Type", c.contentType});
                return reply;
            });
        VornaEngine_WWW_t* www = New_VornaEngine_WWW_String(S(server.Url("/text")));
        ASSERT_GT(FramesUntilDone(www), 0);
        // Drops what the download logged, so the lines found afterwards come from decoding the
        // text. The check for exactly one line depends on this.
        log.Clear();
        EXPECT_EQ(Text(Call_VornaEngine_WWW_get_text(www)), c.text);
        if (c.unsupported == nullptr)
            EXPECT_FALSE(log.Contains("Unsupported encoding")) << log.Text();
        else
        {
            const std::vector<CapturedLine> lines = log.Lines();
            ASSERT_EQ(lines.size(), 1u) << log.Text();
            // Only the start of the entry is compared, up to and including the line break after
            // the name; more text may follow it.
            EXPECT_EQ(lines[0].text.rfind("Unsupported encoding: '" + std::string(c.unsupported) + "'\n", 0), 0u)
                << lines[0].text;
            EXPECT_EQ(lines[0].level, kConsoleLevelInfo);
        }
        Call_VornaEngine_WWW_Dispose(www);
    }
}

TEST_F(WWWScriptTest, ADisposedRequestRaisesOnEveryCall)
{
    // The reply is held back by the server, so the request is meant to be still under way when it
    // is disposed.
    LoopbackHttpServer server([](const LoopbackHttpRequest&)
                              { return LoopbackHeldReply(std::string(10000, 'c'), 2000); });
    VornaEngine_WWW_t* www = New_VornaEngine_WWW_String(S(server.Url("/slow")));
    HostHttpPoll(0.05);
    // Dispose comes after a single poll, with no wait for the request to finish.
    Call_VornaEngine_WWW_Dispose(www);
    const std::string disposed = "NullReferenceException: WWW class has already been disposed.";
    // From here on each getter raises the same exception, even isDone, so a script cannot poll a
    // request that it has disposed.
    EXPECT_EQ(Raised([&] { Call_VornaEngine_WWW_get_isDone(www); }), disposed);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_WWW_get_error(www); }), disposed);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_WWW_get_bytes(www); }), disposed);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_WWW_get_bytesDownloaded(www); }), disposed);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_WWW_get_text(www); }), disposed);
    // A second release (Dispose again, then the finalizer) does nothing.
    EXPECT_EQ(Raised([&] { Call_VornaEngine_WWW_Dispose(www); }), "");
    EXPECT_EQ(Raised([&] { Call_VornaEngine_WWW_Finalize(www); }), "");
    // Disposing also ended the transfer itself: no request is left active in the host.
    EXPECT_EQ(HostHttpActiveCount(), 0);
}

TEST_F(WWWScriptTest, HeaderTablesFlattenInOrder)
{
    // No table gives no array; null is passed through and nothing is raised.
    EXPECT_EQ(Call_VornaEngine_WWW_FlattenHeaders_System_Collections_Hashtable(nullptr), nullptr);
    System_Collections_Hashtable_t* headers = New_System_Collections_Hashtable();
    auto* key = reinterpret_cast<zentu::vm::ManagedObject*>(S("K1"));
    CallVirtual_System_Collections_Hashtable_set_Item_Object_Object(
        headers, key, reinterpret_cast<zentu::vm::ManagedObject*>(S("v1")));
    ManagedArray* flat = Call_VornaEngine_WWW_FlattenHeaders_System_Collections_Hashtable(headers);
    // One entry takes two elements, the key and then its value, the same flat layout that InitWWW
    // takes.
    ASSERT_EQ(zentu::vm::ZentuArrayGetLength(flat), 2u);
    EXPECT_EQ(
        Text(*static_cast<ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(flat, sizeof(ManagedString*), 0))),
        "K1");
    EXPECT_EQ(
        Text(*static_cast<ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(flat, sizeof(ManagedString*), 1))),
        "v1");
    // The table itself accepts null as a value, so the failure shows only when the headers are
    // flattened.
    CallVirtual_System_Collections_Hashtable_set_Item_Object_Object(headers, key, nullptr);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_WWW_FlattenHeaders_System_Collections_Hashtable(headers); })
                  .rfind("NullReferenceException", 0),
              0u);
}

using TextTableT = System_Collections_Generic_Dictionary_2_String_String_t;
using ObjectTable = System_Collections_Generic_Dictionary_2_Object_Object_t;

// The table of texts runs the code it shares with the table of objects.
ObjectTable* Shared(TextTableT* table) { return reinterpret_cast<ObjectTable*>(table); }
// A plain cast without a check: a managed string is itself an object, so the pointer needs no
// conversion.
zentu::vm::ManagedObject* O(ManagedString* text) { return reinterpret_cast<zentu::vm::ManagedObject*>(text); }

// Writes through the indexer, so a key that is already present gets the new value and nothing is
// raised. The value is a managed string and not a std::string so that a test can pass null.
void Set(TextTableT* table, const std::string& key, ManagedString* value)
{
    Call_System_Collections_Generic_Dictionary_2_Object_Object_set_Item_TKey_TValue(Shared(table), O(S(key)), O(value));
}

// A Dictionary<string,string> of the given pairs, in order.
TextTableT* TextTable(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    // The object gets the type of the string table, although the constructor and the other calls
    // run on it are those of the object table.
    auto* table = zentu::gen::Allocate<TextTableT>(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Collections_Generic_Dictionary_2_String_String));
    // Allocation alone runs no constructor, so this has to come before the first Set.
    Call_System_Collections_Generic_Dictionary_2_Object_Object_ctor(Shared(table));
    for (const auto& [key, value] : pairs)
        Set(table, key, S(value));
    return table;
}

// The value under the key, or "<absent>".
std::string Find(TextTableT* table, const std::string& key)
{
    // TryGetValue fills this in when it finds the key; its return value, not a null here, tells
    // that the key is missing.
    zentu::vm::ManagedObject* value = nullptr;
    if (!Call_System_Collections_Generic_Dictionary_2_Object_Object_TryGetValue_TKey_TValueRef(Shared(table), O(S(key)),
                                                                                               &value))
        return "<absent>";
    return Text(reinterpret_cast<ManagedString*>(value));
}

// Every entry as "KEY=value" lines in the table's order.
std::string Entries(TextTableT* table)
{
    // Walked through the code the instance shares with the table of objects.
    std::string text;
    // The enumerator starts before the first entry, so MoveNext has to run once before the first
    // Current, and it ends the loop by returning false.
    auto* entries = Call_System_Collections_Generic_Dictionary_2_Object_Object_GetEnumerator(Shared(table));
    while (Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_MoveNext(entries))
    {
        const auto entry = Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_get_Current(entries);
        text += Text(reinterpret_cast<ManagedString*>(entry.key)) + "=" +
                Text(reinterpret_cast<ManagedString*>(entry.value)) + "\n";
    }
    return text;
}

// A request made with a header table: the server sees the headers and the body (a GET without one); the
// response's headers come back as a table by upper-cased name.
TEST_F(WWWScriptTest, ARequestCarriesItsHeaderTableAndReadsTheResponseHeadersBack)
{
    LoopbackHttpServer server(
        [](const LoopbackHttpRequest&)
        {
            LoopbackHttpReply reply = LoopbackReply(200, "OK", "stored");
            // One mixed-case and one lower-case name, to show that both end up in upper case.
            reply.headers.push_back({"X-Save-Slot", "3"});
            reply.headers.push_back({"x-trace", "a1"});
            return reply;
        });
    VornaEngine_WWW_t* post = New_VornaEngine_WWW_String_ByteArray_System_Collections_Generic_Dictionary_2_String_String(
        S(server.Url("/save")), NewBytes("slot=3"),
        TextTable({{"X-Player", "ann"}, {"Content-Type", "application/x-www-form-urlencoded"}}));
    // Before the request is done the response headers raise, as the text does, though with a
    // message of their own.
    EXPECT_EQ(Raised([&] { Call_VornaEngine_WWW_get_responseHeaders(post); }),
              "VornaException: WWW is not finished downloading yet");
    ASSERT_GT(FramesUntilDone(post), 0);
    ASSERT_EQ(Call_VornaEngine_WWW_get_error(post), nullptr);

    // Kept in a variable because a second read gives a different table object.
    TextTableT* headers = Call_VornaEngine_WWW_get_responseHeaders(post);
    EXPECT_EQ(Find(headers, "X-SAVE-SLOT"), "3");
    EXPECT_EQ(Find(headers, "X-TRACE"), "a1") << "a lower-case name upper-cased";
    // The lookup is case-sensitive, so the spelling used by the server no longer finds the entry.
    EXPECT_EQ(Find(headers, "X-Save-Slot"), "<absent>") << "keys are upper-cased";
    EXPECT_NE(Call_VornaEngine_WWW_get_responseHeaders(post), headers) << "parsed anew on every read";

    // Without a body the same constructor makes a GET, and null is accepted in place of the header
    // table.
    VornaEngine_WWW_t* get = New_VornaEngine_WWW_String_ByteArray_System_Collections_Generic_Dictionary_2_String_String(
        S(server.Url("/load")), nullptr, nullptr);
    ASSERT_GT(FramesUntilDone(get), 0);
    // The first request was finished before the second one was made, so the order in this list is
    // certain.
    const std::vector<LoopbackHttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "slot=3");
    EXPECT_EQ(requests[0].Header("X-Player"), "ann");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[1].method, "GET");
    // Headers belong to the request they were given to; none carry over from the POST.
    EXPECT_FALSE(requests[1].HasHeader("X-Player"));
    Call_VornaEngine_WWW_Dispose(post);
    Call_VornaEngine_WWW_Dispose(get);
}

// A header name or value with a line break would add headers of the script's making to the request: the
// request fails without reaching the server.
TEST_F(WWWScriptTest, AHeaderWithALineBreakIsRefused)
{
    LoopbackHttpServer server([](const LoopbackHttpRequest&) { return LoopbackReply(200, "OK", ""); });
    // The break is tried as CR LF and as a lone LF in the value, and as CR LF and a lone CR in the
    // name. Each form has to be refused by itself.
    const std::vector<std::pair<std::string, std::string>> tables[] = {
        {{"X-Player", "ann\r\nX-Admin: yes"}},
        {{"X-Player", "ann\nX-Admin: yes"}},
        {{"X-Admin: yes\r\nX-Player", "ann"}},
        {{"X-Player\r", "ann"}},
    };
    for (const auto& table : tables)
    {
        SCOPED_TRACE(table[0].first + " / " + table[0].second);
        VornaEngine_WWW_t* www =
            New_VornaEngine_WWW_String_ByteArray_System_Collections_Generic_Dictionary_2_String_String(
                S(server.Url("/inject")), nullptr, TextTable(table));
        // A refused request still becomes done and reports through its error, so a script's
        // polling loop ends as usual.
        ASSERT_GT(FramesUntilDone(www), 0);
        EXPECT_EQ(Text(Call_VornaEngine_WWW_get_error(www)), "The request has an invalid header.");
        Call_VornaEngine_WWW_Dispose(www);
    }
    // One server serves all the tables, so a single check at the end covers each of them.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(WWWScriptTest, HeaderTextIsParsedLineByLine)
{
    // The expected entries are written the way Entries prints them: "NAME=value", one to a line,
    // in the table's order.
    struct Case
    {
        const char* what;
        std::string text;
        std::string entries;
    };
    // A status line is stored under STATUS only when it comes first. Other lines are split at
    // their first ": ", so "B: x: y" gives B the value "x: y", while "A:1" has no such separator
    // and is skipped. Exactly one blank is removed after the colon: "Pad:   three  " keeps two
    // blanks in front and two behind.
    const Case cases[] = {
        {"a status line first", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n",
         "STATUS=HTTP/1.1 200 OK\nCONTENT-TYPE=text/plain\n"},
        {"a status-like line later is skipped", "A: 1\nHTTP/1.1 200 OK\n", "A=1\n"},
        {"a first line that is no status line", "Server: loop\nx-Y: 2", "SERVER=loop\nX-Y=2\n"},
        {"values keep their extra blanks", "Pad:   three  \r", "PAD=  three  \n"},
        {"lines end at CR, LF or CR LF", "A: 1\rB: 2\nC: 3\r\nD: 4", "A=1\nB=2\nC=3\nD=4\n"},
        {"the separator is a colon and a blank", "A:1\nB: x: y\n:  \n", "B=x: y\n= \n"},
        {"a later name in another case replaces the value", "Set-Cookie: a\nSET-COOKIE: b\n", "SET-COOKIE=b\n"},
        {"no text", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The parser takes plain text, so these cases need neither a request nor a server.
        EXPECT_EQ(Entries(Call_VornaEngine_WWW_ParseResponseHeaders_String(S(c.text))), c.entries);
    }
    // A null text raises ArgumentException itself: the start of the text "ArgumentNullException"
    // would not match here.
    EXPECT_EQ(Raised([] { Call_VornaEngine_WWW_ParseResponseHeaders_String(nullptr); }).rfind("ArgumentException", 0),
              0u);
}

TEST_F(WWWScriptTest, TextTablesFlattenInOrder)
{
    EXPECT_EQ(Call_VornaEngine_WWW_FlattenHeaders_System_Collections_Generic_Dictionary_2_String_String(nullptr),
              nullptr);
    // "B" goes in before "A", so the result shows that the table's own order is kept and nothing
    // is sorted.
    ManagedArray* flat = Call_VornaEngine_WWW_FlattenHeaders_System_Collections_Generic_Dictionary_2_String_String(
        TextTable({{"B", "2"}, {"A", "1"}}));
    ASSERT_EQ(zentu::vm::ZentuArrayGetLength(flat), 4u);
    std::string joined;
    // Two entries give four elements, joined with ';' so that one comparison checks both the
    // contents and the order.
    for (int i = 0; i < 4; ++i)
        joined += Text(*static_cast<ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(flat, sizeof(ManagedString*), i))) + ";";
    EXPECT_EQ(joined, "B;2;A;1;");
    TextTableT* withNull = TextTable({{"K", "v"}});
    // Replaces the value of the existing key with null, which the table accepts; flattening then
    // raises, as it does for the Hashtable form.
    Set(withNull, "K", nullptr);
    EXPECT_EQ(Raised([&] {
                  Call_VornaEngine_WWW_FlattenHeaders_System_Collections_Generic_Dictionary_2_String_String(withNull);
              }).rfind("NullReferenceException", 0),
              0u);
}

} // namespace

} // namespace engine_w_w_w_tests
