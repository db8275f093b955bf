// The asynchronous begin and end of the script API's delegates (the GUI's window function, the canvas's
// will-render and the rectangle transform's reapply-driven-properties handlers): the call runs on the
// runtime's pool with its argument, the result object answers its state and completion, and the end call
// refuses a null result, a second end and a result another delegate began.
#include <string>
#include <vector>

#include "libzentu/vm/GeneratedCode.h"
#include "tests/Runtime/Mono/Bridge/GameObjectScriptFixture.h"
#include "tests/support/ManagedExceptions.h"

namespace
{
using test_support::RaisedClassBy;
using zentu::vm::ManagedObject;
using AsyncResultRef = System_Runtime_Remoting_Messaging_AsyncResult_t;

// Begins delegates over script methods, ends them, and checks what the scripts recorded and what
// the result objects answer. Begin returns a managed result that must go back to the same
// delegate's end call, once. The scripts write to the shared ScriptCallRecord from a pool thread,
// so tests clear it before beginning and read it only after ending.
class AsyncDelegateScriptTest : public GameObjectScriptTest
{
protected:
    // Delegate constructors take the method as an integer, as a managed IntPtr would carry it.
    static intptr_t Method(uint32_t token) { return reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token)); }
    static VornaEngine_GUI_WindowFunction_t* WindowFunction()
    {
        // The null target goes with a static script method, so no script object is needed.
        return New_VornaEngine_GUI_WindowFunction_Object_IntPtr(
            nullptr, Method(zentu::gen::kToken_Scripts_CanvasEventWatcher_Window_Int32));
    }
    // An unchecked cast: use it only on what a begin call returned.
    static AsyncResultRef* AsResult(ManagedObject* result) { return reinterpret_cast<AsyncResultRef*>(result); }
};

TEST_F(AsyncDelegateScriptTest, AWindowFunctionRunsOnThePoolWithItsIdAndEnds)
{
    VornaEngine_GUI_WindowFunction_t* function = WindowFunction();
    ManagedObject* state = reinterpret_cast<ManagedObject*>(Str("state"));
    ScriptCallRecord().clear();
    ManagedObject* result =
        Call_VornaEngine_GUI_WindowFunction_BeginInvoke_Int32_System_AsyncCallback_Object(function, 7, nullptr, state);
    ASSERT_NE(result, nullptr);
    // The state comes back as the same object, and can be read before the call is ended.
    EXPECT_EQ(Call_System_Runtime_Remoting_Messaging_AsyncResult_get_AsyncState(AsResult(result)), state);
    // Ending waits for the pool's call to finish; reading the record before this would race with
    // it.
    Call_VornaEngine_GUI_WindowFunction_EndInvoke_System_IAsyncResult(function, result);
    EXPECT_EQ(ScriptCallRecord(), (std::vector<std::string>{"window 7"}));
    EXPECT_TRUE(Call_System_Runtime_Remoting_Messaging_AsyncResult_get_IsCompleted(AsResult(result)));
    // False because the work ran on the pool and not inside the begin call.
    EXPECT_FALSE(Call_System_Runtime_Remoting_Messaging_AsyncResult_get_CompletedSynchronously(AsResult(result)));
    // The wait handle of an ended call is already signalled.
    System_Threading_WaitHandle_t* handle =
        Call_System_Runtime_Remoting_Messaging_AsyncResult_get_AsyncWaitHandle(AsResult(result));
    ASSERT_NE(handle, nullptr);
    // A timeout of 0 only polls, so true means the handle was signalled already.
    EXPECT_TRUE(CallVirtual_System_Threading_WaitHandle_WaitOne_Int32(handle, 0));
    EXPECT_EQ(Call_System_Runtime_Remoting_Messaging_AsyncResult_get_AsyncWaitHandle(AsResult(result)), handle)
        << "made once";
}

TEST_F(AsyncDelegateScriptTest, TheCanvasHandlersRunAsynchronouslyToo)
{
    auto* willRender = New_VornaEngine_Canvas_WillRenderCanvases_Object_IntPtr(
        nullptr, Method(zentu::gen::kToken_Scripts_CanvasEventWatcher_WillRender));
    auto* reapply = New_VornaEngine_RectTransform_ReapplyDrivenProperties_Object_IntPtr(
        nullptr, Method(zentu::gen::kToken_Scripts_CanvasEventWatcher_Reapply_VornaEngine_RectTransform));
    ScriptCallRecord().clear();
    ManagedObject* rendered =
        Call_VornaEngine_Canvas_WillRenderCanvases_BeginInvoke_System_AsyncCallback_Object(willRender, nullptr, nullptr);
    // Ended before the next call begins, which fixes the order of the two record entries;
    // overlapping calls could record in either order.
    Call_VornaEngine_Canvas_WillRenderCanvases_EndInvoke_System_IAsyncResult(willRender, rendered);
    // The first null is the handler's rectangle transform, recorded as "reapply null"; the other
    // two are the callback and the state.
    ManagedObject* reapplied =
        Call_VornaEngine_RectTransform_ReapplyDrivenProperties_BeginInvoke_VornaEngine_RectTransform_System_AsyncCallback_Object(
            reapply, nullptr, nullptr, nullptr);
    Call_VornaEngine_RectTransform_ReapplyDrivenProperties_EndInvoke_System_IAsyncResult(reapply, reapplied);
    EXPECT_EQ(ScriptCallRecord(), (std::vector<std::string>{"will render", "reapply null"}));
}

TEST_F(AsyncDelegateScriptTest, EndingRefusesResultsItMayNotWaitOn)
{
    VornaEngine_GUI_WindowFunction_t* function = WindowFunction();
    // Built from the same method as the first, so a refusal shows that the delegate object itself
    // is compared, not what it calls.
    VornaEngine_GUI_WindowFunction_t* other = WindowFunction();
    ManagedObject* result =
        Call_VornaEngine_GUI_WindowFunction_BeginInvoke_Int32_System_AsyncCallback_Object(function, 1, nullptr, nullptr);

    EXPECT_EQ(RaisedClassBy([&] { Call_VornaEngine_GUI_WindowFunction_EndInvoke_System_IAsyncResult(function, nullptr); }),
              "ArgumentNullException");
    EXPECT_EQ(RaisedClassBy([&] { Call_VornaEngine_GUI_WindowFunction_EndInvoke_System_IAsyncResult(other, result); }),
              "InvalidOperationException")
        << "a result begun by another delegate";
    // Not a call record at all: refused before anything is read from it as one.
    EXPECT_EQ(RaisedClassBy([&] {
                  // A managed string stands where the result belongs; the refusal has to come from
                  // its class.
                  Call_VornaEngine_GUI_WindowFunction_EndInvoke_System_IAsyncResult(
                      function, reinterpret_cast<ManagedObject*>(Str("not a result")));
              }),
              "InvalidOperationException");

    // The right delegate can still end the call, so the refused attempts above did not use up the
    // result.
    Call_VornaEngine_GUI_WindowFunction_EndInvoke_System_IAsyncResult(function, result);
    EXPECT_EQ(RaisedClassBy([&] { Call_VornaEngine_GUI_WindowFunction_EndInvoke_System_IAsyncResult(function, result); }),
              "InvalidOperationException")
        << "a second end";
}
} // namespace
