// StackTraceUtility: frame lines of hand-built traces, the texts of exception chains with recorded
// frames, the system-line test and the post-processing of trace texts.
#include <initializer_list>
#include <string>
#include <vector>

#include "EngineScriptFixture.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_stack_trace_utility_tests
{

namespace
{

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

ManagedString* S(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }

// The tokens are the generated kToken constants, which let a test name a method without running
// it.
const ZentuMethod* Method(uint32_t token) { return zentu::vm::ZentuMethodFromToken(token); }

// The reflection lookup needs the declaring class beside the method. The cast gives the result the
// type that StackFrame's methodBase field has.
System_Reflection_MethodBase_t* MethodObject(uint32_t token)
{
    const ZentuMethod* method = Method(token);
    return reinterpret_cast<System_Reflection_MethodBase_t*>(
        zentu::vm::ZentuReflectionGetMethodObject(method, zentu::vm::ZentuApiMethodGetClass(method)));
}

// One frame of a hand-built trace, as the test wants the formatter to see it.
struct FrameRecord
{
    uint32_t token; // 0: a frame without a method
    // Null leaves the frame without a file name, while an empty string is stored as one. The
    // formatter must give no location for either.
    const char* file;
    int32_t line;
};

// Builds a StackTrace with exactly these frames, in the given order. Whatever the constructor
// recorded is replaced, so the result does not depend on the stack of the running test.
System_Diagnostics_StackTrace_t* Trace(std::initializer_list<FrameRecord> records)
{
    zentu::vm::ManagedClass* frameClass =
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Diagnostics_StackFrame);
    System_Diagnostics_StackTrace_t* trace = New_System_Diagnostics_StackTrace();
    trace->frames = zentu::vm::ZentuArrayNewFromElementClass(frameClass, static_cast<int32_t>(records.size()));
    int32_t i = 0;
    for (const FrameRecord& record : records)
    {
        // The frame's fields are filled in directly below, so it can hold combinations that a real
        // stack would hardly give, such as a file and line without a method.
        auto* frame = reinterpret_cast<System_Diagnostics_StackFrame_t*>(zentu::vm::ZentuObjectNew(frameClass));
        frame->methodBase = record.token ? MethodObject(record.token) : nullptr;
        // The null test keeps S from being called with a null text.
        frame->fileName = record.file ? S(record.file) : nullptr;
        frame->lineNumber = record.line;
        // The address of element 0 serves as a plain pointer array. The index advances in the same
        // statement, so each frame takes the next slot.
        static_cast<System_Diagnostics_StackFrame_t**>(
            zentu::vm::ZentuArrayGetElementAddress(trace->frames, sizeof(void*), 0))[i++] = frame;
    }
    return trace;
}

// The frames a throw would have recorded, outermost first.
void Record(System_Exception_t* exception, std::initializer_list<uint32_t> outermostFirst)
{
    // The array's elements are declared as IntPtr, but what is stored in them are ZentuMethod
    // pointers, one per frame.
    exception->trace_ips = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_IntPtr), static_cast<int32_t>(outermostFirst.size()));
    int32_t i = 0;
    // The order is kept as given. The formatted text runs the other way, so the last token here
    // becomes the first line of this exception's trace.
    for (uint32_t token : outermostFirst)
        static_cast<const ZentuMethod**>(
            zentu::vm::ZentuArrayGetElementAddress(exception->trace_ips, sizeof(void*), 0))[i++] = Method(token);
}

ManagedObject* AsObject(System_Exception_t* exception) { return reinterpret_cast<ManagedObject*>(exception); }

// With null as the first argument the text is kept as it is: "bad index" is later described as
// "ArgumentException: bad index".
System_Exception_t* Argument(const char* message)
{
    return reinterpret_cast<System_Exception_t*>(zentu::vm::ZentuExceptionNewArgument(nullptr, message));
}

class StackTraceUtilityTest : public EngineScriptTest
{
protected:
    // The final slash belongs to the prefix: without "/work/game/" the path
    // "/work/game/Assets/Mover.cs" becomes "Assets/Mover.cs".
    void SetUp() override { Call_VornaEngine_StackTraceUtility_SetProjectFolder_String(S("/work/game/")); }
    // The folder outlives a test, and one test below empties it, so it is set again for whatever
    // runs next in this process.
    void TearDown() override { Call_VornaEngine_StackTraceUtility_SetProjectFolder_String(S("/work/game/")); }
};

TEST_F(StackTraceUtilityTest, FramesGiveOneLineEachWithTypeNamesAndTheirLocation)
{
    using namespace zentu::gen;
    // Six frames give five lines. The frame without a method is dropped although it has a file,
    // and Debug:LogError loses its location although it has one. A null or empty file name gives
    // no location either, and a path outside the project folder is kept whole.
    System_Diagnostics_StackTrace_t* trace = Trace({
        {kToken_VornaEngine_StackTraceUtility_ExtractStackTrace, "/work/game/Assets/Mover.cs", 12},
        {0, "/work/game/Assets/Lost.cs", 3},
        {kToken_VornaEngine_Debug_LogError_Object_VornaEngine_Object, "/work/game/Assets/Debug.cs", 40},
        {kToken_VornaEngine_VornaException_ctor_String_System_Exception, nullptr, 0},
        {kToken_VornaEngine_Debug_INTERNAL_CALL_DrawLine_VornaEngine_Vector3Ref_VornaEngine_Vector3Ref_VornaEngine_ColorRef_Single_Boolean,
         "", 9},
        {kToken_VornaEngine_StackTraceUtility_PostprocessStacktrace_String_Boolean, "C:/elsewhere/Tool.cs", 7},
    });
    // The declaring type is written with its namespace, but parameter types by their short names,
    // with '&' for those passed by reference. Both object types of LogError therefore read
    // "Object".
    EXPECT_EQ(Text(Call_VornaEngine_StackTraceUtility_FormatStackTrace_System_Diagnostics_StackTrace(trace)),
              "VornaEngine.StackTraceUtility:ExtractStackTrace () (at Assets/Mover.cs:12)\n"
              "VornaEngine.Debug:LogError (Object, Object)\n"
              "VornaEngine.VornaException:.ctor (String, Exception)\n"
              "VornaEngine.Debug:INTERNAL_CALL_DrawLine (Vector3&, Vector3&, Color&, Single, Boolean)\n"
              "VornaEngine.StackTraceUtility:PostprocessStacktrace (String, Boolean) (at C:/elsewhere/Tool.cs:7)\n");
    // No frames give an empty text, not a null string.
    EXPECT_EQ(Text(Call_VornaEngine_StackTraceUtility_FormatStackTrace_System_Diagnostics_StackTrace(Trace({}))), "");
}

TEST_F(StackTraceUtilityTest, TheCurrentStackIsFormattedFromTheClassLibrarysTrace)
{
    // The frames of the running test are native; whatever lines they give, each is one frame line.
    const std::string current = Text(Call_VornaEngine_StackTraceUtility_ExtractStackTrace());
    // The content depends on how the test runs, so only its form can be checked. An empty text is
    // accepted; any other must end with a line end.
    EXPECT_TRUE(current.empty() || current.back() == '\n') << current;
    EXPECT_EQ(current.find("StackTraceUtility:ExtractStackTrace"), std::string::npos)
        << "its own frame is skipped: " << current;
}

TEST_F(StackTraceUtilityTest, AnExceptionChainGivesTheInnermostMessageAndTheTracesInnermostFirst)
{
    using namespace zentu::gen;
    // The chain is outer, then middle, then innermost, each with a recorded trace of its own, so
    // that a mix-up of order or headings shows in the text.
    System_Exception_t* innermost = Argument("bad index");
    // Debug:Log is the outer caller and ExtractStackTrace the innermost frame, so the expected
    // text lists ExtractStackTrace first.
    Record(innermost, {kToken_VornaEngine_Debug_Log_Object, kToken_VornaEngine_StackTraceUtility_ExtractStackTrace});
    auto* middle = reinterpret_cast<System_Exception_t*>(
        New_VornaEngine_VornaException_String_System_Exception(S("loading failed"), innermost));
    Record(middle, {kToken_VornaEngine_Debug_LogError_Object});
    // A blank message must leave the heading at "Rethrow as ArgumentException", with no colon
    // after it.
    System_Exception_t* outer = Argument("   ");
    // The helper takes no inner exception, so the link is set in the field directly.
    outer->inner_exception = middle;
    Record(outer, {kToken_VornaEngine_Debug_LogWarning_Object});

    ManagedString* message = nullptr;
    ManagedString* stackTrace = nullptr;
    Call_VornaEngine_StackTraceUtility_ExtractStringFromExceptionInternal_Object_StringRef_StringRef(
        AsObject(outer), &message, &stackTrace);
    // The message is that of the innermost exception, the origin of the failure. Those of the
    // outer ones appear only in their "Rethrow as" headings.
    EXPECT_EQ(Text(message), "ArgumentException: bad index");
    const std::string expected = "VornaEngine.StackTraceUtility:ExtractStackTrace ()\n"
                                 "VornaEngine.Debug:Log (Object)\n"
                                 "\n"
                                 "Rethrow as VornaException: loading failed\n"
                                 "VornaEngine.Debug:LogError (Object)\n"
                                 "\n"
                                 "Rethrow as ArgumentException\n"
                                 "VornaEngine.Debug:LogWarning (Object)\n"
                                 "\n";
    // Only the beginning is compared, so the test does not depend on what follows the chain's own
    // traces.
    EXPECT_EQ(Text(stackTrace).substr(0, expected.size()), expected);

    // The public form: message, line end, the same trace.
    const std::string joined =
        Text(Call_VornaEngine_StackTraceUtility_ExtractStringFromException_Object(AsObject(outer)));
    // "ArgumentException: bad index" has 28 characters and its line end makes 29, so the cut
    // covers the message line and the whole expected trace.
    EXPECT_EQ(joined.substr(0, 29 + expected.size()), "ArgumentException: bad index\n" + expected);
}

TEST_F(StackTraceUtilityTest, AnExceptionNeverThrownHasNoTraceOfItsOwn)
{
    // The object is only constructed, so no frames are recorded for it.
    auto* lone = reinterpret_cast<System_Exception_t*>(New_VornaEngine_VornaException());
    ManagedString* message = nullptr;
    ManagedString* stackTrace = nullptr;
    Call_VornaEngine_StackTraceUtility_ExtractStringFromExceptionInternal_Object_StringRef_StringRef(
        AsObject(lone), &message, &stackTrace);
    EXPECT_EQ(Text(message), "VornaException: A Vorna engine error occurred.");
    // With no frames, what is left of the exception's part is the line end that closes it, so the
    // text begins with an empty line.
    EXPECT_EQ(Text(stackTrace).substr(0, 1), "\n");
}

TEST_F(StackTraceUtilityTest, OnlyExceptionsCanBeDescribed)
{
    ManagedString* message = nullptr;
    ManagedString* stackTrace = nullptr;
    EXPECT_EQ(Raised(
                  [&]
                  {
                      Call_VornaEngine_StackTraceUtility_ExtractStringFromExceptionInternal_Object_StringRef_StringRef(
                          nullptr, &message, &stackTrace);
                  }),
              "ArgumentException: The exception to describe is null.");
    // A string is a valid managed object of the wrong class, which separates this refusal from the
    // one for null. Its object header is passed because the parameter is a plain object.
    EXPECT_EQ(Raised(
                  [&]
                  {
                      Call_VornaEngine_StackTraceUtility_ExtractStringFromExceptionInternal_Object_StringRef_StringRef(
                          &S("not an exception")->object, &message, &stackTrace);
                  }),
              "ArgumentException: The object to describe is not an exception.");
}

TEST_F(StackTraceUtilityTest, SystemLinesAreThoseOfTheClassLibraryAndTheLoggingClasses)
{
    // The dot after the namespace counts, so "SystemX:Run ()" is no system line. Of the engine's
    // own namespace only certain classes qualify: Debug does, Transform does not.
    const std::pair<const char*, bool> cases[] = {
        {"System.Collections.Generic.List`1:Add (T)", true},
        {"Mono.Runtime:GetDisplayName ()", true},
        {"VornaEngine.Debug:Log (Object)", true},
        {"VornaEngine.StackTraceUtility:ExtractStackTrace ()", true},
        {"VornaEngine.UnhandledExceptionHandler:HandleUnhandledException (Object, UnhandledExceptionEventArgs)", true},
        {"VornaEngine.Application:CallLogCallback (String, String, LogMessageType)", true},
        {"VornaEngine.Transform:set_position (Vector3)", false},
        {"Game.Hero:Update () (at Assets/Hero.cs:3)", false},
        {"SystemX:Run ()", false},
        {"", false},
    };
    for (const auto& [line, system] : cases)
        EXPECT_EQ(Call_VornaEngine_StackTraceUtility_IsSystemFrameLine_String(S(line)), system) << line;
}

TEST_F(StackTraceUtilityTest, PostProcessingCleansEveryLine)
{
    struct Case
    {
        const char* in;
        // True ends the text at the first EngineInternal line, so the Game.Main line after it goes
        // too, and thins out runs of system lines. False keeps both, but wrapper lines are dropped
        // either way.
        bool strip;
        const char* out;
    };
    // Kept lines are trimmed and each ends with '\n'. A system line is reduced only when another
    // kind of line follows, so a lone one keeps its location. Only the first bracketed offset is
    // removed, and one without its closing bracket stays. Of several "-->" only the last becomes a
    // location.
    const Case cases[] = {
        {"", true, ""},
        {"  Game.Hero:Update ()  \n\n \r\nGame.Main:Run ()", true, "Game.Hero:Update ()\nGame.Main:Run ()\n"},
        {"(native frame) 0x1234\nGame.Hero:Update ()", true, "Game.Hero:Update ()\n"},
        {"Game.Hero:Update ()\nVornaEngine.EngineInternal:Tick ()\nGame.Main:Run ()", true, "Game.Hero:Update ()\n"},
        {"Game.Hero:Update ()\nVornaEngine.EngineInternal:Tick ()\nGame.Main:Run ()", false,
         "Game.Hero:Update ()\nVornaEngine.EngineInternal:Tick ()\nGame.Main:Run ()\n"},
        // Of a run of system lines only the last stays, without its location.
        {"System.String:Concat () (at a.cs:1)\nVornaEngine.Debug:Log (Object) (at b.cs:2)\nGame.Hero:Update () (at "
         "Assets/Hero.cs:3)",
         true, "VornaEngine.Debug:Log (Object)\nGame.Hero:Update () (at Assets/Hero.cs:3)\n"},
        {"System.String:Concat () (at a.cs:1)\nGame.Hero:Update ()", false,
         "System.String:Concat () (at a.cs:1)\nGame.Hero:Update ()\n"},
        {"System.String:Concat () (at a.cs:1)", true, "System.String:Concat () (at a.cs:1)\n"},
        {"x (managed-to-native wrapper) y\nz (native-to-managed wrapper)\n(delegate-invoke wrapper)\nGame.A:B ()",
         false, "Game.A:B ()\n"},
        {"[Assets/Hero.cs line 3]\nGame.A:B ()", true, "Game.A:B ()\n"},
        {"[Assets/Hero.cs line 3]", false, "[Assets/Hero.cs line 3]\n"},
        {"at Game.A:B ()", true, "Game.A:B ()\n"},
        {"Game.A:B () [0x0001f] tail [0x2]", true, "Game.A:B ()  tail [0x2]\n"},
        {"Game.A:B () [0x0001f", true, "Game.A:B () [0x0001f\n"},
        {"Game.A:B () in <no file>:0", true, "Game.A:B ()\n"},
        {"Game.A:B () (at /work/game/Assets/Hero.cs:3)", true, "Game.A:B () (at Assets/Hero.cs:3)\n"},
        {"Game.A:B () (at Assets\\Sub\\Hero.cs:3)", true, "Game.A:B () (at Assets/Sub/Hero.cs:3)\n"},
        {"Game.A:B () --> one --> Assets/Hero.cs:3", true, "Game.A:B () --> one (at Assets/Hero.cs:3)\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(Call_VornaEngine_StackTraceUtility_PostprocessStacktrace_String_Boolean(S(c.in), c.strip)),
                  c.out)
            << c.in;
    // A null text is treated like an empty one and does not raise.
    EXPECT_EQ(Text(Call_VornaEngine_StackTraceUtility_PostprocessStacktrace_String_Boolean(nullptr, true)), "");
}

TEST_F(StackTraceUtilityTest, PostProcessingNeedsAProjectFolder)
{
    // With an empty folder the outcome depends on the input: blank lines are skipped before the
    // folder is used, so they pass.
    Call_VornaEngine_StackTraceUtility_SetProjectFolder_String(S(""));
    EXPECT_EQ(Text(Call_VornaEngine_StackTraceUtility_PostprocessStacktrace_String_Boolean(S("\n\n"), true)), "")
        << "no line reached the removal";
    // A line with content reaches the removal of the folder from the text, and removing an empty
    // string raises.
    EXPECT_EQ(
        Raised([] { Call_VornaEngine_StackTraceUtility_PostprocessStacktrace_String_Boolean(S("Game.A:B ()"), true); }),
        "ArgumentException: String cannot be of zero length.");
}

} // namespace

} // namespace engine_stack_trace_utility_tests
