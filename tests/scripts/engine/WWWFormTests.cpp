// WWWForm and WWWCodec through the managed API: the URL-encoded body of text fields, the multipart body
// and its header once binary data is added (PNG recognised only past its signature), encoded-word field
// names, the boundary, URL escapes both ways, and a form posted to the loopback server.
#include <string>
#include <vector>

#include "Classes/Vorna/WWWConnection.h"
#include "EngineScriptFixture.h"
#include "Platform/Http/HttpConnection.h"
#include "Runtime/Network/NetworkModule.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"
#include "tests/support/LoopbackHttpServer.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_w_w_w_form_tests
{

namespace
{

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

// The length is passed along, so the text needs no terminator. Non-ASCII letters are given as
// UTF-8 bytes: \xC3\xA9 is one accented letter.
ManagedString* S(const std::string& text)
{
    return zentu::vm::ZentuApiStringNewLen(text.data(), static_cast<uint32_t>(text.size()));
}
// A null array reads as "<null>", which keeps it apart from an array without elements in a failed
// comparison.
std::string Bytes(ManagedArray* bytes)
{
    if (bytes == nullptr)
        return "<null>";
    const uint32_t length = zentu::vm::ZentuArrayGetLength(bytes);
    return std::string(static_cast<const char*>(zentu::vm::ZentuArrayGetElementAddress(bytes, 1, 0)), length);
}
ManagedArray* NewBytes(const std::string& data)
{
    ManagedArray* bytes = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Byte), static_cast<int32_t>(data.size()));
    // An empty array has no element 0 whose address could be taken, so the copy is skipped.
    if (!data.empty())
        memcpy(zentu::vm::ZentuArrayGetElementAddress(bytes, 1, 0), data.data(), data.size());
    return bytes;
}
// Also checks that Content-Type is the only header the form gives. That check does not stop the
// test, so the lookup still runs when it fails.
std::string ContentType(VornaEngine_WWWForm_t* form)
{
    System_Collections_Hashtable_t* headers = Call_VornaEngine_WWWForm_get_headers(form);
    // The key below is a newly made string, so the entry is found by its text and not by the
    // identity of the key object.
    EXPECT_EQ(CallVirtual_System_Collections_Hashtable_get_Count(headers), 1);
    return Text(reinterpret_cast<ManagedString*>(CallVirtual_System_Collections_Hashtable_get_Item_Object(
        headers, reinterpret_cast<ManagedObject*>(S("Content-Type")))));
}

// The length of 8 covers exactly the signature bytes. Tests append one more byte to get data that
// counts as PNG.
const std::string kPng("\x89PNG\r\n\x1a\n", 8);

TEST_F(EngineScriptTest, TextFieldsMakeAUrlEncodedBody)
{
    VornaEngine_WWWForm_t* form = New_VornaEngine_WWWForm();
    // A blank becomes '+', so a real '+' has to be escaped as %2b to be told apart. '&' and '='
    // are escaped too, as they separate the fields and their values.
    Call_VornaEngine_WWWForm_AddField_String_String(form, S("user name"), S("a b&c=d"));
    Call_VornaEngine_WWWForm_AddField_String_String(form, S("h\xC3\xA9ro"), S("50%+"));
    // Fields keep the order in which they were added, and the hex digits are lower case, unlike
    // the upper-case ones in the multipart field names.
    EXPECT_EQ(Bytes(Call_VornaEngine_WWWForm_get_data(form)), "user+name=a+b%26c%3dd&h%c3%a9ro=50%25%2b");
    EXPECT_EQ(ContentType(form), "application/x-www-form-urlencoded");
}

TEST_F(EngineScriptTest, TheBoundaryIsFortyLettersAndDigits)
{
    // The boundary is read straight from the form's field, as both constructors have already made
    // one before any field is added.
    const std::string a = Bytes(New_VornaEngine_WWWForm()->boundary);
    const std::string b = Bytes(New_VornaEngine_WWWForm()->boundary);
    ASSERT_EQ(a.size(), 40u);
    for (char c : a)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
    // Two forms made one after the other must not share a boundary.
    EXPECT_NE(a, b);
}

// After one binary field every field is a part; an accented name is an encoded word; PNG data past the
// signature is named and typed as PNG, the signature alone is not.
TEST_F(EngineScriptTest, BinaryDataMakesAMultipartBody)
{
    VornaEngine_WWWForm_t* form = New_VornaEngine_WWWForm();
    // This field is added while the form is still text only, yet it comes out as a part: the
    // body's format is settled when the data is read, not when a field is added.
    Call_VornaEngine_WWWForm_AddField_String_String(form, S("h\xC3\xA9ro"), S("Ada"));
    // With a null file name, name and type follow from the field name and the content. The added
    // "I" is the ninth byte, which makes this "shot.png"; the bare eight bytes of the next field
    // make "sig.dat".
    Call_VornaEngine_WWWForm_AddBinaryData_String_ByteArray_String(form, S("shot"), NewBytes(kPng + "I"), nullptr);
    Call_VornaEngine_WWWForm_AddBinaryData_String_ByteArray_String(form, S("sig"), NewBytes(kPng), nullptr);
    // An explicit file name and type are used as given, without a look at the content.
    Call_VornaEngine_WWWForm_AddBinaryData_String_ByteArray_String_String(form, S("log"), NewBytes("x y"), S("a.txt"),
                                                                          S("text/plain"));
    // The boundary differs from form to form, so the expected texts are built around the one this
    // form holds.
    const std::string boundary = Bytes(form->boundary);
    EXPECT_EQ(ContentType(form), "multipart/form-data; boundary=\"" + boundary + "\"");
    // Each part opens with a line break, two dashes and the boundary, then its two headers, an
    // empty line and the raw data. The final boundary has two more dashes after it, which close
    // the body.
    const std::string expected = "\r\n--" + boundary +
                                 "\r\nContent-Type: text/plain; charset=\"utf-8\""
                                 "\r\nContent-disposition: form-data; name=\"=?utf-8?Q?h=C3=A9ro?=\"\r\n\r\nAda"
                                 "\r\n--" +
                                 boundary +
                                 "\r\nContent-Type: image/png"
                                 "\r\nContent-disposition: form-data; name=\"shot\"; filename=\"shot.png\"\r\n\r\n" +
                                 kPng + "I" + "\r\n--" + boundary +
                                 "\r\nContent-Type: application/octet-stream"
                                 "\r\nContent-disposition: form-data; name=\"sig\"; filename=\"sig.dat\"\r\n\r\n" +
                                 kPng + "\r\n--" + boundary +
                                 "\r\nContent-Type: text/plain"
                                 "\r\nContent-disposition: form-data; name=\"log\"; filename=\"a.txt\"\r\n\r\nx y"
                                 "\r\n--" +
                                 boundary + "--\r\n";
    EXPECT_EQ(Bytes(Call_VornaEngine_WWWForm_get_data(form)), expected);
}

TEST_F(EngineScriptTest, UrlEscapesBothWays)
{
    // '/' and '?' are escaped as well, so the result fits in a single component of a URL and not
    // as a whole URL. The accented letter gives one escape for each of its two UTF-8 bytes.
    EXPECT_EQ(Text(Call_VornaEngine_WWW_EscapeURL_String(S("a b/\xC3\xA9?"))), "a+b%2f%c3%a9%3f");
    EXPECT_EQ(Text(Call_VornaEngine_WWW_EscapeURL_String(S(""))), "");
    // Null gives null back and raises nothing.
    EXPECT_EQ(Call_VornaEngine_WWW_EscapeURL_String(nullptr), nullptr);
    EXPECT_EQ(Text(Call_VornaEngine_WWW_UnEscapeURL_String(S("a+b%41"))), "a bA");
    // A '%' without two characters after it is no escape and stays as it is.
    EXPECT_EQ(Text(Call_VornaEngine_WWW_UnEscapeURL_String(S("100%"))), "100%");
    // The two escapes form one character: the bytes are gathered first and then decoded as UTF-8.
    EXPECT_EQ(Text(Call_VornaEngine_WWW_UnEscapeURL_String(S("%c3%a9"))), "\xC3\xA9");
    // Not hex digits: 'G' to 'K' and other bytes give '?'.
    EXPECT_EQ(Text(Call_VornaEngine_WWW_UnEscapeURL_String(S("%G1%zz%4"))), "??%4");
    ManagedString* plain = S("plain");
    // The pointers are compared: a text with nothing to unescape comes back as the same object,
    // not as a copy.
    EXPECT_EQ(Call_VornaEngine_WWW_UnEscapeURL_String(plain), plain);
    // A blank is written as '_' here, so a real '_' must be escaped as =5F. '=' and '?' mark
    // escapes and the ends of an encoded word, which is why they are escaped too.
    EXPECT_EQ(Text(Call_VornaEngine_WWWCodec_QPEncode_String_System_Text_Encoding(
                  S("a b=?_"), Call_System_Text_Encoding_get_UTF8())),
              "a_b=3D=3F=5F");
}

TEST_F(EngineScriptTest, AFormIsPostedWithItsContentType)
{
    // Both sets of services are installed before the first WWW object of the test is made.
    InstallWWWConnectionServices();
    InstallNetworkDownloadServices();
    // The server echoes the body, so the text read back below is what really went over the wire.
    LoopbackHttpServer server([](const LoopbackHttpRequest& request)
                              { return LoopbackReply(200, "OK", request.body); });
    VornaEngine_WWWForm_t* form = New_VornaEngine_WWWForm();
    Call_VornaEngine_WWWForm_AddField_String_String(form, S("score"), S("12"));
    VornaEngine_WWW_t* www = New_VornaEngine_WWW_String_VornaEngine_WWWForm(S(server.Url("/form")), form);
    int frames = 0;
    // At most 600 polls of up to 50 ms, about 30 seconds, so a stuck request fails the next
    // assertion and does not hang the run.
    while (!Call_VornaEngine_WWW_get_isDone(www) && ++frames <= 600)
        HostHttpPoll(0.05);
    ASSERT_TRUE(Call_VornaEngine_WWW_get_isDone(www));
    EXPECT_EQ(Text(Call_VornaEngine_WWW_get_text(www)), "score=12");
    const std::vector<LoopbackHttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    Call_VornaEngine_WWW_Dispose(www);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // exception's type and leaves its message open. The null form is refused in the constructor.
    EXPECT_EQ(Raised([] { New_VornaEngine_WWW_String_VornaEngine_WWWForm(S("http://127.0.0.1/"), nullptr); })
                  .rfind("NullReferenceException", 0),
              0u);
}

} // namespace

} // namespace engine_w_w_w_form_tests
