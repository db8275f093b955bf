// VornaEngine.Debug: what each level hands the engine's log call (text, mode, context), the console text,
// the null-message rules, and VornaEngine.VornaException's constructors.
#include <string>
#include <vector>

#include "EngineScriptFixture.h"
#include "Runtime/Log/Log.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_debug_tests
{

namespace
{

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

// One log call as the rewrite hook saw it. Record appends an entry for each call it receives and
// the tests compare entries by index, so the order of the log calls is checked along with their
// contents.
struct Entry
{
    std::string message;
    std::string file;
    int line;
    uint32_t mode;
    int instanceID;
};

// Shared by the tests of this file. SetUp empties it, so the entries of a finished test stay here
// until the next DebugTest starts.
std::vector<Entry> g_Entries;

// Observes without rewriting: file and line arrive by reference but are only copied, so the
// console text that follows still has the engine's own values. The message is copied into a
// std::string, which keeps the entry independent of the caller's buffer and needs a non-null
// pointer.
void Record(const char* message, std::string&, std::string&, int, std::string& file, int& line, uint32_t mode,
            int instanceID)
{
    g_Entries.push_back({message, file, line, mode, instanceID});
}

// Gives the string's object header, because the log calls take any managed object as their
// message.
ManagedObject* S(const char* text) { return &zentu::vm::ZentuStringNewFromCString(text)->object; }

class DebugTest : public EngineScriptTest
{
protected:
    void SetUp() override
    {
        // The list is emptied before the hook goes in, so a test starts from index 0. The runtime
        // itself is started by the base fixture, once for the suite.
        g_Entries.clear();
        SetLogRewriteHook(Record);
    }
    // Takes the hook out again, so that what later tests log does not end up in g_Entries.
    void TearDown() override { SetLogRewriteHook(nullptr); }

    // A managed engine object standing for the engine object with this instance id.
    static VornaEngine_Object_t* Context(int32_t instanceID)
    {
        // Only the managed field is filled in, which lets a test use made-up ids such as 1234 and
        // -56 and find them again in the recorded entry.
        auto* context = New_VornaEngine_Object();
        context->instanceId = instanceID;
        return context;
    }
};

TEST_F(DebugTest, EachLevelIsAScriptMessageOfItsModeWithItsContext)
{
    // These four texts are the ones logged at error level below. "Null" is among them because of
    // LogError with a null message; the same text from Log is not an error.
    ExpectLoggedError("Null");
    ExpectLoggedError("at");
    ExpectLoggedError("broken");
    ExpectLoggedError("no context");
    // A boxed value shows that the message need not be a string: the Int32 42 is logged as its
    // text, "42".
    int32_t answer = 42;
    ManagedObject* boxed = zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &answer);
    LogCapture quiet;
    Call_VornaEngine_Debug_Log_Object(S("hello"));
    Call_VornaEngine_Debug_Log_Object(boxed);
    Call_VornaEngine_Debug_Log_Object(nullptr);
    Call_VornaEngine_Debug_LogWarning_Object(S("careful"));
    Call_VornaEngine_Debug_LogError_Object(S("broken"));
    Call_VornaEngine_Debug_LogError_Object(nullptr);
    Call_VornaEngine_Debug_LogWarning_Object_VornaEngine_Object(S("near"), Context(1234));
    Call_VornaEngine_Debug_LogError_Object_VornaEngine_Object(S("at"), Context(-56));
    Call_VornaEngine_Debug_LogError_Object_VornaEngine_Object(S("no context"), nullptr);

    // Row i belongs to the i-th call above. The modes share 0x4000 and differ in one further bit
    // for the level: 0x400 for Log, 0x200 for LogWarning, 0x100 for LogError. A call without a
    // context and a call with a null one both record the id 0.
    const struct
    {
        const char* message;
        uint32_t mode;
        int instanceID;
    } expected[] = {
        {"hello", 0x4400, 0},   {"42", 0x4400, 0},     {"Null", 0x4400, 0},
        {"careful", 0x4200, 0}, {"broken", 0x4100, 0}, {"Null", 0x4100, 0},
        {"near", 0x4200, 1234}, {"at", 0x4100, -56},   {"no context", 0x4100, 0},
    };
    // Has to stop the test on a mismatch: the loop runs over g_Entries and would read past the end
    // of expected if there were more entries than rows.
    ASSERT_EQ(g_Entries.size(), std::size(expected));
    for (size_t i = 0; i < g_Entries.size(); ++i)
    {
        EXPECT_EQ(g_Entries[i].message, expected[i].message) << i;
        EXPECT_EQ(g_Entries[i].mode, expected[i].mode) << i;
        EXPECT_EQ(g_Entries[i].instanceID, expected[i].instanceID) << i;
        EXPECT_EQ(g_Entries[i].file, "Runtime/Mono/Bridge/DebugBindings.cpp") << i;
        // The exact line moves whenever the bindings' source is edited, so it is only required to
        // be positive.
        EXPECT_GT(g_Entries[i].line, 0) << i;
    }
}

TEST_F(DebugTest, TheConsoleShowsTheMessageAtItsLevel)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("broken");
    LogCapture log;
    Call_VornaEngine_Debug_Log_Object(S("hello"));
    Call_VornaEngine_Debug_LogWarning_Object(S("careful"));
    Call_VornaEngine_Debug_LogError_Object(S("broken"));
    ASSERT_EQ(g_Entries.size(), 3u);
    const std::vector<CapturedLine> lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u) << log.Text();
    // The line number is taken from the first entry and reused for the three texts, so the levels
    // must all report the same source line.
    const std::string location =
        " \n(Filename: Runtime/Mono/Bridge/DebugBindings.cpp Line: " + std::to_string(g_Entries[0].line) + ")\n\n";
    EXPECT_EQ(lines[0].text, "hello\n" + location);
    EXPECT_EQ(lines[0].level, kConsoleLevelInfo);
    EXPECT_EQ(lines[1].text, "careful\n" + location);
    EXPECT_EQ(lines[1].level, kConsoleLevelWarning);
    EXPECT_EQ(lines[2].text, "broken\n" + location);
    EXPECT_EQ(lines[2].level, kConsoleLevelError);
}

TEST_F(DebugTest, WarningsAndContextFormsRefuseANullMessage)
{
    LogCapture quiet;
    // Log and LogError with a message alone accept null and log "Null"; LogWarning, and both forms
    // with a context, raise instead.
    EXPECT_EQ(Raised([] { Call_VornaEngine_Debug_LogWarning_Object(nullptr); }), "NullReferenceException: <null>");
    EXPECT_EQ(Raised([] { Call_VornaEngine_Debug_LogWarning_Object_VornaEngine_Object(nullptr, Context(1)); }),
              "NullReferenceException: <null>");
    EXPECT_EQ(Raised([] { Call_VornaEngine_Debug_LogError_Object_VornaEngine_Object(nullptr, Context(1)); }),
              "NullReferenceException: <null>");
    // The refusals come before anything is logged, so the hook was not reached.
    EXPECT_TRUE(g_Entries.empty());
}

TEST_F(DebugTest, LineDrawingLogsNothingAndAPlayerWithoutBuildSettingsIsNoDebugBuild)
{
    LogCapture log;
    Call_VornaEngine_Debug_DrawLine_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_Color(
        V3{0, 0, 0}, V3{1, 2, 3}, VornaEngine_Color_t{1, 0, 0, 1});
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(Call_VornaEngine_Debug_get_isDebugBuild());
}

TEST_F(DebugTest, TheEngineExceptionCarriesItsMessageInnerExceptionAndHResult)
{
    auto* plain = New_VornaEngine_VornaException();
    EXPECT_EQ(Text(plain->message), "A Vorna engine error occurred.");
    EXPECT_EQ(plain->inner_exception, nullptr);
    // The field is compared as unsigned because the code has its top bit set: as a signed 32-bit
    // number it would read -2147467261.
    EXPECT_EQ(static_cast<uint32_t>(plain->hresult), 0x80004003u);

    auto* worded = New_VornaEngine_VornaException_String(zentu::vm::ZentuStringNewFromCString("Index out of bounds."));
    EXPECT_EQ(Text(worded->message), "Index out of bounds.");
    EXPECT_EQ(static_cast<uint32_t>(worded->hresult), 0x80004003u);

    auto* wrapping =
        New_VornaEngine_VornaException_String_System_Exception(zentu::vm::ZentuStringNewFromCString("outer"), plain);
    EXPECT_EQ(Text(wrapping->message), "outer");
    // Compares references: the inner exception is the very object passed in, not a copy of it.
    EXPECT_EQ(wrapping->inner_exception, plain);
    EXPECT_EQ(static_cast<uint32_t>(wrapping->hresult), 0x80004003u);
}

} // namespace

} // namespace engine_debug_tests
