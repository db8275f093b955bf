// The unhandled-exception catcher: an exception that escapes a managed thread is logged as an error with
// each of its inner exceptions, on that thread, and the thread simply ends; on the main thread the
// engine's notification ends the process.
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Threads/Thread.h"
#include "ScriptFixtures.gen.h"
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/GeneratedCode.h"
#include "tests/Runtime/Mono/runtime/StartedRuntime.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{

// The handler list belongs to the domain, not to the fixture, so it is emptied both before and
// after each test and every test starts with a single registration.
class UnhandledExceptionTest : public StartedScriptingRuntime
{
protected:
    void SetUp() override
    {
        StartedScriptingRuntime::SetUp();
        Thread::InitMainThreadID();
        // Registering joins whatever is already there, so this has to come first; a handler left
        // behind would stay in the chain and upset the counts of logged lines.
        Domain()->UnhandledException = nullptr;
        Call_VornaEngine_UnhandledExceptionHandler_RegisterUECatcher();
    }
    void TearDown() override { Domain()->UnhandledException = nullptr; }
    static System_AppDomain_t* Domain() { return Call_System_AppDomain_get_CurrentDomain(); }
};

// The location every Debug entry carries, taken from the entry itself.
std::string LocationOf(const std::string& entry)
{
    // For "text \n(Filename: F Line: 3)" this returns everything from the space before the line
    // break on; an entry without the marker gives an empty string.
    const size_t at = entry.find(" \n(Filename: ");
    return at == std::string::npos ? std::string() : entry.substr(at);
}

TEST_F(UnhandledExceptionTest, AnExceptionEscapingAManagedThreadIsLoggedWithItsInnerException)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Inner Exception: System.ArgumentException");
    ExpectLoggedError("Unhandled Exception: VornaEngine.VornaException");
    LogCapture log;
    // Built the way managed code builds a delegate: a target, null here, and the method's handle
    // as an integer, resolved from its token.
    auto* body = New_System_Threading_ThreadStart_Object_IntPtr(
        nullptr,
        reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(zentu::gen::kToken_Scripts_Logger_EscapeWithInner)));
    System_Threading_Thread_t* thread = New_System_Threading_Thread_System_Threading_ThreadStart(body);
    // Static fields keep their values between tests, so the count is zeroed before the thread
    // starts.
    Statics_Scripts_Logger()->s_Calls = 0;
    Call_System_Threading_Thread_Start(thread);
    // Returning from the join shows that the thread ended, and it makes the counter and the
    // captured log ready to read.
    Call_System_Threading_Thread_Join(thread);
    EXPECT_EQ(Statics_Scripts_Logger()->s_Calls, 1);

    const auto lines = log.Lines();
    // Fatal on a mismatch, because the checks below index both lines.
    ASSERT_EQ(lines.size(), 2u) << log.Text();
    // The line number is not pinned: only the file prefix is checked, and the second entry must
    // then end in exactly the same location as the first.
    const std::string location = LocationOf(lines[0].text);
    EXPECT_EQ(location.rfind(" \n(Filename: Runtime/Mono/Bridge/DebugBindings.cpp Line: ", 0), 0u) << lines[0].text;
    // Logged on the worker, so no trace: the title, the exception's text, the binding's location.
    EXPECT_EQ(lines[0].text, "Unhandled Exception: VornaEngine.VornaException\n" + location);
    EXPECT_EQ(lines[0].level, kConsoleLevelError);
    // The outer exception comes first and its inner one follows as an entry of its own, also at
    // error level.
    EXPECT_EQ(lines[1].text, "Inner Exception: System.ArgumentException\n" + location);
    EXPECT_EQ(lines[1].level, kConsoleLevelError);
}

// Calls the handler directly, with a string in the place where the event arguments carry the
// exception.
TEST_F(UnhandledExceptionTest, AnEscapedObjectThatIsNoExceptionIsNotLoggedAndTheThreadGoesOn)
{
    LogCapture log;
    bool returned = false;
    std::thread worker(
        [&]
        {
            // A plain std::thread is unknown to the runtime, so it attaches before creating
            // managed objects and detaches as its last step.
            zentu::vm::ManagedThread* attached = zentu::vm::ZentuApiThreadAttach(zentu::vm::ZentuApiDomainGet());
            auto* args = New_System_UnhandledExceptionEventArgs_Object_Boolean(
                reinterpret_cast<zentu::vm::ManagedObject*>(zentu::vm::ZentuApiStringNew("not an exception")), true);
            Call_VornaEngine_UnhandledExceptionHandler_HandleUnhandledException_Object_System_UnhandledExceptionEventArgs(
                nullptr, args);
            // Reached only if the handler comes back. The join below orders this write before the
            // read, so a plain bool is enough.
            returned = true;
            zentu::vm::ZentuApiThreadDetach(attached);
        });
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

TEST_F(UnhandledExceptionTest, RegisteringAddsTheCatcherToTheDomainsHandlers)
{
    ASSERT_NE(Domain()->UnhandledException, nullptr);
    // Compares the method behind the delegate with the one the token resolves to, since the
    // delegate object itself is created during registration.
    EXPECT_EQ(
        reinterpret_cast<const zentu::vm::ZentuMethod*>(Domain()->UnhandledException->method_),
        zentu::vm::ZentuMethodFromToken(
            zentu::gen::
                kToken_VornaEngine_UnhandledExceptionHandler_HandleUnhandledException_Object_System_UnhandledExceptionEventArgs));
    // Delegates are immutable, so combining two makes a new object: the field must change, and the
    // new delegate's prev must lead back to this one.
    System_UnhandledExceptionEventHandler_t* first = Domain()->UnhandledException;
    Call_VornaEngine_UnhandledExceptionHandler_RegisterUECatcher();
    ASSERT_NE(Domain()->UnhandledException, first) << "a second registration joins the first";
    EXPECT_EQ(reinterpret_cast<System_UnhandledExceptionEventHandler_t*>(Domain()->UnhandledException->prev), first);
}

TEST_F(UnhandledExceptionTest, OnTheMainThreadTheNotificationEndsTheProcess)
{
    // This style runs the test binary afresh for the child instead of continuing from a bare fork,
    // which matters in a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The main thread is marked again inside the statement, so it is the thread that makes the
    // call in the child. Only a normal exit with code 1 passes, not a death by signal; the empty
    // pattern accepts any error output.
    EXPECT_EXIT(
        {
            Thread::InitMainThreadID();
            Call_VornaEngine_UnhandledExceptionHandler_NativeUnhandledExceptionHandler();
        },
        testing::ExitedWithCode(1), "");
}

} // namespace
