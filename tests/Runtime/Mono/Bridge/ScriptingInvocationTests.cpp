// Invocations on the fixture's Caller script: arguments of each kind, the Boolean result, the count
// checks, and a thrown exception kept, handed back and logged once per throw (or not, when switched off).
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "ScriptFixtures.gen.h"
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "tests/Runtime/Mono/runtime/StartedRuntime.h"
#include "tests/support/LogCapture.h"

using namespace zentu::vm;

namespace
{

// Starts the runtime, fills the manager's common classes and finds the Caller class that the tests
// build their invocations on. The lookup needs the started runtime, so it follows the base SetUp.
// A missing Caller fails the assertion there, and the test body does not run.
class ScriptingInvocationTest : public StartedScriptingRuntime
{
protected:
    void SetUp() override
    {
        StartedScriptingRuntime::SetUp();
        LogCapture quiet; // the fixture's engine library lacks most common classes
        LookupCommonScriptingClasses(m_Manager.GetCommonClasses());
        m_Class = ScriptingFindClass("", "Scripts", "Caller");
        ASSERT_NE(m_Class, nullptr);
    }

    // Built anew for each test, so a test may change the common classes without affecting the
    // others.
    ScriptingManager m_Manager{VORNA_MEMLABEL(BaseObject), kCreateObjectDefault};
    ScriptingClassRecord m_Class = nullptr;
};

TEST_F(ScriptingInvocationTest, ArgumentsOfEachKindReachTheMethod)
{
    // The caller lives in a local, which the collector scans.
    auto* caller = reinterpret_cast<Scripts_Caller_t*>(ZentuApiObjectNew(m_Class));
    ScriptingInvocation take(m_Class, "Take");
    take.object = reinterpret_cast<ScriptingObjectPtr>(caller);
    take.arguments.AddBoolean(true);
    take.arguments.AddInt(23);
    take.arguments.AddFloat(0.5f);
    EXPECT_FALSE(take.Check()) << "three arguments for four parameters";
    // The text has a two-byte UTF-8 character, so the comparison below covers the conversion to a
    // managed string and back.
    take.arguments.AddString("B\xC3\xA4r");
    ASSERT_TRUE(take.Check());
    EXPECT_EQ(take.arguments.GetKind(0), ScriptingArguments::kBoolean);
    EXPECT_EQ(take.arguments.GetKind(3), ScriptingArguments::kString);
    EXPECT_EQ(take.InvokeChecked(), nullptr);
    // The sum, 1028, has a part for each of the first three arguments, so a lost or misplaced one
    // changes it. The text is compared separately.
    EXPECT_EQ(caller->m_Calls, 1000 + 23 + 5);
    EXPECT_EQ(ScriptingStringToUTF8(reinterpret_cast<ScriptingObjectPtr>(caller->m_Text)), "B\xC3\xA4r");

    ScriptingInvocation wide("ScriptFixtures.dll", "Scripts", "Caller", "TakeWide");
    wide.object = reinterpret_cast<ScriptingObjectPtr>(caller);
    // Negative and wider than 32 bits: cutting it to an Int32 on the way would change the value.
    wide.arguments.AddInt64(-0x123456789abLL);
    wide.InvokeNoExceptionOut();
    EXPECT_EQ(caller->m_Wide, -0x123456789abLL);

    ScriptingInvocation above(m_Class, "IsAbove");
    above.object = reinterpret_cast<ScriptingObjectPtr>(caller);
    // Take left m_Calls at 1028, which lies between the two limits tried here, 1000 and 5000.
    above.arguments.AddInt(1000);
    EXPECT_TRUE(above.InvokeForBoolNoExceptionOut());
    // A new invocation, because adding appends: on the old one 5000 would become a second
    // argument.
    ScriptingInvocation notAbove(m_Class, "IsAbove");
    notAbove.object = reinterpret_cast<ScriptingObjectPtr>(caller);
    notAbove.arguments.AddInt(5000);
    EXPECT_FALSE(notAbove.InvokeForBoolNoExceptionOut());
}

TEST_F(ScriptingInvocationTest, CountsAreCheckedTruncatedAndCappedAtTen)
{
    ScriptingInvocation count(m_Class, "Count");
    count.arguments.AddInt(1);
    count.arguments.AddInt(2);
    EXPECT_FALSE(count.Check());
    // With a failing check the method is not called and null comes back.
    EXPECT_EQ(count.InvokeChecked(), nullptr);
    // Cuts the list to the method's parameter count, here from 2 to 0, after which the check
    // passes.
    count.TruncateArguments();
    EXPECT_EQ(count.arguments.GetCount(), 0);
    EXPECT_TRUE(count.Check());

    // A method that is not there fails the check and is never called, checked or not.
    ScriptingInvocation missing(m_Class, "NoSuchMethod");
    EXPECT_TRUE(missing.method.IsNull());
    EXPECT_FALSE(missing.Check());
    EXPECT_EQ(missing.InvokeChecked(), nullptr);
    // Must cope with a null method, which has no parameter count to cut to.
    missing.TruncateArguments();
    ScriptingObjectPtr thrown = nullptr;
    EXPECT_EQ(missing.Invoke(&thrown), nullptr);
    EXPECT_EQ(thrown, nullptr);

    ScriptingArguments block;
    LogCapture log;
    // Eleven values, 0 to 10, for ten slots: the last is dropped with one log line, and slot 9
    // still holds 9.
    for (int i = 0; i < 11; ++i)
        block.AddInt(i);
    EXPECT_EQ(block.GetCount(), 10);
    EXPECT_EQ(*static_cast<int32_t*>(block.GetArgument(9)), 9);
    EXPECT_EQ(log.Count("Scripting arguments: more than 10 arguments; the argument is dropped"), 1);

    // An Int64 keeps its own slot: the neighbours' values survive.
    ScriptingArguments mixed;
    mixed.AddInt(7);
    mixed.AddInt64(-1);
    mixed.AddInt(9);
    EXPECT_EQ(*static_cast<int32_t*>(mixed.GetArgument(0)), 7);
    EXPECT_EQ(*static_cast<int64_t*>(mixed.GetArgument(1)), -1);
    EXPECT_EQ(*static_cast<int32_t*>(mixed.GetArgument(2)), 9);
}

TEST_F(ScriptingInvocationTest, AThrownExceptionIsKeptReturnedAndLoggedOncePerThrow)
{
    auto* caller = reinterpret_cast<Scripts_Caller_t*>(ZentuApiObjectNew(m_Class));
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame)
    {
        ScriptingInvocation fail(m_Class, "Fail");
        fail.object = reinterpret_cast<ScriptingObjectPtr>(caller);
        fail.objectInstanceIDContextForException = 77;
        // Code 0 does not throw, so frames 0 and 2 throw and frame 1 does not. That gives two log
        // lines for three calls, and an exception is not carried over into the frame between.
        fail.arguments.AddInt(frame == 1 ? 0 : 7);
        ScriptingObjectPtr thrown = nullptr;
        EXPECT_EQ(fail.Invoke(&thrown), nullptr);
        EXPECT_EQ(fail.exception, thrown);
        EXPECT_EQ(thrown == nullptr, frame == 1) << "frame " << frame;
    }
    EXPECT_EQ(caller->m_Calls, 3) << "every frame still called the script";
    EXPECT_EQ(log.Count("ArgumentException: code 7\n"), 2) << log.Text();

    // Empties the capture, so the check for no lines below sees the quiet call alone.
    log.Clear();
    ScriptingInvocation quiet(m_Class, "Fail");
    quiet.object = reinterpret_cast<ScriptingObjectPtr>(caller);
    // Switches off the logging only; the exception is still handed back through thrown and used
    // for the rest of the test.
    quiet.logException = 0;
    quiet.arguments.AddInt(4);
    ScriptingObjectPtr thrown = nullptr;
    quiet.Invoke(&thrown);
    EXPECT_NE(thrown, nullptr);
    EXPECT_EQ(log.Lines().size(), 0u);

    // Through the engine library's StackTraceUtility: the type's simple name and the message, the frames
    // from the throwing method out, the trace post-processed (blank lines gone).
    ScriptingExceptionLogInfo info;
    ScriptingExceptionToLogInfo(thrown, info);
    EXPECT_EQ(info.message, "ArgumentException: code 4");
    EXPECT_NE(info.stackTrace.find("Scripts.Caller:Fail (Int32)\n"), std::string::npos) << info.stackTrace;
    EXPECT_NE(info.processedStackTrace.find("Scripts.Caller:Fail (Int32)\n"), std::string::npos)
        << info.processedStackTrace;
    EXPECT_EQ(info.processedStackTrace.find("\n\n"), std::string::npos) << info.processedStackTrace;
    // With no source location to give, the log info carries this fixed text and line -1.
    EXPECT_EQ(info.file, "currently not available on zentu");
    EXPECT_EQ(info.line, -1);
    EXPECT_EQ(info.errorNum, 0);
    EXPECT_EQ(ScriptingStringToUTF8(
                  reinterpret_cast<ScriptingObjectPtr>(Statics_VornaEngine_StackTraceUtility()->projectFolder)),
              "ZENTUTOBEIMPLEMENTED");
    // The prefix goes in front of the message in the same line; the quiet call logged nothing, so
    // the one match is from here.
    LogManagedException(thrown, 5, "In Update: ");
    EXPECT_EQ(log.Count("In Update: ArgumentException: code 4\n"), 1) << log.Text();

    // Without them: the exception's own class and message; the trace is not post-processed.
    m_Manager.GetCommonClasses().extractStringFromExceptionInternal = ScriptingMethod();
    m_Manager.GetCommonClasses().postprocessStacktrace = ScriptingMethod();
    ScriptingExceptionLogInfo own;
    ScriptingExceptionToLogInfo(thrown, own);
    EXPECT_EQ(own.message, "System.ArgumentException: code 4");
    EXPECT_EQ(own.processedStackTrace, own.stackTrace);
}

} // namespace
